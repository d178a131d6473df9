// The 3DS chunk reader: the walk over the chunks the object understands.
// Every other chunk, at every level, is skipped by its length.
#include <algorithm>
#include <cstring>
#include <new>
#include <typeinfo>

#include "kernel/BaseFile.h"
#include "kernel/DebugLog.h"
#include "kernel/Text.h"
#include "objects/o3DS/ChunkReader.h"
#include "objects/o3DS/InvertMatrix.h"
#include "objects/o3DS/MeshNormals.h"
#include "objects/o3DS/o3DS.h"

namespace {

enum ChunkId : uint16_t {
  ChunkMain = 0x4D4D,
  ChunkEditor = 0x3D3D,
  ChunkNamedObject = 0x4000,
  ChunkTriMesh = 0x4100,
  ChunkVertexList = 0x4110,
  ChunkFaceList = 0x4120,
  ChunkFaceMaterial = 0x4130,
  ChunkTexCoords = 0x4140,
  ChunkSmoothing = 0x4150,
  ChunkLocalAxes = 0x4160,
};

// The first chunk is looked for below this position.
constexpr int64_t kTopLimit = 268435455;

constexpr int kVertexBytes = 12;
constexpr int kFaceBytes = 8;
constexpr int kTexCoordBytes = 8;
constexpr int kMatrixBytes = 48;

// Little-endian values of records that lie whole inside the data: straight
// from the bytes when the file is a plain BaseFile (whose reads are exactly
// those bytes), else through the file's own calls. The file's position
// follows either way.
class RecordSource {
 public:
  explicit RecordSource(BaseFile* file) : m_pFile(file), m_pData(nullptr), m_iPos(0) {
    if (typeid(*file) == typeid(BaseFile) && file->m_pData && file->Tell() >= 0) {
      m_pData = file->m_pData;
      m_iPos = file->Tell();
    }
  }
  ~RecordSource() {
    if (m_pData) m_pFile->Seek(static_cast<int>(m_iPos), 0);
  }
  RecordSource(const RecordSource&) = delete;
  RecordSource& operator=(const RecordSource&) = delete;

  uint16_t U16() {
    if (!m_pData) return m_pFile->ReadU16();
    const unsigned char* b = m_pData + m_iPos;
    m_iPos += 2;
    return static_cast<uint16_t>(b[0] | b[1] << 8);
  }
  uint32_t U32() {
    if (!m_pData) return static_cast<uint32_t>(m_pFile->ReadInt32());
    const unsigned char* b = m_pData + m_iPos;
    m_iPos += 4;
    return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
  }
  float F32() {
    if (!m_pData) return m_pFile->ReadFloat();
    const uint32_t bits = U32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }

 private:
  BaseFile* m_pFile;
  const unsigned char* m_pData;
  int64_t m_iPos;
};

}  // namespace

int o3DS::RecordsInData(int wanted, int recordBytes) {
  const int64_t left = int64_t{m_pFile->GetSize()} - m_pFile->Tell();
  if (left <= 0) return 0;
  return static_cast<int>(std::min<int64_t>(wanted, left / recordBytes));
}

void o3DS::ReadMesh3ds() {
  if (!m_pFile) return;
  m_pFile->Seek(0, 0);
  ChunkReader top(m_pFile, kTopLimit);
  if (top.Next() && top.Id() == ChunkMain) ParseMain(top.End());
}

void o3DS::ParseMain(int64_t limit) {
  ChunkReader level(m_pFile, limit);
  while (level.Next()) {
    if (level.Id() == ChunkEditor) ParseEditor(level.End());
    level.Skip();
  }
}

void o3DS::ParseEditor(int64_t limit) {
  ChunkReader level(m_pFile, limit);
  while (level.Next()) {
    // A triangle mesh straight in the editor chunk is read whatever the
    // object name asks for.
    if (level.Id() == ChunkNamedObject)
      ParseNamedObject(level.End());
    else if (level.Id() == ChunkTriMesh)
      ParseTriMesh(level.End());
    level.Skip();
  }
}

void o3DS::ParseNamedObject(int64_t limit) {
  char* name = m_pFile->ReadString();
  const bool match = name && EqualsIgnoreCase(name, m_szObjectName);
  delete[] name;
  ChunkReader level(m_pFile, limit);
  while (level.Next()) {
    if (match && level.Id() == ChunkTriMesh) ParseTriMesh(level.End());
    level.Skip();
  }
}

void o3DS::ParseTriMesh(int64_t limit) {
  ChunkReader level(m_pFile, limit);
  while (level.Next()) {
    switch (level.Id()) {
      case ChunkVertexList: ReadVertices(); break;
      case ChunkFaceList: ReadFaces(level.End()); break;
      case ChunkTexCoords: ReadTexCoords(); break;
      case ChunkLocalAxes: ReadLocalMatrix(); break;
      default: break;
    }
    level.Skip();
  }
}

