/*
 * Keeps the mesh's vertices and faces in growable arrays. Each SetFace copies the face's corner
 * positions, and the layer-0 colour, normal and texture coordinates, into flat per-face arrays.
 * Counts may be set beyond capacity, and the arrays then grow with 100 spare entries. Vertices
 * must be set before the faces that use them, because SetFace copies positions when it is called.
 */
#include "renderer/MeshBuffer.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Sizes below zero mean empty.
int NonNegative(int n) { return n < 0 ? 0 : n; }

// Room for growth beyond what is needed, without overflowing int.
int WithSpare(int n) { return n > INT_MAX - 100 ? INT_MAX : n + 100; }

std::unique_ptr<float[]> Floats(int count, int perItem) {
  // The () value-initialises the array, so every new float starts at zero.
  return std::unique_ptr<float[]>(new float[static_cast<size_t>(count) * perItem]());
}

}  // namespace

void MeshBuffer::AllocVertices(int n) {
  n = NonNegative(n);
  std::unique_ptr<float[]> vertices = Floats(n, 3);
  if (m_pVertices) {
    // Growing keeps every old vertex; shrinking keeps only the first n.
    const size_t keep = static_cast<size_t>(std::min(m_iMaxVertices, n)) * 3;
    std::copy(m_pVertices.get(), m_pVertices.get() + keep, vertices.get());
  }
  m_pVertices = std::move(vertices);
  m_iMaxVertices = n;
}

void MeshBuffer::AllocFaces(int n) {
  n = NonNegative(n);
  std::unique_ptr<FaceRecord[]> faces(new FaceRecord[static_cast<size_t>(n)]());
  if (m_pFaces) {
    const size_t keep = static_cast<size_t>(std::min(m_iMaxFaces, n));
    std::copy(m_pFaces.get(), m_pFaces.get() + keep, faces.get());
  }
  m_pFaces = std::move(faces);
  m_iMaxFaces = n;
  // The flattened arrays start over: every face in use is set again.
  m_pFacePositions = Floats(n, 9);
  m_pFaceNormals = Floats(n, 9);
  m_pFaceColors = Floats(n, 12);
  m_pDrawColors = Floats(n, 12);
  m_pFaceUV = Floats(n, 6);
}

void MeshBuffer::SetNumVertices(int n) {
  m_iNumVertices = NonNegative(n);
  // Example: with room for 200 vertices, SetNumVertices(250) reallocates to 350, and a later 300
  // fits without change.
  if (m_iNumVertices > m_iMaxVertices) AllocVertices(WithSpare(m_iNumVertices));
}

void MeshBuffer::SetNumFaces(int n) {
  m_iNumFaces = NonNegative(n);
  if (m_iNumFaces > m_iMaxFaces) AllocFaces(WithSpare(m_iNumFaces));
}

void MeshBuffer::SetVertex(int i, float x, float y, float z) {
  // Indices outside the array are ignored.
  if (i < 0 || i >= m_iMaxVertices) return;
  float* v = &m_pVertices[static_cast<size_t>(i) * 3];
  v[0] = x;
  v[1] = y;
  v[2] = z;
}

void MeshBuffer::SetFace(int i, const FaceRecord* face) {
  if (!face || i < 0 || i >= m_iMaxFaces) return;
  const size_t f = static_cast<size_t>(i);
  m_pFaces[f] = *face;
  // Face indices come from files: a face with a corner outside the vertex
  // array collapses to a point and so draws nothing.
  const bool valid =
      ValidVertex(face->m_iVertex[0]) && ValidVertex(face->m_iVertex[1]) &&
      ValidVertex(face->m_iVertex[2]);
  // Example: if corner 2 is vertex 500 in a 400-vertex array, all nine positions of the face are
  // zeroed, not just that corner's three.
  for (int c = 0; c < 3; ++c) {
    float* position = &m_pFacePositions[f * 9 + c * 3];
    if (valid)
      std::memcpy(position, &m_pVertices[static_cast<size_t>(face->m_iVertex[c]) * 3],
                  3 * sizeof(float));
    else
      std::fill(position, position + 3, 0.0f);
    // Only layer 0 of each corner reaches the draw arrays.
    const CornerLayer& layer = face->m_Layers[c][0];
    std::memcpy(&m_pFaceColors[f * 12 + c * 4], layer.m_fColor, 4 * sizeof(float));
    std::memcpy(&m_pFaceNormals[f * 9 + c * 3], layer.m_fNormal, 3 * sizeof(float));
    std::memcpy(&m_pFaceUV[f * 6 + c * 2], layer.m_fUV, 2 * sizeof(float));
  }
}

// AllocVertices or AllocFaces can shrink the arrays below the set counts; draws then stop at the
// capacity.
int MeshBuffer::DrawnVertices() const { return std::min(m_iNumVertices, m_iMaxVertices); }
int MeshBuffer::DrawnFaces() const { return std::min(m_iNumFaces, m_iMaxFaces); }
