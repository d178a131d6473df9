// The 3DS mesh object over a recording renderer: parameters, the mesh it
// builds, its maps and texture stages, its render in each pass, failures.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kernel/BaseMeshBuffer.h"
#include "kernel/DebugLog.h"
#include "kernel/FaceRecord.h"
#include "tests/objects/o3DS/MeshKit.h"
#include "tests/support/FakeMedia.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/3ds/SampleMeshes.h"

using namespace writer3ds;

namespace {

// Keeps what it is given and writes each call into the renderer's log.
class RecordingMesh : public BaseMeshBuffer {
 public:
  // The log is the renderer's own calls vector, so mesh-buffer calls and renderer calls land in
  // one list in the order they happened.
  explicit RecordingMesh(std::vector<std::string>* log) : m_log(log) {}
  void AllocVertices(int n) override { Note("AllocVertices", n); }
  void AllocFaces(int n) override { Note("AllocFaces", n); }
  // Sizes the vector that SetVertex indexes with at(), so a vertex set before its count throws and
  // fails the test.
  void SetNumVertices(int n) override { Note("SetNumVertices", n); vertices.resize(n); }
  void SetNumFaces(int n) override { Note("SetNumFaces", n); faces.resize(n); }
  void SetVertex(int i, float x, float y, float z) override {
    Note("SetVertex", i);
    vertices.at(i) = {x, y, z};
  }
  void SetFace(int i, const FaceRecord* f) override {
    Note("SetFace", i);
    faces.at(i) = *f;
  }
  void BeginUpdate() override { m_log->push_back("BeginUpdate()"); }
  void EndUpdate() override { m_log->push_back("EndUpdate()"); }

  std::vector<Vec3> vertices;
  std::vector<FaceRecord> faces;

 private:
  void Note(const char* what, int n) { m_log->push_back(std::string(what) + "(" + std::to_string(n) + ")"); }
  std::vector<std::string>* m_log;
};

// Hands out a RecordingMesh on each request unless giveMeshes is false, when it returns null; last
// points to the newest buffer so tests can inspect what the object wrote into it.
class MeshRenderer : public RecordingRenderer {
 public:
  BaseMeshBuffer* CreateMeshBuffer() override {
    calls.push_back("CreateMeshBuffer()");
    if (!giveMeshes) return nullptr;
    last = new RecordingMesh(&calls);
    return last;
  }
  bool giveMeshes = true;
  RecordingMesh* last = nullptr;
};

// The list is a function-local static so that KeepTrace, a plain function with no captures that
// can serve as a log sink, can reach it; the fixture clears it for each test.
std::vector<std::string>& Traces() {
  static std::vector<std::string> traces;
  return traces;
}
void KeepTrace(const char* text) { Traces().push_back(text); }

// Members are built in the order platform, renderer, kit and destroyed in reverse, so the kernel
// is discarded while the renderer it points at still exists.
class Object : public ::testing::Test {
 protected:
  Object() {
    kit.kernel->m_pRenderer = &renderer;
    // Fake plugins for two texture kinds and one music kind let map resources be resolved to a
    // class, and they record their calls in FakeMediaLog.
    kit.kernel->RegisterPluginClass(new FakeTexture("tJPG"));
    kit.kernel->RegisterPluginClass(new FakeTexture("tGIF"));
    kit.kernel->RegisterPluginClass(new FakeMusic("mMP3"));
    FakeMediaLog().clear();
    Traces().clear();
  }
  // Clears the sink so that later tests do not keep writing into Traces.
  ~Object() override { SetDebugLogSink(nullptr); }

  RenderContext Context(int pass, int subpass) {
    RenderContext ctx = {};
    ctx.m_pRenderer = &renderer;
    ctx.m_iRenderFlags = 80;
    ctx.m_iPass = pass;
    ctx.m_iSubPass = subpass;
    return ctx;
  }

