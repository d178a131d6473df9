#pragma once
// The renderer's triangle mesh. Setting a face flattens its layer-0 colour,
// normal, texture coordinates and corner positions into per-face arrays,
// so that a draw is a single client-array call.
#include <memory>

#include "kernel/BaseMeshBuffer.h"
#include "kernel/FaceRecord.h"

class rOGL;
struct RenderContext;

class MeshBuffer : public BaseMeshBuffer {
 public:
  void AllocVertices(int n) override;
  void AllocFaces(int n) override;
  void SetNumVertices(int n) override;
  void SetNumFaces(int n) override;
  void SetVertex(int i, float x, float y, float z) override;
  void SetFace(int i, const FaceRecord* face) override;
  void BeginUpdate() override {}
  void EndUpdate() override {}

  // The views that ctx's render flags select, with the renderer's current
  // colour and texture stages 0 and 1. Needs a live context.
  void DrawMesh(const RenderContext* ctx, rOGL& renderer);

  // What a draw uses: counts cut to the capacities.
  int DrawnVertices() const;
  int DrawnFaces() const;
  // Whether v indexes the vertex array.
  bool ValidVertex(int v) const { return v >= 0 && v < m_iMaxVertices; }

  int m_iMaxVertices = 0;
  int m_iMaxFaces = 0;
  int m_iNumVertices = 0;
  int m_iNumFaces = 0;
  std::unique_ptr<float[]> m_pFacePositions;  // 9 per face
  std::unique_ptr<float[]> m_pFaceNormals;    // 9 per face
  std::unique_ptr<float[]> m_pFaceColors;     // 12 per face
  std::unique_ptr<float[]> m_pDrawColors;     // 12 per face, refilled at each draw
  std::unique_ptr<float[]> m_pFaceUV;         // 6 per face
  std::unique_ptr<float[]> m_pVertices;       // 3 per vertex
  std::unique_ptr<FaceRecord[]> m_pFaces;

 private:
  void DrawPoints();
  void DrawSolid(const RenderContext* ctx, rOGL& renderer);
  void DrawLines(bool normals);
};
