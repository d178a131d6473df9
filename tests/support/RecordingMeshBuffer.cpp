/*
 * Records mesh-buffer traffic for tests. Sizing calls are logged and stored, and each one calls
 * Grow so the vectors cover both the capacity and the count. The setters store only within the
 * current count, and they tally writes made outside the count or outside a BeginUpdate/EndUpdate
 * bracket.
 */
#include "tests/support/RecordingMeshBuffer.h"

#include <algorithm>

void RecordingMeshBuffer::Log(std::string text) {
  if (logCalls) calls.push_back(std::move(text));
}

void RecordingMeshBuffer::Grow() {
  // Storage takes the larger of capacity and count, with negatives clamped to 0: AllocVertices(4)
  // followed by SetNumVertices(6) leaves 6 entries. It never shrinks.
  const size_t v = static_cast<size_t>(std::max({allocatedVertices, numVertices, 0}));
  const size_t f = static_cast<size_t>(std::max({allocatedFaces, numFaces, 0}));
  if (vertices.size() < v) vertices.resize(v, std::array<float, 3>{0, 0, 0});
  if (faces.size() < f) faces.resize(f, FaceRecord{});
}

void RecordingMeshBuffer::AllocVertices(int n) {
  Log("AllocVertices(" + std::to_string(n) + ")");
  allocatedVertices = n;
  Grow();
}

void RecordingMeshBuffer::AllocFaces(int n) {
  Log("AllocFaces(" + std::to_string(n) + ")");
  allocatedFaces = n;
  Grow();
}

void RecordingMeshBuffer::SetNumVertices(int n) {
  Log("SetNumVertices(" + std::to_string(n) + ")");
  numVertices = n;
  Grow();
}

void RecordingMeshBuffer::SetNumFaces(int n) {
  Log("SetNumFaces(" + std::to_string(n) + ")");
  numFaces = n;
  Grow();
}

void RecordingMeshBuffer::SetVertex(int i, float x, float y, float z) {
  ++vertexWrites;
  // The write is counted as outside an update before the index check, so one bad call can raise
  // both counters.
  if (updateDepth <= 0) ++writesOutsideUpdate;
  if (i < 0 || i >= numVertices) {
    ++writesOutsideCount;
    return;
  }
  vertices[static_cast<size_t>(i)] = {x, y, z};
}

void RecordingMeshBuffer::SetFace(int i, const FaceRecord* face) {
  ++faceWrites;
  if (updateDepth <= 0) ++writesOutsideUpdate;
  if (!face || i < 0 || i >= numFaces) {
    ++writesOutsideCount;
    return;
  }
  faces[static_cast<size_t>(i)] = *face;
}

void RecordingMeshBuffer::BeginUpdate() {
  Log("BeginUpdate()");
  ++updateDepth;
}

void RecordingMeshBuffer::EndUpdate() {
  Log("EndUpdate()");
  --updateDepth;
  ++updates;
}