  FakePlatform platform;
  MeshRenderer renderer;
  MeshKit kit;
};

// The registered prototype carries six parameters, at slots 48 to 53, and every other slot is
// null, as the count of non-null slots at the end checks.
TEST_F(Object, IsRegisteredWithItsSixParameters) {
  BasePlugin* prototype = static_cast<BasePlugin*>(kit.kernel->m_pClassPlugins->FindByName("o3DS"));
  ASSERT_NE(prototype, nullptr);
  EXPECT_STREQ(prototype->m_szName, "dummy");
  o3DS* m = kit.mesh;
  EXPECT_EQ(m->ClassId(), StringToId("o3DS"));
  EXPECT_EQ(m->Kind(), KindObject);
  EXPECT_STREQ(m->Description(), "3DS Mesh Object");
  EXPECT_STREQ(m->m_szName, "mesh");
  EXPECT_TRUE(m->Load(kit.kernel, nullptr));
  EXPECT_TRUE(m->Save(kit.kernel, nullptr));
  struct Slot { int index; const char* name; int type; };
  const Slot slots[] = {{48, "Imported 3DS file", ParamResourceName},
                        {49, "Imported 3DS object name", ParamText},
                        {50, "Diffusemap", ParamResourceName},
                        {51, "Reflectionmap", ParamResourceName},
                        {52, "Opacitymap", ParamResourceName},
                        {53, "Bumpmap", ParamResourceName}};
  // The prototype is as the constructor left it.
  for (const Slot& s : slots) {
    const BaseParameter* p = prototype->m_pParameters[s.index];
    ASSERT_NE(p, nullptr) << s.index;
    EXPECT_STREQ(p->m_szName, s.name);
    EXPECT_EQ(p->m_iType, s.type);
    EXPECT_STREQ(p->Text(), "");
  }
  int made = 0;
  for (const BaseParameter* p : prototype->m_pParameters) made += p ? 1 : 0;
  EXPECT_EQ(made, 6);
}

// Takes the calls from the first BeginUpdate through EndUpdate and expects both allocations, then
// both counts, then all 8 vertices, then all 12 faces.
TEST_F(Object, BuildsAllVerticesBeforeTheFirstFace) {
  ASSERT_TRUE(kit.Load(BoxFile()));
  std::vector<std::string> build;
  bool in = false;
  for (const std::string& c : renderer.calls) {
    if (c == "BeginUpdate()") in = true;
    if (in) build.push_back(c);
    if (c == "EndUpdate()") break;
  }
  std::vector<std::string> want = {"BeginUpdate()", "AllocVertices(8)", "AllocFaces(12)",
                                   "SetNumVertices(8)", "SetNumFaces(12)"};
  for (int i = 0; i < 8; ++i) want.push_back("SetVertex(" + std::to_string(i) + ")");
  for (int j = 0; j < 12; ++j) want.push_back("SetFace(" + std::to_string(j) + ")");
  want.push_back("EndUpdate()");
  EXPECT_EQ(build, want);
}

// In each face corner, layers 0 to 3 hold white, the texture coordinates with v flipped (a stored
// v of 0.25 becomes 0.75) and the corner normal as read from the file; layers 4 to 7 are all zero.
TEST_F(Object, FacesCarryWhiteCornersTexCoordsAndUntransformedNormals) {
  ASSERT_TRUE(kit.Load(BoxFile()));
  RecordingMesh* mesh = renderer.last;
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->faces.size(), 12u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(mesh->vertices[i], BoxLocalCorner(i)) << i;
  const Mesh box = BoxMesh();
  for (int j = 0; j < 12; ++j) {
    const FaceRecord& f = mesh->faces[j];
    const MeshFace& read = kit.mesh->m_pFaces[j];
    for (int c = 0; c < 3; ++c) {
      const int v = box.faces[j][c];
      EXPECT_EQ(f.m_iVertex[c], v);
      for (int layer = 0; layer < 8; ++layer) {
        const CornerLayer& l = f.m_Layers[c][layer];
        const float on = layer < 4 ? 1.0f : 0.0f;
        for (float k : l.m_fColor) EXPECT_EQ(k, on);
        EXPECT_EQ(l.m_fUV[0], on * box.uv[v][0]);
        EXPECT_EQ(l.m_fUV[1], on * (1.0f - box.uv[v][1]));
        EXPECT_EQ(l.m_fNormal[0], on * read.m_vCorner[c].x);
        EXPECT_EQ(l.m_fNormal[1], on * read.m_vCorner[c].y);
        EXPECT_EQ(l.m_fNormal[2], on * read.m_vCorner[c].z);
      }
    }
  }
  // The box's first face is flat, in file space: local +z, normal -z.
  EXPECT_EQ(mesh->faces[0].m_Layers[0][0].m_fNormal[2], -1.0f);
}

// Without axes the file's positions pass through unchanged; with an identity rotation and origin
// (10,0,0), the inverse moves (11,2,3) to (1,2,3) and (10,0,0) to the origin. Load's result is not
// checked here.
TEST_F(Object, AxesMoveTheVerticesAndWithoutThemTheyStay) {
  Mesh m;
  m.name = "Box01";
  m.vertices = {{10, 0, 0}, {11, 2, 3}, {10, 1, 0}};
  m.faces = {{0, 1, 2}};
  kit.Load(MeshFile({m}));
  ASSERT_NE(renderer.last, nullptr);
  EXPECT_EQ(renderer.last->vertices[1], (Vec3{11, 2, 3}));
  m.axes = Axes{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {10, 0, 0}}};
  kit.Load(MeshFile({m}));
  EXPECT_EQ(renderer.last->vertices[0], (Vec3{0, 0, 0}));
  EXPECT_EQ(renderer.last->vertices[1], (Vec3{1, 2, 3}));
}

