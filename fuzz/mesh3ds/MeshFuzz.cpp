// Reads any bytes as a 3DS resource and builds the mesh from it, once from
// a plain file (records decoded straight from memory) and once from a file
// of another class (every value by call). The walk must stay inside the
// data, both reads must agree, and the mesh handed on must name only
// vertices it has.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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

// Served value by value, counting the bytes read one by one (headers and
// names) outside the data.
class CallFile : public BaseFile {
 public:
  using BaseFile::BaseFile;
  unsigned char ReadByte() override {
    if (m_iPosition < 0 || m_iPosition >= m_iSize) ++outside;
    return BaseFile::ReadByte();
  }
  int outside = 0;
};

o3DS* NewObject() {
  o3DS* o = new o3DS("fuzz");
  // The name the seed files use.
  CopyText(o->m_szObjectName, sizeof o->m_szObjectName, "Box01");
  return o;
}

// Objects made once: their channels and parameters are reused, not freed.
o3DS* const g_plain = NewObject();
o3DS* const g_calls = NewObject();

void Read(o3DS* o, BaseFile* file) {
  o->ReleaseArrays();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) o->m_fLocalMatrix[r][c] = r == c ? 1.0f : 0.0f;
  o->m_pFile = file;
  o->ReadMesh3ds();
  o->m_pFile = nullptr;
}

void Require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  BaseFile plain(data, static_cast<int>(size));
  Read(g_plain, &plain);
  CallFile calls(data, static_cast<int>(size));
  Read(g_calls, &calls);
  // Headers never reach past the data; only a name running into its end
  // reads the one zero byte beyond, and every name has a header of its own.
  Require(calls.outside <= static_cast<int>(size / 6) + 1);
  Require(g_plain->m_iNumVertices == g_calls->m_iNumVertices);
  Require(g_plain->m_iNumFaces == g_calls->m_iNumFaces);
  for (int j = 0; j < g_plain->m_iNumFaces; ++j) {
    const MeshFace& a = g_plain->m_pFaces[j];
    const MeshFace& b = g_calls->m_pFaces[j];
    Require(a.m_a == b.m_a && a.m_b == b.m_b && a.m_c == b.m_c && a.m_uSmoothing == b.m_uSmoothing);
  }
  Require(std::memcmp(g_plain->m_fLocalMatrix, g_calls->m_fLocalMatrix, sizeof g_plain->m_fLocalMatrix) == 0);
  CheckingMesh mesh;
  g_plain->BuildMesh(&mesh);
  return 0;
}
