// Reads any bytes as a 3DS resource and builds the mesh from it. The walk
// must stay inside the data, and the mesh handed on must name only
// vertices it has.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "kernel/BaseFile.h"
#include "kernel/BaseMeshBuffer.h"
#include "kernel/FaceRecord.h"
#include "kernel/Text.h"
#include "objects/o3DS/o3DS.h"

namespace {

// Stops the run at the first face or vertex outside what was announced.
class CheckingMesh : public BaseMeshBuffer {
 public:
  void AllocVertices(int n) override { Require(n >= 0 && n <= 65535); m_iVertices = n; }
  void AllocFaces(int n) override { Require(n >= 0 && n <= 65535); m_iFaces = n; }
  void SetNumVertices(int n) override { Require(n == m_iVertices); }
  void SetNumFaces(int n) override { Require(n == m_iFaces); }
  void SetVertex(int i, float, float, float) override { Require(i >= 0 && i < m_iVertices); }
  void SetFace(int i, const FaceRecord* f) override {
    Require(i >= 0 && i < m_iFaces);
    for (int v : f->m_iVertex) Require(v >= 0 && v < m_iVertices);
  }
  void BeginUpdate() override {}
  void EndUpdate() override {}

 private:
  static void Require(bool ok) {
    if (!ok) std::abort();
  }
  int m_iVertices = 0;
  int m_iFaces = 0;
};

o3DS* Object() {
  static o3DS* object = [] {
    o3DS* o = new o3DS("fuzz");
    // The name the seed files use.
    CopyText(o->m_szObjectName, sizeof o->m_szObjectName, "Box01");
    return o;
  }();
  return object;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  o3DS* o = Object();
  o->ReleaseArrays();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) o->m_fLocalMatrix[r][c] = r == c ? 1.0f : 0.0f;
  BaseFile file(data, static_cast<int>(size));
  o->m_pFile = &file;
  o->ReadMesh3ds();
  o->m_pFile = nullptr;
  CheckingMesh mesh;
  o->BuildMesh(&mesh);
  return 0;
}
