#pragma once
struct FaceRecord;

// Render-flag bits of RenderContext::m_iRenderFlags read by the mesh draw.
enum RenderFlags {
  RenderPoints = 0x02,
  RenderEdges = 0x08,
  RenderSolid = 0x10,
  RenderNormals = 0x20,
  RenderNoDepthWrite = 0x100,
  RenderDepthAlways = 0x200,
};

// The triangle mesh scene objects fill and the renderer draws.
class BaseMeshBuffer {
 public:
  virtual void AllocVertices(int n) = 0;
  virtual void AllocFaces(int n) = 0;
  virtual void SetNumVertices(int n) = 0;
  virtual void SetNumFaces(int n) = 0;
  virtual void SetVertex(int i, float x, float y, float z) = 0;
  virtual void SetFace(int i, const FaceRecord* face) = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual ~BaseMeshBuffer() = default;
};
