#include "objects/o3DS/InvertMatrix.h"

#include <cmath>
#include <utility>

namespace {

// A work row: a column of the matrix, then a row of the identity.
using Row = float[8];

void SwapIfLarger(Row*& upper, Row*& lower, int column) {
  if (std::fabs((*lower)[column]) > std::fabs((*upper)[column])) std::swap(upper, lower);
}

}  // namespace

bool InvertMatrix(const float m[4][4], float dest[4][4]) {
  Row rows[4];
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < 4; ++k) rows[i][k] = m[k][i];
    for (int k = 0; k < 4; ++k) rows[i][4 + k] = (k == i) ? 1.0f : 0.0f;
  }
  // Swaps exchange which row a position holds.
  Row* p0 = &rows[0];
  Row* p1 = &rows[1];
  Row* p2 = &rows[2];
  Row* p3 = &rows[3];

  // Column 0.
  SwapIfLarger(p2, p3, 0);
  SwapIfLarger(p1, p2, 0);
  SwapIfLarger(p0, p1, 0);
  if ((*p0)[0] == 0.0f) return false;
  {
    const float m1 = (*p1)[0] / (*p0)[0];
    const float m2 = (*p2)[0] / (*p0)[0];
    const float m3 = (*p3)[0] / (*p0)[0];
    for (int e = 1; e < 8; ++e) {
      const float s = (*p0)[e];
      // Zeros in the identity half are skipped, which decides how
      // infinities and NaNs spread.
      if (e >= 4 && s == 0.0f) continue;
      (*p1)[e] -= m1 * s;
      (*p2)[e] -= m2 * s;
      (*p3)[e] -= m3 * s;
    }
  }

  // Column 1.
  SwapIfLarger(p2, p3, 1);
  SwapIfLarger(p1, p2, 1);
  if ((*p1)[1] == 0.0f) return false;
  {
    const float m2 = (*p2)[1] / (*p1)[1];
    const float m3 = (*p3)[1] / (*p1)[1];
    for (int e = 2; e < 8; ++e) {
      const float s = (*p1)[e];
      if (e >= 4 && s == 0.0f) continue;
      (*p2)[e] -= m2 * s;
      (*p3)[e] -= m3 * s;
    }
  }

  // Column 2.
  SwapIfLarger(p2, p3, 2);
  if ((*p2)[2] == 0.0f) return false;
  {
    const float m3 = (*p3)[2] / (*p2)[2];
    for (int e = 3; e < 8; ++e) (*p3)[e] -= m3 * (*p2)[e];
  }
  if ((*p3)[3] == 0.0f) return false;

  // Back substitution.
  Row& a = *p0;
  Row& b = *p1;
  Row& c = *p2;
  Row& d = *p3;
  float s = 1.0f / d[3];
  for (int e = 4; e < 8; ++e) d[e] = s * d[e];
  float f = c[3];
  s = 1.0f / c[2];
  for (int e = 4; e < 8; ++e) c[e] = s * (c[e] - f * d[e]);
  f = b[3];
  for (int e = 4; e < 8; ++e) b[e] -= f * d[e];
  f = a[3];
  for (int e = 4; e < 8; ++e) a[e] -= f * d[e];
  f = b[2];
  s = 1.0f / b[1];
  for (int e = 4; e < 8; ++e) b[e] = s * (b[e] - f * c[e]);
  f = a[2];
  for (int e = 4; e < 8; ++e) a[e] -= f * c[e];
  f = a[1];
  s = 1.0f / a[0];
  for (int e = 4; e < 8; ++e) a[e] = s * (a[e] - f * b[e]);

  // The right half of the row in position j is column j of the inverse.
  const Row* held[4] = {p0, p1, p2, p3};
  for (int r = 0; r < 4; ++r)
    for (int j = 0; j < 4; ++j) dest[r][j] = (*held[j])[4 + r];
  return true;
}