void o3DS::ReadVertices() {
  const int n = m_pFile->ReadU16();
  DebugLog("Object vertices: %d\n", n);
  // A list cut short by the end of the data keeps only its whole records.
  int count = RecordsInData(n, kVertexBytes);
  delete[] m_pVertices;
  m_pVertices = count > 0 ? new (std::nothrow) MeshVertex[count]() : nullptr;
  if (!m_pVertices) count = 0;
  m_iNumVertices = count;
  float lo[3] = {10000.0f, 10000.0f, 10000.0f};
  float hi[3] = {-10000.0f, -10000.0f, -10000.0f};
  RecordSource in(m_pFile);
  for (int i = 0; i < count; ++i) {
    float p[3];
    for (float& c : p) c = in.F32();
    m_pVertices[i].m_vPosition = {p[0], p[1], p[2]};
    for (int k = 0; k < 3; ++k) {
      if (p[k] < lo[k]) lo[k] = p[k];
      if (p[k] > hi[k]) hi[k] = p[k];
    }
  }
  DebugLog("object real bounding box:\n");
  DebugLog("  min [%f, %f, %f]\n", double{lo[0]}, double{lo[1]}, double{lo[2]});
  DebugLog("  max [%f, %f, %f]\n", double{hi[0]}, double{hi[1]}, double{hi[2]});
  DebugLog("  cen [%f, %f, %f]\n", (double{lo[0]} + hi[0]) / 2, (double{lo[1]} + hi[1]) / 2,
           (double{lo[2]} + hi[2]) / 2);
}

void o3DS::ReadFaces(int64_t limit) {
  const int n = m_pFile->ReadU16();
  DebugLog("Object faces: %d\n", n);
  const int64_t end = int64_t{m_pFile->Tell()} + int64_t{kFaceBytes} * n;
  int count = RecordsInData(n, kFaceBytes);
  delete[] m_pFaces;
  m_pFaces = count > 0 ? new (std::nothrow) MeshFace[count]() : nullptr;
  if (!m_pFaces) count = 0;
  m_iNumFaces = count;
  {
    RecordSource in(m_pFile);
    for (int j = 0; j < count; ++j) {
      MeshFace& f = m_pFaces[j];
      f.m_a = in.U16();
      f.m_b = in.U16();
      f.m_c = in.U16();
      in.U16();  // face flags, not used
      // Faces naming no vertex stay in the list, so that the smoothing
      // words keep their places, but take no part in normals or drawing.
      f.m_bValid = f.m_a < m_iNumVertices && f.m_b < m_iNumVertices && f.m_c < m_iNumVertices;
    }
  }
  // The sub-chunks begin behind all n records, wherever the data ended.
  m_pFile->Seek(static_cast<int>(std::min<int64_t>(end, m_pFile->GetSize())), 0);
  ChunkReader level(m_pFile, limit);
  while (level.Next()) {
    if (level.Id() == ChunkFaceMaterial) {
      char* name = m_pFile->ReadString();
      CopyText(m_szMaterial, sizeof m_szMaterial, name);
      delete[] name;
      DebugLog("assigning material '%s' to object\n", m_szMaterial);
    } else if (level.Id() == ChunkSmoothing) {
      const int words = RecordsInData(m_iNumFaces, 4);
      RecordSource in(m_pFile);
      for (int j = 0; j < words; ++j) m_pFaces[j].m_uSmoothing = in.U32();
    }
    level.Skip();
  }
  ComputeNormals(m_pVertices, m_iNumVertices, m_pFaces, m_iNumFaces);
}

void o3DS::ReadTexCoords() {
  const int n = m_pFile->ReadU16();
  DebugLog("Object texcoords: %d\n", n);
  // Pairs beyond the vertex list have no vertex to go to.
  const int count = RecordsInData(std::min(n, m_iNumVertices), kTexCoordBytes);
  RecordSource in(m_pFile);
  for (int i = 0; i < count; ++i) {
    const float u = in.F32();
    const float v = in.F32();
    m_pVertices[i].m_vTexCoord = {u, 1.0f - v, 0.0f};
  }
}

void o3DS::ReadLocalMatrix() {
  DebugLog("TransformationMatrix:\n");
  // Axes cut short by the end of the data are not used.
  if (RecordsInData(1, kMatrixBytes) < 1) return;
  float m[4][4];
  for (int row = 0; row < 4; ++row) {
    for (int k = 0; k < 3; ++k) {
      m[row][k] = m_pFile->ReadFloat();
      DebugLog("\t%f", double{m[row][k]});
    }
    m[row][3] = row == 3 ? 1.0f : 0.0f;
    DebugLog("\n");
  }
  if (!InvertMatrix(m, m_fLocalMatrix)) return;
  DebugLog("InvertedTransformationMatrix:\n");
  for (const float* row : m_fLocalMatrix) {
    for (int k = 0; k < 4; ++k) DebugLog("\t%f", double{row[k]});
    DebugLog("\n");
  }
}
