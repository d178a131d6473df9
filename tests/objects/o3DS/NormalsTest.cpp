// Mesh normals: the normalisation thresholds, face, vertex and corner
// normals, and the face-by-face accumulation against the vertex-by-face walk.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "objects/o3DS/MeshNormals.h"
#include "objects/o3DS/MeshRecords.h"
#include "objects/o3DS/Vector3.h"

namespace {

struct NormalizeCase {
  Vector3 in, want;
};

class Normalize : public ::testing::TestWithParam<NormalizeCase> {};

uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

TEST_P(Normalize, GivesTheExpectedVector) {
  const NormalizeCase& c = GetParam();
  Vector3 out = {7.0f, 7.0f, 7.0f};
  NormalizeVector(&out, &c.in);
  EXPECT_EQ(Bits(out.x), Bits(c.want.x)) << out.x;
  EXPECT_EQ(Bits(out.y), Bits(c.want.y)) << out.y;
  EXPECT_EQ(Bits(out.z), Bits(c.want.z)) << out.z;
  // In place gives the same.
  Vector3 same = c.in;
  NormalizeVector(&same, &same);
  EXPECT_EQ(Bits(same.x), Bits(c.want.x));
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Table, Normalize,
    ::testing::Values(NormalizeCase{{3, 4, 0}, {0.6f, 0.8f, 0}},
                      NormalizeCase{{0, 0, -2}, {0, 0, -1}},
                      // Inside the unit band: kept as it is, not scaled to 1.
                      NormalizeCase{{1.000004f, 0, 0}, {1.000004f, 0, 0}},
                      NormalizeCase{{2e-5f, 0, 0}, {1, 0, 0}},
                      // Its squared length lies above the zero threshold only
                      // when summed in double.
                      NormalizeCase{{1e-5f, 0, 0}, {1, 0, 0}},
                      NormalizeCase{{5e-6f, 0, 0}, {0, 0, 0}},
                      NormalizeCase{{0, 0, 0}, {0, 0, 0}},
                      NormalizeCase{{1, kNaN, 0}, {0, 0, 0}}));

TEST(CrossProduct, MayWriteOverAnOperand) {
  Vector3 a = {1, 0, 0}, b = {0, 1, 0};
  Cross(&a, &a, &b);
  EXPECT_EQ(a.x, 0.0f);
  EXPECT_EQ(a.y, 0.0f);
  EXPECT_EQ(a.z, 1.0f);
}

MeshVertex Vertex(float x, float y, float z) {
  MeshVertex v = {};
  v.m_vPosition = {x, y, z};
  return v;
}

MeshFace Face(int a, int b, int c, uint32_t smoothing = 0, bool valid = true) {
  MeshFace f = {};
  f.m_a = uint16_t(a);
  f.m_b = uint16_t(b);
  f.m_c = uint16_t(c);
  f.m_uSmoothing = smoothing;
  f.m_bValid = valid;
  return f;
}

void ExpectVector(const Vector3& got, float x, float y, float z) {
  EXPECT_FLOAT_EQ(got.x, x);
  EXPECT_FLOAT_EQ(got.y, y);
  EXPECT_FLOAT_EQ(got.z, z);
}

TEST(FaceNormal, PointsAgainstTheRightHandedNormalOfTheCornerOrder) {
  std::vector<MeshVertex> v = {Vertex(0, 0, 0), Vertex(1, 0, 0), Vertex(0, 1, 0), Vertex(2, 2, 2)};
  std::vector<MeshFace> f = {Face(0, 1, 2), Face(0, 1, 1), Face(0, 1, 1, 1)};
  v[3].m_vNormal = {5, 5, 5};
  ComputeNormals(v.data(), 4, f.data(), 3);
  ExpectVector(f[0].m_vNormal, 0, 0, -1);
  for (const Vector3& c : f[0].m_vCorner) ExpectVector(c, 0, 0, -1);
  // Coincident corners: no direction.
  ExpectVector(f[1].m_vNormal, 0, 0, 0);
  // A vertex no face uses has none.
  ExpectVector(v[3].m_vNormal, 0, 0, 0);
}

// v0 and v1 are shared by face A (normal +x, smoothed) and face B (normal +y,
// flat); v2 belongs to A only, v3 to B only.
TEST(VertexNormal, IsTheMeanOfItsFacesNotNormalisedAgain) {
  std::vector<MeshVertex> v = {Vertex(0, 0, 0), Vertex(0, 0, 1), Vertex(0, 1, 0), Vertex(1, 0, 0)};
  std::vector<MeshFace> f = {Face(0, 1, 2, 0x4), Face(0, 3, 1, 0)};
  ComputeNormals(v.data(), 4, f.data(), 2);
  ExpectVector(f[0].m_vNormal, 1, 0, 0);
  ExpectVector(f[1].m_vNormal, 0, 1, 0);
  ExpectVector(v[0].m_vNormal, 0.5f, 0.5f, 0);
  ExpectVector(v[1].m_vNormal, 0.5f, 0.5f, 0);
  ExpectVector(v[2].m_vNormal, 1, 0, 0);
  ExpectVector(v[3].m_vNormal, 0, 1, 0);
  // Smoothed: the vertex means as they are; flat: its own unit normal.
  ExpectVector(f[0].m_vCorner[0], 0.5f, 0.5f, 0);
  ExpectVector(f[0].m_vCorner[1], 0.5f, 0.5f, 0);
  ExpectVector(f[0].m_vCorner[2], 1, 0, 0);
  for (const Vector3& c : f[1].m_vCorner) ExpectVector(c, 0, 1, 0);
}

TEST(VertexNormal, AFaceNamingAVertexTwiceCountsOnce) {
  std::vector<MeshVertex> v = {Vertex(0, 0, 0), Vertex(0, 0, 1), Vertex(0, 1, 0)};
  // The second face names v0 twice; its own normal is zero.
  std::vector<MeshFace> f = {Face(0, 1, 2), Face(0, 0, 1)};
  ComputeNormals(v.data(), 3, f.data(), 2);
  ExpectVector(v[0].m_vNormal, 0.5f, 0, 0);
  ExpectVector(v[1].m_vNormal, 0.5f, 0, 0);
}

TEST(VertexNormal, FacesThatNameNoVertexAddNothing) {
  std::vector<MeshVertex> v = {Vertex(0, 0, 0), Vertex(0, 0, 1), Vertex(0, 1, 0)};
  // Flagged when read, and one whose index lies past the list.
  std::vector<MeshFace> f = {Face(0, 1, 2), Face(0, 2, 1, 1, false), Face(0, 2, 9, 1)};
  for (MeshFace& face : f)
    for (Vector3& c : face.m_vCorner) c = {3, 3, 3};
  ComputeNormals(v.data(), 3, f.data(), 3);
  ExpectVector(v[0].m_vNormal, 1, 0, 0);
  for (int j = 1; j < 3; ++j) {
    ExpectVector(f[j].m_vNormal, 0, 0, 0);
    for (const Vector3& c : f[j].m_vCorner) ExpectVector(c, 0, 0, 0);
  }
}

TEST(VertexNormal, NoVerticesLeaveEveryFaceWithoutNormals) {
  std::vector<MeshFace> f = {Face(0, 1, 2)};
  ComputeNormals(nullptr, 0, f.data(), 1);
  ExpectVector(f[0].m_vNormal, 0, 0, 0);
}

// The vertex-by-face walk: every face asked for every vertex.
void ReferenceVertexNormals(std::vector<MeshVertex>& v, const std::vector<MeshFace>& f) {
  for (size_t i = 0; i < v.size(); ++i) {
    Vector3 sum = {0, 0, 0};
    float count = 0;
    for (const MeshFace& face : f) {
      if (face.m_a == i || face.m_b == i || face.m_c == i) {
        AddTo(sum, face.m_vNormal);
        count += 1;
      }
    }
    v[i].m_vNormal = count > 0 ? DividedBy(sum, count) : Vector3{0, 0, 0};
  }
}

TEST(VertexNormal, AccumulatingByFaceGivesTheSameBitsAsTheVertexWalk) {
  uint32_t state = 12345;
  auto next = [&state](uint32_t n) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % n;
  };
  std::vector<MeshVertex> v;
  for (int i = 0; i < 300; ++i)
    v.push_back(Vertex(next(2001) / 7.0f - 140, next(2001) / 13.0f, next(2001) / 3.0f - 300));
  std::vector<MeshFace> f;
  for (int j = 0; j < 2000; ++j) {
    int a = int(next(300)), b = int(next(300)), c = int(next(300));
    if (j % 17 == 0) b = a;  // some faces name a vertex twice
    f.push_back(Face(a, b, c, next(3)));
  }
  std::vector<MeshVertex> ref = v;
  ComputeNormals(v.data(), int(v.size()), f.data(), int(f.size()));
  ReferenceVertexNormals(ref, f);
  for (size_t i = 0; i < v.size(); ++i) {
    ASSERT_EQ(Bits(v[i].m_vNormal.x), Bits(ref[i].m_vNormal.x)) << i;
    ASSERT_EQ(Bits(v[i].m_vNormal.y), Bits(ref[i].m_vNormal.y)) << i;
    ASSERT_EQ(Bits(v[i].m_vNormal.z), Bits(ref[i].m_vNormal.z)) << i;
  }
}

}  // namespace
