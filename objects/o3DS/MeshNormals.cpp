#include "objects/o3DS/MeshNormals.h"

#include <new>

#include "objects/o3DS/MeshRecords.h"

namespace {

bool Usable(const MeshFace& f, int vertexCount) {
  return f.m_bValid && f.m_a < vertexCount && f.m_b < vertexCount && f.m_c < vertexCount;
}

}  // namespace

void ComputeNormals(MeshVertex* vertices, int vertexCount, MeshFace* faces, int faceCount) {
  if (!faces || faceCount <= 0) return;
  if (!vertices) vertexCount = 0;
  const Vector3 zero = {0.0f, 0.0f, 0.0f};

  // Face normals: the cross product in this operand order points opposite
  // to the right-handed normal of the corner order; kept, as meshes are
  // lit by it.
  for (int j = 0; j < faceCount; ++j) {
    MeshFace& f = faces[j];
    if (!Usable(f, vertexCount)) {
      f.m_vNormal = zero;
      continue;
    }
    const Vector3& p0 = vertices[f.m_a].m_vPosition;
    const Vector3& p1 = vertices[f.m_b].m_vPosition;
    const Vector3& p2 = vertices[f.m_c].m_vPosition;
    const Vector3 d1 = Difference(p1, p0);
    const Vector3 d2 = Difference(p1, p2);
    Cross(&f.m_vNormal, &d1, &d2);
    NormalizeVector(&f.m_vNormal, &f.m_vNormal);
  }

  // Vertex normals: each vertex sums, in face order, the normal of every
  // face that names it (once, however often the face names it), then takes
  // the mean, not normalised again. Accumulating face by face gives the very
  // same sums as asking every face for every vertex, at linear cost.
  for (int i = 0; i < vertexCount; ++i) vertices[i].m_vNormal = zero;
  float* counts = vertexCount > 0 ? new (std::nothrow) float[vertexCount]() : nullptr;
  if (counts) {
    for (int j = 0; j < faceCount; ++j) {
      const MeshFace& f = faces[j];
      if (!Usable(f, vertexCount)) continue;
      const int named[3] = {f.m_a, f.m_b, f.m_c};
      for (int k = 0; k < 3; ++k) {
        const int v = named[k];
        if ((k > 0 && v == named[0]) || (k > 1 && v == named[1])) continue;
        AddTo(vertices[v].m_vNormal, f.m_vNormal);
        counts[v] += 1.0f;
      }
    }
    for (int i = 0; i < vertexCount; ++i)
      if (counts[i] > 0.0f) vertices[i].m_vNormal = DividedBy(vertices[i].m_vNormal, counts[i]);
    delete[] counts;
  }

  // Corner normals: flat faces take their face normal, normalised once
  // more; faces in any smoothing group take the vertex means.
  for (int j = 0; j < faceCount; ++j) {
    MeshFace& f = faces[j];
    if (!Usable(f, vertexCount)) {
      for (Vector3& c : f.m_vCorner) c = zero;
      continue;
    }
    if (f.m_uSmoothing == 0) {
      Vector3 n = f.m_vNormal;
      NormalizeVector(&n, &n);
      for (Vector3& c : f.m_vCorner) c = n;
    } else {
      f.m_vCorner[0] = vertices[f.m_a].m_vNormal;
      f.m_vCorner[1] = vertices[f.m_b].m_vNormal;
      f.m_vCorner[2] = vertices[f.m_c].m_vNormal;
    }
  }
}
