#pragma once
#include <cstdint>

#include "objects/o3DS/Vector3.h"

// One vertex of a 3DS vertex list.
struct MeshVertex {
  Vector3 m_vPosition;  // as read from the file
  Vector3 m_vNormal;    // mean of the normals of the faces that use it
  Vector3 m_vTexCoord;  // u in x, v in y; z unused
};

// One triangle of a 3DS face list.
struct MeshFace {
  uint16_t m_a, m_b, m_c;     // vertex indices, in file order
  bool m_bValid;              // all three indices named a vertex when read
  uint32_t m_uSmoothing;      // smoothing-group bits; 0 = none
  Vector3 m_vNormal;          // face normal
  Vector3 m_vCorner[3];       // normals drawn at corners a, b, c
};