// A map parameter and what becomes of it.
struct MapCase {
  const char* text;
  bool textured;
};

class Maps : public Object, public ::testing::WithParamInterface<MapCase> {};

// The resources ab, x.mp3 and a single space all exist but bind nothing; only x.jpg binds, and the
// upper-case X.JPG binds to it as well.
TEST_P(Maps, OnlyTexturesOfFoundResourcesBind) {
  kit.SetResource("x.jpg", {1, 2, 3});
  kit.SetResource("ab", {1});
  kit.SetResource("x.mp3", {1});
  kit.SetResource(" ", {1});
  kit.SetText(ParamDiffuseMap, GetParam().text);
  ASSERT_TRUE(kit.Load(BoxFile()));
  BaseTexture* t = kit.mesh->m_Stages[0].m_pTexture;
  EXPECT_EQ(t != nullptr, GetParam().textured);
  if (t) {
    EXPECT_EQ(t->Kind(), KindTexture);
    // Loaded and updated, never initialised.
    EXPECT_EQ(FakeMediaLog(), (std::vector<std::string>{"tJPG load x.jpg", "tJPG update"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Maps,
                         ::testing::Values(MapCase{"", false}, MapCase{" ", false},
                                           MapCase{"ab", false}, MapCase{"missing.jpg", false},
                                           MapCase{"x.jpg", true}, MapCase{"X.JPG", true},
                                           MapCase{"x.mp3", false}));

// The log shows the textures loaded as diffuse, reflection, bump, opacity, while the stages hold
// them as 0 diffuse, 1 reflection, 2 bump, 3 opacity, as the class ids checked below confirm.
TEST_F(Object, MapsLoadInTheirOrderOntoTheirStages) {
  for (const char* name : {"d.jpg", "r.gif", "o.jpg", "b.gif"}) kit.SetResource(name, {1});
  kit.SetText(ParamDiffuseMap, "d.jpg");
  kit.SetText(ParamReflectionMap, "r.gif");
  kit.SetText(ParamOpacityMap, "o.jpg");
  kit.SetText(ParamBumpMap, "b.gif");
  ASSERT_TRUE(kit.Load(BoxFile()));
  EXPECT_EQ(FakeMediaLog(), (std::vector<std::string>{"tJPG load d.jpg", "tJPG update",
                                                      "tGIF load r.gif", "tGIF update",
                                                      "tGIF load b.gif", "tGIF update",
                                                      "tJPG load o.jpg", "tJPG update"}));
  const int flags[4] = {0x001, 0x102, 0x008, 0x008};
  const char* ids[4] = {"tJPG", "tGIF", "tGIF", "tJPG"};
  for (int s = 0; s < 4; ++s) {
    const TextureStage& st = kit.mesh->m_Stages[s];
    EXPECT_EQ(st.m_iFlags, flags[s]);
    EXPECT_EQ(st.m_iValue, 255);
    EXPECT_EQ(st.m_uTextureId, nullptr);
    ASSERT_NE(st.m_pTexture, nullptr);
    EXPECT_EQ(st.m_pTexture->ClassId(), StringToId(ids[s]));
  }
  // The next update lets the earlier textures go and makes new ones.
  FakeMediaLog().clear();
  ASSERT_TRUE(kit.mesh->UpdateSettings());
  // A second update writes twelve log entries, and the first of them releases the diffuse texture.
  EXPECT_EQ(FakeMediaLog().size(), 12u);
  EXPECT_EQ(FakeMediaLog()[0], "tJPG deinit");
}

// A plain child is attached so that rendering also has to pass through the child's transform.
TEST_F(Object, DrawsInPassOneOnlyWithItsFourStages) {
  ASSERT_TRUE(kit.Load(BoxFile()));
  BasePlugin* child = kit.kernel->CreateObject("base", "child");
  kit.mesh->m_pChildren->AddUnnamed(child);
  for (int pass = 1; pass <= 3; ++pass) {
    for (int sub = 0; sub <= 1; ++sub) {
      renderer.Clear();
      RenderContext ctx = Context(pass, sub);
      kit.mesh->Render(&ctx);
      std::vector<std::string> stageCalls;
      for (const std::string& c : renderer.calls)
        if (c.find("TextureStage") != std::string::npos || c.find("DrawMeshBuffer") != std::string::npos)
          stageCalls.push_back(c);
      std::vector<std::string> want;
      // Only pass 1 draws, in either subpass: stages 0 to 3 are set in rising order and cleared in
      // falling order after the draw; 258 is the decimal form of 0x102.
      if (pass == 1)
        want = {"SetTextureStage(0,flags=1)", "SetTextureStage(1,flags=258)",
                "SetTextureStage(2,flags=8)", "SetTextureStage(3,flags=8)",
                "DrawMeshBuffer(1," + std::to_string(sub) + ")", "ClearTextureStage(3)",
                "ClearTextureStage(2)", "ClearTextureStage(1)", "ClearTextureStage(0)"};
      EXPECT_EQ(stageCalls, want) << pass << "," << sub;
      // Its own transform first, then the child's between a push and a pop.
      EXPECT_EQ(renderer.calls.front().rfind("Translate(", 0), 0u);
      EXPECT_EQ(renderer.CallsStartingWith("PushMatrix").size(), 1u);
      EXPECT_EQ(renderer.CallsStartingWith("Translate").size(), 2u);
    }
  }
}

// A missing 3DS resource makes the update fail and clears the mesh, yet the textures from the
// earlier update stay in place.
TEST_F(Object, WithoutItsResourceItFailsAndKeepsItsStages) {
  kit.SetResource("d.jpg", {1});
  kit.SetText(ParamDiffuseMap, "d.jpg");
  ASSERT_TRUE(kit.Load(BoxFile()));
  BaseTexture* before = kit.mesh->m_Stages[0].m_pTexture;
  ASSERT_NE(before, nullptr);
  kit.SetText(Param3dsFile, "nothing.3ds");
  SetDebugLogSink(&KeepTrace);
  EXPECT_FALSE(kit.mesh->UpdateSettings());
  EXPECT_EQ(kit.mesh->m_pMeshBuffer, nullptr);
  EXPECT_EQ(kit.mesh->m_iNumVertices, 0);
  EXPECT_EQ(kit.mesh->m_Stages[0].m_pTexture, before);
  renderer.Clear();
  Traces().clear();
  RenderContext ctx = Context(1, 0);
  // Each of the two renders traces the missing buffer and draws nothing, but still applies its
  // transform, which gives two Translate calls.
  kit.mesh->Render(&ctx);
  kit.mesh->Render(&ctx);
  EXPECT_EQ(Traces(), (std::vector<std::string>{"o3DS: m_pMeshBuffer == NULL\n",
                                                "o3DS: m_pMeshBuffer == NULL\n"}));
  EXPECT_TRUE(renderer.CallsStartingWith("DrawMeshBuffer").empty());
  EXPECT_EQ(renderer.CallsStartingWith("Translate").size(), 2u);
}

// When the renderer gives no mesh buffer, the update still succeeds, keeps the face count it read
// and loads the maps.
TEST_F(Object, WithoutAMeshBufferItStillLoadsItsMaps) {
  renderer.giveMeshes = false;
  kit.SetResource("d.jpg", {1});
  kit.SetText(ParamDiffuseMap, "d.jpg");
  EXPECT_TRUE(kit.Load(BoxFile()));
  EXPECT_EQ(kit.mesh->m_pMeshBuffer, nullptr);
  EXPECT_EQ(kit.mesh->m_iNumFaces, 12);
  EXPECT_NE(kit.mesh->m_Stages[0].m_pTexture, nullptr);
  // No renderer at all: the same, without a crash.
  kit.kernel->m_pRenderer = nullptr;
  EXPECT_TRUE(kit.mesh->UpdateSettings());
  EXPECT_EQ(kit.mesh->m_pMeshBuffer, nullptr);
}

TEST_F(Object, TracesItsSteps) {
  SetDebugLogSink(&KeepTrace);
  // The new object is made through an existing instance, and its creation and Init are traced in
  // that order.
  o3DS* other = static_cast<o3DS*>(kit.mesh->Create("other"));
  EXPECT_EQ(Traces().at(0), "plug_o3DS 'other' created.\n");
  EXPECT_TRUE(other->Init());
  EXPECT_EQ(Traces().at(1), "plug_o3DS Init.\n");
  kit.kernel->m_pRootNode->m_pChildren->AddUnnamed(other);  // freed with the tree
  Traces().clear();
  kit.Load(BoxFile());
  const std::vector<std::string>& t = Traces();
  auto has = [&t](const std::string& s) {
    for (const std::string& line : t)
      if (line == s) return true;
    return false;
  };
  // The update traces its own name first and then the file and object names; the other lines are
  // looked up anywhere in the trace, since only their presence is checked.
  EXPECT_EQ(t.at(0), "o3DS::UpdateSettings()\n");
  EXPECT_EQ(t.at(1), "\t'mesh.3ds' / 'Box01'\n");
  EXPECT_TRUE(has("Object vertices: 8\n"));
  EXPECT_TRUE(has("  min [9.000000, 19.000000, 29.000000]\n"));
  EXPECT_TRUE(has("  cen [10.000000, 20.000000, 30.000000]\n"));
  EXPECT_TRUE(has("Object faces: 12\n"));
  EXPECT_TRUE(has("assigning material 'BoxMat' to object\n"));
  EXPECT_TRUE(has("Object texcoords: 8\n"));
  EXPECT_TRUE(has("InvertedTransformationMatrix:\n"));
  EXPECT_TRUE(has(">>> Pivot point [0.000000, 0.000000, 0.000000]\n"));
}

}  // namespace
