#pragma once
// Filling the corners of the faces the scene objects hand to their meshes.
#include "kernel/FaceRecord.h"

namespace objects {

// One corner: its vertex, and in layers 0 to 3 a white colour of the
// given alpha, the texture coordinates and a zero normal (the objects
// light nothing).
inline void SetCorner(FaceRecord& face, int corner, int vertex, float u, float v,
                      float alpha = 1.0f) {
  face.m_iVertex[corner] = vertex;
  for (int layer = 0; layer < 4; ++layer) {
    CornerLayer& l = face.m_Layers[corner][layer];
    l.m_fColor[0] = l.m_fColor[1] = l.m_fColor[2] = 1.0f;
    l.m_fColor[3] = alpha;
    l.m_fUV[0] = u;
    l.m_fUV[1] = v;
    l.m_fNormal[0] = l.m_fNormal[1] = l.m_fNormal[2] = 0.0f;
  }
}

}  // namespace objects
