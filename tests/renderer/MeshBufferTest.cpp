// The mesh buffer's storage: capacities, growth, flattening of faces.
#include <gtest/gtest.h>

#include "kernel/FaceRecord.h"
#include "renderer/MeshBuffer.h"

namespace {

// Builds a face on vertices a, b and c. Its layer-0 data encodes the corner number (green =
// corner, u = 0.1 * corner), so a test can tell which corner landed where. Layer 1 gets colour 9,
// so any leak of a layer that is not drawn would show.
FaceRecord Face(int a, int b, int c, float shade = 0.5f) {
  FaceRecord f = {};
  f.m_iVertex[0] = a;
  f.m_iVertex[1] = b;
  f.m_iVertex[2] = c;
  for (int corner = 0; corner < 3; ++corner) {
    CornerLayer& l = f.m_Layers[corner][0];
    l.m_fColor[0] = shade;
    l.m_fColor[1] = corner;
    l.m_fColor[2] = 0.25f;
    l.m_fColor[3] = 1.0f;
    l.m_fUV[0] = 0.1f * corner;
    l.m_fUV[1] = 0.2f;
    l.m_fNormal[2] = 1.0f;
    f.m_Layers[corner][1].m_fColor[0] = 9.0f;  // other layers are not drawn
  }
  return f;
}

TEST(MeshBuffer, ShrinkingVerticesKeepsTheFirstOnesWhole) {
  MeshBuffer m;
  m.AllocVertices(4);
  for (int i = 0; i < 4; ++i) m.SetVertex(i, i + 0.5f, i + 1.5f, i + 2.5f);
  m.AllocVertices(2);
  EXPECT_EQ(m.m_iMaxVertices, 2);
  for (int i = 0; i < 2; ++i) {
    // Vertices are packed three floats each, so vertex i's x sits at i * 3.
    EXPECT_EQ(m.m_pVertices[i * 3 + 0], i + 0.5f);
    EXPECT_EQ(m.m_pVertices[i * 3 + 1], i + 1.5f);
    EXPECT_EQ(m.m_pVertices[i * 3 + 2], i + 2.5f);
  }
}

TEST(MeshBuffer, GrowingByCountsAddsSpareRoomAndKeepsRecords) {
  MeshBuffer m;
  m.SetNumVertices(3);
  // Growing through a count adds 100 spare slots: 3 vertices give capacity 103, and later 150
  // faces give 250.
  EXPECT_EQ(m.m_iMaxVertices, 103);
  EXPECT_EQ(m.m_iNumVertices, 3);
  m.SetNumFaces(2);
  EXPECT_EQ(m.m_iMaxFaces, 102);
  const FaceRecord f = Face(0, 1, 2);
  m.SetFace(1, &f);
  m.SetNumFaces(150);
  EXPECT_EQ(m.m_iMaxFaces, 250);
  EXPECT_EQ(m.m_pFaces[1].m_iVertex[2], 2);
  EXPECT_EQ(m.m_pFaces[1].m_Layers[0][0].m_fColor[0], 0.5f);
  // The flattened arrays start empty.
  EXPECT_EQ(m.m_pFaceColors[12 + 0], 0.0f);
  EXPECT_EQ(m.m_pFaceNormals[9 + 2], 0.0f);
  // New vertices are zero.
  EXPECT_EQ(m.m_pVertices[100 * 3], 0.0f);
}

TEST(MeshBuffer, SetFaceCopiesLayerZeroAndTheVertexPositionsOfThatMoment) {
  MeshBuffer m;
  m.SetNumVertices(3);
  m.SetNumFaces(1);
  m.SetVertex(0, 1, 2, 3);
  m.SetVertex(1, 4, 5, 6);
  m.SetVertex(2, 7, 8, 9);
  const FaceRecord f = Face(2, 0, 1);
  m.SetFace(0, &f);
  m.SetVertex(2, -1, -1, -1);  // a later move does not reach the face
  // Face (2, 0, 1) takes vertex 2 first, so its positions run 7 8 9, then 1 2 3, then 4 5 6.
  const float positions[9] = {7, 8, 9, 1, 2, 3, 4, 5, 6};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(m.m_pFacePositions[k], positions[k]) << k;
  for (int corner = 0; corner < 3; ++corner) {
    EXPECT_EQ(m.m_pFaceColors[corner * 4 + 0], 0.5f);
    EXPECT_EQ(m.m_pFaceColors[corner * 4 + 1], float(corner));
    EXPECT_EQ(m.m_pFaceUV[corner * 2 + 0], 0.1f * corner);
    EXPECT_EQ(m.m_pFaceNormals[corner * 3 + 2], 1.0f);
  }
}

struct IgnoredCase {
  int vertex;
  int face;
};

class OutOfRange : public ::testing::TestWithParam<IgnoredCase> {};

TEST_P(OutOfRange, SettersIgnoreIndicesOutsideTheCapacity) {
  MeshBuffer m;
  m.AllocVertices(2);
  m.AllocFaces(2);
  m.SetVertex(GetParam().vertex, 5, 5, 5);
  const FaceRecord f = Face(0, 1, 0);
  m.SetFace(GetParam().face, &f);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(m.m_pVertices[k], 0.0f);
  // Face(0, 1, 0) has 1 as its middle vertex, so a zero there in both slots shows that no record
  // was written.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(m.m_pFaces[i].m_iVertex[1], 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, OutOfRange,
                         ::testing::Values(IgnoredCase{2, 2}, IgnoredCase{-1, -1},
                                           IgnoredCase{1000, 1000}));

TEST(MeshBuffer, SetVertexIsBoundedByCapacityNotCount) {
  MeshBuffer m;
  m.AllocVertices(4);
  m.SetNumVertices(1);
  m.SetVertex(3, 1, 2, 3);
  // Vertex 3 lands at 3 * 3 = 9 even though the count is 1.
  EXPECT_EQ(m.m_pVertices[9], 1.0f);
}

struct BadIndexCase {
  int a, b, c;
};

class BadVertexIndex : public ::testing::TestWithParam<BadIndexCase> {};

TEST_P(BadVertexIndex, CollapsesTheFaceInsteadOfReadingOutside) {
  MeshBuffer m;
  m.SetNumVertices(3);
  // SetNumVertices leaves capacity 103; shrinking it to 3 makes index 3 fall outside storage.
  m.AllocVertices(3);
  m.SetNumFaces(1);
  for (int i = 0; i < 3; ++i) m.SetVertex(i, 1, 1, 1);
  const FaceRecord f = Face(GetParam().a, GetParam().b, GetParam().c);
  m.SetFace(0, &f);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(m.m_pFacePositions[k], 0.0f);
  EXPECT_EQ(m.m_pFaces[0].m_iVertex[0], GetParam().a);  // the record is kept as given
}

INSTANTIATE_TEST_SUITE_P(Cases, BadVertexIndex,
                         ::testing::Values(BadIndexCase{3, 0, 1}, BadIndexCase{0, -1, 1},
                                           BadIndexCase{0, 1, 65535}));

TEST(MeshBuffer, DrawCountsNeverExceedCapacities) {
  MeshBuffer m;
  m.SetNumVertices(50);
  m.SetNumFaces(40);
  // Allocating after setting the counts drops capacity below them; the drawn counts are the
  // smaller of count and capacity.
  m.AllocVertices(10);
  m.AllocFaces(5);
  EXPECT_EQ(m.m_iNumFaces, 40);  // counts stay as set
  EXPECT_EQ(m.DrawnVertices(), 10);
  EXPECT_EQ(m.DrawnFaces(), 5);
}

// Negative sizes clamp to zero capacity, and the drawn counts follow.
TEST(MeshBuffer, NegativeSizesMeanEmpty) {
  MeshBuffer m;
  m.AllocVertices(-5);
  m.AllocFaces(-5);
  m.SetNumVertices(-1);
  m.SetNumFaces(-1);
  EXPECT_EQ(m.m_iMaxVertices, 0);
  EXPECT_EQ(m.m_iMaxFaces, 0);
  EXPECT_EQ(m.DrawnVertices(), 0);
  EXPECT_EQ(m.DrawnFaces(), 0);
}

}  // namespace
