#pragma once
// A BaseMeshBuffer that keeps what an object puts into it: counts,
// vertices and whole face records, and its calls other than the per-item
// setters, for tests of the scene objects.
#include <array>
#include <string>
#include <vector>

#include "kernel/BaseMeshBuffer.h"
#include "kernel/FaceRecord.h"

class RecordingMeshBuffer : public BaseMeshBuffer {
 public:
  void AllocVertices(int n) override;
  void AllocFaces(int n) override;
  void SetNumVertices(int n) override;
  void SetNumFaces(int n) override;
  void SetVertex(int i, float x, float y, float z) override;
  void SetFace(int i, const FaceRecord* face) override;
  void BeginUpdate() override;
  void EndUpdate() override;

  // "AllocVertices(4)", "SetNumFaces(2)", "BeginUpdate()", ... in order;
  // SetVertex and SetFace are counted instead. Off: nothing is logged.
  std::vector<std::string> calls;
  bool logCalls = true;
  int allocatedVertices = 0, allocatedFaces = 0;
  int numVertices = 0, numFaces = 0;
  // Storage grows to cover the capacity and the count; new entries are zero.
  std::vector<std::array<float, 3>> vertices;
  std::vector<FaceRecord> faces;
  int vertexWrites = 0, faceWrites = 0;
  // Writes at a negative index or at or beyond the current count (ignored).
  int writesOutsideCount = 0;
  int updateDepth = 0;     // BeginUpdate minus EndUpdate
  int updates = 0;         // completed BeginUpdate/EndUpdate brackets
  int writesOutsideUpdate = 0;

 private:
  void Log(std::string text);
  void Grow();
};
