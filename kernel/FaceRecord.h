#pragma once
// Per corner and layer: colour, texture coordinates and normal.
struct CornerLayer {
  float m_fColor[4];
  float m_fUV[2];
  float m_fNormal[3];
};

// One triangle as objects hand it to a mesh; the draw uses layer 0.
struct FaceRecord {
  int m_iVertex[3];
  CornerLayer m_Layers[3][8];
};
static_assert(sizeof(CornerLayer) == 36, "CornerLayer is nine floats");
static_assert(sizeof(FaceRecord) == 876, "FaceRecord is 876 bytes");
