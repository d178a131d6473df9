// The local-axes inversion.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "objects/o3DS/InvertMatrix.h"

namespace {

// Wraps the 4x4 array so that a whole matrix can be returned, copied into a test case and
// brace-initialised; m[r][k] is row r, column k.
struct Matrix {
  float m[4][4];
};

// Builds an affine matrix with the X, Y and Z axes in rows 0 to 2 and the origin in row 3, and 0,
// 0, 0, 1 down the last column.
Matrix Axes(float xx, float xy, float xz, float yx, float yy, float yz, float zx, float zy,
            float zz, float ox, float oy, float oz) {
  return {{{xx, xy, xz, 0}, {yx, yy, yz, 0}, {zx, zy, zz, 0}, {ox, oy, oz, 1}}};
}

struct InvertCase {
  const char* what;
  Matrix in, want;
};

class Invert : public ::testing::TestWithParam<InvertCase> {};

TEST_P(Invert, GivesTheInverse) {
  const InvertCase& c = GetParam();
  Matrix out = {};
  // InvertMatrix reports success through its return value; every entry is then compared exactly,
  // which works because each inverse in the table is exact in float.
  ASSERT_TRUE(InvertMatrix(c.in.m, out.m));
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4; ++k) EXPECT_EQ(out.m[r][k], c.want.m[r][k]) << r << "," << k;
}

// For the quarter turn, the inverse rotation is the transpose, and the new origin is minus the old
// one taken through it: 10·(0,-1,0) + 20·(1,0,0) + 30·(0,0,1) = (20,-10,30), so the result is
// (-20,10,-30).
INSTANTIATE_TEST_SUITE_P(
    Table, Invert,
    ::testing::Values(
        InvertCase{"identity", Axes(1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0),
                   Axes(1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0)},
        InvertCase{"translation", Axes(1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3),
                   Axes(1, 0, 0, 0, 1, 0, 0, 0, 1, -1, -2, -3)},
        // The pivot search has to swap rows.
        InvertCase{"swapped axes", Axes(0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0),
                   Axes(0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0)},
        InvertCase{"quarter turn and shift", Axes(0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 20, 30),
                   Axes(0, -1, 0, 1, 0, 0, 0, 0, 1, -20, 10, -30)},
        // A tiny pivot is divided by, not taken for zero.
        InvertCase{"tiny pivot", Axes(1e-30f, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0),
                   Axes(1.0f / 1e-30f, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0)}),
    [](const ::testing::TestParamInfo<InvertCase>& i) {
      // Test names may hold only letters, digits and underscores, so spaces become underscores, as
      // in quarter_turn_and_shift.
      std::string s = i.param.what;
      for (char& ch : s)
        if (ch == ' ') ch = '_';
      return s;
    });

// Every matrix here has dependent axes; out is filled with 7 first, so the loop can show that a
// false result writes nothing.
TEST(Invert, SingularMatricesLeaveTheDestination) {
  const Matrix singular[] = {
      Axes(0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 6, 7),  // no axes at all
      Axes(1, 2, 3, 2, 4, 6, 0, 0, 1, 0, 0, 0),  // X and Y parallel
      Axes(1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0),  // Z in the XY plane
  };
  for (const Matrix& m : singular) {
    Matrix out;
    for (auto& row : out.m)
      for (float& v : row) v = 7.0f;
    EXPECT_FALSE(InvertMatrix(m.m, out.m));
    for (auto& row : out.m)
      for (float v : row) EXPECT_EQ(v, 7.0f);
  }
}

// Double-precision inverse by cofactors, as a reference.
void Reference(const float in[4][4], double out[4][4]) {
  // Gauss-Jordan elimination on [in | I]: each pivot row is scaled so its pivot is 1, and that
  // column is cleared from the other rows, which leaves the inverse in the right half.
  double a[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 8; ++c) a[r][c] = c < 4 ? in[r][c] : (c - 4 == r ? 1.0 : 0.0);
  for (int c = 0; c < 4; ++c) {
    // Partial pivoting: the row from c downward with the largest magnitude in column c is swapped
    // up before it is divided by.
    int p = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[p][k]);
    const double d = a[c][c];
    for (int k = 0; k < 8; ++k) a[c][k] /= d;
    for (int r = 0; r < 4; ++r) {
      if (r == c) continue;
      const double f = a[r][c];
      for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
    }
  }
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out[r][c] = a[r][4 + c];
}

// A fixed seed gives the same 200 matrices on every run; next maps (state >> 8) % 20001 onto
// -10..10 in steps of 0.001.
TEST(Invert, AgreesWithADoubleReferenceOnGeneralAxes) {
  uint32_t state = 99;
  auto next = [&state]() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>((state >> 8) % 20001) / 1000.0f - 10.0f;
  };
  for (int n = 0; n < 200; ++n) {
    // After the shift each diagonal entry is at least 25 in magnitude, while the other two axis
    // entries in its row sum to at most 20, so the 3x3 part is diagonally dominant and invertible.
    Matrix m = Axes(next(), next(), next(), next(), next(), next(), next(), next(), next(),
                    next(), next(), next());
    // Diagonally heavy, so every case is well conditioned.
    for (int k = 0; k < 3; ++k) m.m[k][k] += (m.m[k][k] < 0 ? -25.0f : 25.0f);
    Matrix out;
    ASSERT_TRUE(InvertMatrix(m.m, out.m));
    double want[4][4];
    Reference(m.m, want);
    // The tolerance is about 1e-5 near zero and about 1e-5 relative for large entries, for example
    // 2e-5 when the reference entry is 1.
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(out.m[r][c], want[r][c], 1e-5 * (1.0 + std::fabs(want[r][c]))) << n;
  }
}

}  // namespace
