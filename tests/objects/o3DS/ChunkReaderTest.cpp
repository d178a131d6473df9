// The 3DS chunk reader, through the object's settings update: a well-formed
// box, and damaged files that must load what is sound and nothing else.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kernel/BaseFile.h"
#include "objects/o3DS/ChunkReader.h"
#include "renderer/MeshBuffer.h"
#include "tests/objects/o3DS/MeshKit.h"
#include "tests/support/3ds/SampleMeshes.h"

using namespace writer3ds;

namespace {

// The box's chunks, to be rearranged or damaged.
struct BoxParts {
  Chunk vertices, faces, uv, axes;
  BoxParts() {
    const Mesh m = BoxMesh();
    vertices = VertexListChunk(m.vertices);
    faces = FaceListChunk(m.faces, {FaceMaterialChunk(m.material), SmoothingChunk(m.smoothing)});
    uv = TexCoordChunk(m.uv);
    axes = LocalAxesChunk(*m.axes);
  }
  std::vector<Chunk> All() const { return {vertices, faces, uv, axes}; }
};

Bytes InObject(std::vector<Chunk> meshParts, const std::string& name = "Box01") {
  return Serialize(MainChunk({EditorChunk({NamedObjectChunk(name, {TriMeshChunk(std::move(meshParts))})})}));
}

Chunk WithLength(Chunk c, uint32_t length) {
  c.length = length;
  return c;
}

// Faces a build draws.
int DrawnFaces(o3DS* mesh) {
  MeshBuffer buffer;
  mesh->BuildMesh(&buffer);
  return buffer.m_iNumFaces;
}

bool IdentityMatrix(const o3DS* mesh) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (mesh->m_fLocalMatrix[r][c] != (r == c ? 1.0f : 0.0f)) return false;
  return true;
}

struct HeaderCase {
  uint32_t length;
  int64_t limit;
  int64_t end;  // of the chunk at position 4
};

class Header : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(Header, EndsAreClampedToTheLevel) {
  const HeaderCase& c = GetParam();
  Bytes data = {9, 9, 9, 9};
  PutU16(data, 0x4110);
  PutU32(data, c.length);
  data.resize(64, 0);
  BaseFile file(data.data(), static_cast<int>(data.size()));
  file.Seek(4, 0);
  ChunkReader level(&file, c.limit);
  ASSERT_TRUE(level.Next());
  EXPECT_EQ(level.Id(), 0x4110);
  EXPECT_EQ(level.End(), c.end);
  level.Skip();
  EXPECT_EQ(file.Tell(), c.end);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Header,
    ::testing::Values(HeaderCase{20, 64, 24}, HeaderCase{0, 64, 10}, HeaderCase{5, 64, 10},
                      HeaderCase{6, 64, 10}, HeaderCase{0x80000000u, 64, 10},
                      HeaderCase{0xFFFFFFFFu, 64, 10},
                      // Past the level's end, past the data's end.
                      HeaderCase{40, 30, 30}, HeaderCase{0x7FFFFFFF, 1 << 28, 64}));

TEST(ChunkReader, ALevelEndsWithItsDataNotInZeroHeadersBeyond) {
  // Zero bytes from position 6 on: bare headers to the end of the data and
  // no further, whatever the limit.
  Bytes data(6 + 60, 0);
  BaseFile file(data.data(), static_cast<int>(data.size()));
  ChunkReader level(&file, int64_t{1} << 40);
  int chunks = 0;
  while (level.Next()) {
    ++chunks;
    level.Skip();
  }
  EXPECT_EQ(chunks, 11);
  // Fewer bytes left than a header needs: nothing more.
  BaseFile tail(data.data(), 5);
  ChunkReader short_level(&tail, 100);
  EXPECT_FALSE(short_level.Next());
}

TEST(ChunkReader, ReadsTheWellFormedBox) {
  MeshKit kit;
  ASSERT_TRUE(kit.Load(BoxFile()));
  o3DS* m = kit.mesh;
  ASSERT_EQ(m->m_iNumVertices, 8);
  ASSERT_EQ(m->m_iNumFaces, 12);
  EXPECT_STREQ(m->m_szMaterial, "BoxMat");
  const Mesh box = BoxMesh();
  for (int i = 0; i < 8; ++i) {
    const MeshVertex& v = m->m_pVertices[i];
    EXPECT_EQ(v.m_vPosition.x, box.vertices[i][0]);
    EXPECT_EQ(v.m_vPosition.y, box.vertices[i][1]);
    EXPECT_EQ(v.m_vPosition.z, box.vertices[i][2]);
    // v is flipped.
    EXPECT_EQ(v.m_vTexCoord.x, box.uv[i][0]);
    EXPECT_EQ(v.m_vTexCoord.y, 1.0f - box.uv[i][1]);
  }
  EXPECT_EQ(m->m_pVertices[0].m_vTexCoord.y, 0.875f);
  EXPECT_EQ(m->m_pVertices[3].m_vTexCoord.y, 0.125f);
  // Flat faces: the unit normal against the outward one, at every corner.
  // Local +z stays +z in the file; local -z likewise; local +x is file +y.
  const float flat[6][3] = {{0, 0, -1}, {0, 0, -1}, {0, 0, 1}, {0, 0, 1}, {0, -1, 0}, {0, -1, 0}};
  for (int j = 0; j < 6; ++j) {
    const MeshFace& f = m->m_pFaces[j];
    EXPECT_EQ(f.m_uSmoothing, 0u);
    for (const Vector3& c : f.m_vCorner) {
      EXPECT_FLOAT_EQ(c.x, flat[j][0]) << j;
      EXPECT_FLOAT_EQ(c.y, flat[j][1]) << j;
      EXPECT_FLOAT_EQ(c.z, flat[j][2]) << j;
    }
  }
  // Smoothed faces take the vertex means.
  for (int j = 6; j < 12; ++j) {
    const MeshFace& f = m->m_pFaces[j];
    EXPECT_EQ(f.m_uSmoothing, 0x10u);
    const int corners[3] = {f.m_a, f.m_b, f.m_c};
    for (int k = 0; k < 3; ++k) {
      const Vector3& want = m->m_pVertices[corners[k]].m_vNormal;
      EXPECT_EQ(f.m_vCorner[k].x, want.x);
      EXPECT_EQ(f.m_vCorner[k].y, want.y);
      EXPECT_EQ(f.m_vCorner[k].z, want.z);
    }
  }
  // Vertex 0 (local ---) lies in faces 2, 3 (-z), 6, 7 (-x), 10, 11 (-y):
  // normals (0, 0, 1) twice, local +x = file (0, 1, 0) twice, local +y =
  // file (-1, 0, 0) twice; their mean is a third of each.
  const Vector3& n0 = m->m_pVertices[0].m_vNormal;
  EXPECT_FLOAT_EQ(n0.x, -1.0f / 3);
  EXPECT_FLOAT_EQ(n0.y, 1.0f / 3);
  EXPECT_FLOAT_EQ(n0.z, 1.0f / 3);
  // The local axes, inverted: file positions back to the local corners.
  MeshBuffer buffer;
  m->BuildMesh(&buffer);
  ASSERT_EQ(buffer.m_iNumVertices, 8);
  for (int i = 0; i < 8; ++i) {
    const Vec3 local = BoxLocalCorner(i);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(buffer.m_pVertices[i * 3 + k], local[k]) << i;
  }
  EXPECT_EQ(buffer.m_iNumFaces, 12);
}

TEST(ChunkReader, ObjectNamesMatchIgnoringCaseOnly) {
  MeshKit kit;
  kit.SetText(Param3dsObjectName, "BOX01");
  kit.Load(BoxFile());
  EXPECT_EQ(kit.mesh->m_iNumVertices, 8);
  kit.SetText(Param3dsObjectName, "Box1");
  kit.Load(BoxFile());
  EXPECT_EQ(kit.mesh->m_iNumVertices, 0);
  // A mesh straight in the editor chunk is read whatever the name.
  BoxParts p;
  kit.Load(Serialize(MainChunk({EditorChunk({TriMeshChunk(p.All())})})));
  EXPECT_EQ(kit.mesh->m_iNumVertices, 8);
  EXPECT_EQ(kit.mesh->m_iNumFaces, 12);
}

TEST(ChunkReader, ANameLongerThanItsFieldIsCut) {
  MeshKit kit;
  const std::string longName(300, 'm');
  Mesh box = BoxMesh();
  box.material = longName;
  kit.Load(MeshFile({box}));
  EXPECT_EQ(std::string(kit.mesh->m_szMaterial), std::string(63, 'm'));
  const std::string name(80, 'n');
  kit.SetText(Param3dsObjectName, name.c_str());
  kit.mesh->UpdateSettings();
  EXPECT_EQ(std::string(kit.mesh->m_szObjectName), std::string(63, 'n'));
}

TEST(ChunkReader, LaterListsReplaceEarlierOnesAndTheLastInvertibleAxesWin) {
  MeshKit kit;
  Mesh first = BoxMesh();
  Mesh second = BoxMesh();
  second.vertices.resize(5);
  second.uv.clear();
  second.faces = {{0, 1, 2}, {2, 3, 4}, {0, 4, 1}};
  second.smoothing.clear();
  second.axes = Axes{{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}}};  // singular
  kit.Load(MeshFile({first, second}));
  EXPECT_EQ(kit.mesh->m_iNumVertices, 5);
  EXPECT_EQ(kit.mesh->m_iNumFaces, 3);
  // The singular axes changed nothing: the first mesh's inverse stands,
  // and it stays for the next update too.
  const float want[4][4] = {{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {-20, 10, -30, 1}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(kit.mesh->m_fLocalMatrix[r][c], want[r][c]);
  Mesh plain = BoxMesh();
  plain.axes.reset();
  kit.Load(MeshFile({plain}));
  EXPECT_EQ(kit.mesh->m_fLocalMatrix[3][0], -20.0f);
}

// One damaged file and what must come of it.
struct Damage {
  const char* what;
  std::function<Bytes()> file;
  int vertices, faces, drawn;
  const char* material;
  bool identity;  // no local axes applied
};

class Damaged : public ::testing::TestWithParam<Damage> {};

TEST_P(Damaged, LoadsWhatIsSoundAndNothingElse) {
  const Damage& d = GetParam();
  MeshKit kit;
  ASSERT_TRUE(kit.Load(d.file()));
  EXPECT_EQ(kit.mesh->m_iNumVertices, d.vertices);
  EXPECT_EQ(kit.mesh->m_iNumFaces, d.faces);
  EXPECT_EQ(DrawnFaces(kit.mesh), d.drawn);
  EXPECT_STREQ(kit.mesh->m_szMaterial, d.material);
  EXPECT_EQ(IdentityMatrix(kit.mesh), d.identity);
}

Bytes LengthsOnEveryLevel(uint32_t length) {
  // An unknown chunk with this length field at every level, in front of the
  // known ones; each takes just its header.
  Chunk odd = WithLength(OpaqueChunk(0x1234, {}), length);
  BoxParts p;
  Chunk faces = p.faces;
  faces.children.insert(faces.children.begin(), odd);
  Chunk named = NamedObjectChunk("Box01", {odd, TriMeshChunk({odd, p.vertices, faces, p.uv, p.axes})});
  return Serialize(MainChunk({odd, EditorChunk({odd, named})}));
}

Bytes TooLongVertexChunk() {
  BoxParts p;
  return InObject({WithLength(p.vertices, 0x7FFFFFF0), p.faces, p.uv, p.axes});
}

Bytes TooShortFaceChunk() {
  // The length covers the records but not the material and smoothing.
  BoxParts p;
  return InObject({p.vertices, WithLength(p.faces, 6 + 2 + 12 * 8), p.uv, p.axes});
}

Bytes TooShortVertexChunk() {
  // Half the records: the walk resumes inside the vertex data, whose bytes
  // claim a chunk past the mesh's end; the rest of the mesh is lost.
  BoxParts p;
  return InObject({WithLength(p.vertices, 6 + 2 + 4 * 12), p.faces, p.uv, p.axes});
}

Bytes HugeLengthsAllTheWayDown() {
  BoxParts p;
  Chunk mesh = WithLength(TriMeshChunk(p.All()), 0x7FFFFFF0);
  Chunk named = WithLength(NamedObjectChunk("Box01", {mesh}), 0x7FFFFFFF);
  return Serialize(WithLength(MainChunk({WithLength(EditorChunk({named}), 0x7FFFFFFF)}), 0x7FFFFFFF));
}

Bytes FacesBeforeVertices() {
  BoxParts p;
  return InObject({p.faces, p.vertices, p.uv, p.axes});
}

Bytes ShrinkingVertexList() {
  BoxParts p;
  const Mesh box = BoxMesh();
  std::vector<Vec3> four(box.vertices.begin(), box.vertices.begin() + 4);
  return InObject({p.vertices, p.faces, VertexListChunk(four), p.axes});
}

Bytes IndicesPastTheVertices() {
  BoxParts p;
  Chunk faces = FaceListChunk({{0, 1, 2}, {0, 1, 8}, {8, 9, 10}, {3, 2, 1}, {7, 6, 65535}},
                              {SmoothingChunk({1, 1, 1, 1, 1})});
  return InObject({p.vertices, faces, p.uv});
}

Bytes TooManyTexCoords() {
  BoxParts p;
  std::vector<Uv> uv(40, Uv{0.5f, 0.5f});
  return InObject({TexCoordChunk(uv), p.vertices, p.faces, TexCoordChunk(uv)});
}

Bytes EditorFirst() {
  BoxParts p;
  return Serialize(EditorChunk({NamedObjectChunk("Box01", {TriMeshChunk(p.All())})}));
}

Bytes UnknownChunksBetween() {
  BoxParts p;
  const Bytes junk = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  Chunk faces = p.faces;
  faces.children.insert(faces.children.begin() + 1, OpaqueChunk(0x4131, junk));
  Chunk named = NamedObjectChunk(
      "Box01", {OpaqueChunk(0x4010, junk),
                TriMeshChunk({OpaqueChunk(0x4111, junk), p.vertices, OpaqueChunk(0x4170, junk),
                              faces, p.uv, OpaqueChunk(0x4165, junk), p.axes})});
  return Serialize(MainChunk({OpaqueChunk(0x0002, junk),
                              EditorChunk({OpaqueChunk(0xAFFF, junk), named, OpaqueChunk(0x4000, {0})})}));
}

Bytes WithoutSmoothing() {
  Mesh box = BoxMesh();
  box.smoothing.clear();
  return MeshFile({box});
}

INSTANTIATE_TEST_SUITE_P(
    Table, Damaged,
    ::testing::Values(
        Damage{"well_formed", BoxFile, 8, 12, 12, "BoxMat", false},
        Damage{"length_zero", [] { return LengthsOnEveryLevel(0); }, 8, 12, 12, "BoxMat", false},
        Damage{"length_five", [] { return LengthsOnEveryLevel(5); }, 8, 12, 12, "BoxMat", false},
        Damage{"length_2_pow_31", [] { return LengthsOnEveryLevel(0x80000000u); }, 8, 12, 12, "BoxMat", false},
        Damage{"length_all_bits", [] { return LengthsOnEveryLevel(0xFFFFFFFFu); }, 8, 12, 12, "BoxMat", false},
        Damage{"length_too_long", TooLongVertexChunk, 8, 0, 0, "", true},
        Damage{"lengths_too_long_everywhere", HugeLengthsAllTheWayDown, 8, 12, 12, "BoxMat", false},
        Damage{"face_length_too_short", TooShortFaceChunk, 8, 12, 12, "", false},
        Damage{"vertex_length_too_short", TooShortVertexChunk, 8, 0, 0, "", true},
        Damage{"faces_before_vertices", FacesBeforeVertices, 8, 12, 0, "BoxMat", false},
        Damage{"shrinking_vertex_list", ShrinkingVertexList, 4, 12, 2, "BoxMat", false},
        Damage{"indices_past_vertices", IndicesPastTheVertices, 8, 5, 2, "", true},
        Damage{"texcoords_past_vertices", TooManyTexCoords, 8, 12, 12, "BoxMat", true},
        Damage{"editor_first", EditorFirst, 0, 0, 0, "", true},
        Damage{"unknown_chunks_between", UnknownChunksBetween, 8, 12, 12, "BoxMat", false},
        Damage{"no_smoothing", WithoutSmoothing, 8, 12, 12, "BoxMat", false}),
    [](const ::testing::TestParamInfo<Damage>& i) { return std::string(i.param.what); });

TEST(ChunkReader, FlatWithoutSmoothingAndSmoothedFacesStayAligned) {
  MeshKit kit;
  kit.Load(WithoutSmoothing());
  for (int j = 0; j < 12; ++j) EXPECT_EQ(kit.mesh->m_pFaces[j].m_uSmoothing, 0u);
  // Invalid faces keep their places, so smoothing words stay with theirs.
  kit.Load(IndicesPastTheVertices());
  for (int j = 0; j < 5; ++j) EXPECT_EQ(kit.mesh->m_pFaces[j].m_uSmoothing, 1u);
  EXPECT_TRUE(kit.mesh->m_pFaces[0].m_bValid);
  EXPECT_FALSE(kit.mesh->m_pFaces[1].m_bValid);
  EXPECT_FALSE(kit.mesh->m_pFaces[4].m_bValid);
  // Mapping pairs only for the vertices that exist, none before them.
  kit.Load(TooManyTexCoords());
  EXPECT_EQ(kit.mesh->m_pVertices[7].m_vTexCoord.y, 0.5f);
}

// Offsets in the box file, for the expected counts of its truncations.
struct BoxLayout {
  size_t vertexData, faceData, size;
};

BoxLayout Layout() {
  const Bytes file = BoxFile();
  // main 6, editor 6, named object 6 + "Box01\0", mesh 6, vertex header 6, count 2.
  const size_t vertexData = 6 + 6 + 6 + 6 + 6 + 6 + 2;
  const size_t faceData = vertexData + 8 * 12 + 6 + 2;
  return {vertexData, faceData, file.size()};
}

TEST(ChunkReader, ATruncatedBoxKeepsItsWholeRecordsAtEveryCut) {
  const Bytes file = BoxFile();
  const BoxLayout at = Layout();
  const Mesh box = BoxMesh();
  ASSERT_EQ(file[at.vertexData - 2], 8);
  ASSERT_EQ(file[at.faceData - 2], 12);
  MeshKit kit;
  for (size_t cut = 0; cut < file.size(); ++cut) {
    SCOPED_TRACE(cut);
    const Bytes part(file.begin(), file.begin() + cut);
    ASSERT_TRUE(kit.Load(part));
    const int v = cut < at.vertexData ? 0 : std::min<int>(8, int((cut - at.vertexData) / 12));
    const int f = cut < at.faceData ? 0 : std::min<int>(12, int((cut - at.faceData) / 8));
    ASSERT_EQ(kit.mesh->m_iNumVertices, v);
    ASSERT_EQ(kit.mesh->m_iNumFaces, f);
    for (int i = 0; i < v; ++i) ASSERT_EQ(kit.mesh->m_pVertices[i].m_vPosition.z, box.vertices[i][2]);
    // The axes come last: never whole in a cut file.
    ASSERT_TRUE(IdentityMatrix(kit.mesh));
    ASSERT_EQ(DrawnFaces(kit.mesh), f);
  }
}

// Files of other classes are read call by call; both ways must agree and
// stay inside the data.
TEST(ChunkReader, ReadsCallByCallFromOtherFileClassesAlike) {
  const Bytes file = BoxFile();
  MeshKit direct, calls;
  for (size_t cut : {file.size(), file.size() - 1, Layout().faceData + 30, Layout().vertexData + 40}) {
    SCOPED_TRACE(cut);
    const Bytes part(file.begin(), file.begin() + cut);
    direct.Load(part);
    calls.Load({});  // takes the object name, reads nothing
    GuardedFile* guarded = new GuardedFile(part.data(), static_cast<int>(part.size()));
    calls.mesh->ReleaseArrays();
    delete calls.mesh->m_pFile;
    calls.mesh->m_pFile = guarded;
    calls.mesh->ReadMesh3ds();
    EXPECT_EQ(guarded->readsOutside, 0);
    ASSERT_EQ(calls.mesh->m_iNumVertices, direct.mesh->m_iNumVertices);
    ASSERT_EQ(calls.mesh->m_iNumFaces, direct.mesh->m_iNumFaces);
    for (int i = 0; i < direct.mesh->m_iNumVertices; ++i) {
      const MeshVertex& a = direct.mesh->m_pVertices[i];
      const MeshVertex& b = calls.mesh->m_pVertices[i];
      EXPECT_EQ(a.m_vPosition.x, b.m_vPosition.x);
      EXPECT_EQ(a.m_vPosition.y, b.m_vPosition.y);
      EXPECT_EQ(a.m_vTexCoord.y, b.m_vTexCoord.y);
    }
    for (int j = 0; j < direct.mesh->m_iNumFaces; ++j) {
      EXPECT_EQ(direct.mesh->m_pFaces[j].m_c, calls.mesh->m_pFaces[j].m_c);
      EXPECT_EQ(direct.mesh->m_pFaces[j].m_uSmoothing, calls.mesh->m_pFaces[j].m_uSmoothing);
    }
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        EXPECT_EQ(direct.mesh->m_fLocalMatrix[r][c], calls.mesh->m_fLocalMatrix[r][c]);
  }
}

}  // namespace
