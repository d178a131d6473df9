// The 2D plane: its quad, the billboard, the draw with the texture time,
// and taking its texture from a resource.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "kernel/BaseTexture.h"
#include "kernel/Channel.h"
#include "kernel/DebugLog.h"
#include "kernel/Kernel.h"
#include "objects/oPLA/plug_oPLA.h"
#include "tests/objects/kit/ObjectTestKit.h"
#include "tests/support/FakeMedia.h"
#include "tests/support/RecordingMeshBuffer.h"
#include "tests/support/RecordingRenderer.h"

using namespace objtest;

namespace {

using Vertices = std::vector<std::array<float, 3>>;

// Each test gets a fresh kernel, a recording renderer and one plane.
struct PlaneFixture : ::testing::Test {
  ObjectKernel k;
  RecordingRenderer r;
  plug_oPLA* plane = k.Make<plug_oPLA>("oPLA");

  // Renders only the plane: pass 1, subpass 0 and time 0 unless given.
  void Render(int pass = 1, int subpass = 0, float t = 0.0f) {
    const RenderContext ctx = Context(&r, pass, subpass, t);
    plane->Render(&ctx);
  }
  // The plane's mesh buffer seen as the recording kind. It is valid only after a render has made
  // it.
  const RecordingMeshBuffer& Mesh() const {
    return *static_cast<RecordingMeshBuffer*>(plane->m_pMeshBuffer);
  }
};

TEST_F(PlaneFixture, AFlatQuadOfHalfSizesWithTheTextureRectangle) {
  // Billboard off, so the quad lies flat in the node's own x-y plane.
  SetConstant(plane, plug_oPLA::kBillboarded, 0.0f);
  // Width and height are half sizes: width 2 and height 1 put the corners at x ±2 and y ±1.
  SetConstant(plane, plug_oPLA::kWidth, 2.0f);
  SetConstant(plane, plug_oPLA::kHeight, 1.0f);
  // The four edge values become the UV corners as they are. A right value of 2 is not limited to
  // 1.
  SetConstant(plane, plug_oPLA::kLeft, 0.125f);
  SetConstant(plane, plug_oPLA::kTop, 0.75f);  // top and bottom swapped: the image flips
  SetConstant(plane, plug_oPLA::kRight, 2.0f);
  SetConstant(plane, plug_oPLA::kBottom, 0.25f);
  Render();
  // The first update allocates 4 vertices and 2 faces with counts 0. The second sets the counts
  // and fills the quad.
  EXPECT_EQ(Mesh().calls, (std::vector<std::string>{
                              "BeginUpdate()", "AllocVertices(4)", "AllocFaces(2)",
                              "SetNumVertices(0)", "SetNumFaces(0)", "EndUpdate()",
                              "BeginUpdate()", "SetNumVertices(4)", "SetNumFaces(2)",
                              "EndUpdate()"}));
  EXPECT_EQ(Mesh().vertices, (Vertices{{-2, 1, 0}, {2, 1, 0}, {2, -1, 0}, {-2, -1, 0}}));
  const int indices[2][3] = {{0, 1, 2}, {0, 2, 3}};
  // The top left corner gets (left, top), the top right (right, top), and so on round the quad.
  const float uv[2][3][2] = {{{0.125f, 0.75f}, {2, 0.75f}, {2, 0.25f}},
                             {{0.125f, 0.75f}, {2, 0.25f}, {0.125f, 0.25f}}};
  for (int f = 0; f < 2; ++f)
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(Mesh().faces[f].m_iVertex[c], indices[f][c]);
      for (int layer = 0; layer < 4; ++layer) {
        const CornerLayer& l = Mesh().faces[f].m_Layers[c][layer];
        EXPECT_EQ(l.m_fUV[0], uv[f][c][0]);
        EXPECT_EQ(l.m_fUV[1], uv[f][c][1]);
        EXPECT_EQ(l.m_fColor[3], 1.0f);
      }
    }
  EXPECT_EQ(Mesh().writesOutsideCount + Mesh().writesOutsideUpdate, 0);
}

TEST_F(PlaneFixture, TheSizeFollowsItsCurveAtTheLocalTime) {
  SetConstant(plane, plug_oPLA::kBillboarded, 0.0f);
  // Width at 0.5 lies on the curve through 1, 4 and 2.
  SetKeys(plane, plug_oPLA::kWidth, {Key{0.0f, 1.0f}, Key{1.0f, 4.0f}, Key{2.0f, 2.0f}});
  // Height goes from -1 at 0 to 3 at 2. At 0.5 that is 0, so vertex 1 is (w, 0, 0). At 0.25 it is
  // -0.5.
  SetKeys(plane, plug_oPLA::kHeight, {Key{0.0f, -1.0f, 2}, Key{2.0f, 3.0f, 2}});  // mirrored at first
  Render(2, 1, 0.5f);
  const float w = plane->m_pChannels[plug_oPLA::kWidth]->GetValue(0.5f);
  // 2.5 would be halfway between 1 and 4 on a straight line.
  EXPECT_NE(w, 2.5f);  // the curve, not the straight line
  // Vertex 1 is the top right corner, at (width, height, 0).
  EXPECT_EQ(Mesh().vertices[1], (std::array<float, 3>{w, 0.0f, 0.0f}));
  Render(2, 1, 0.25f);
  EXPECT_FLOAT_EQ(Mesh().vertices[1][1], -0.5f);
}

TEST_F(PlaneFixture, ABillboardUsesTheViewRowsUnnormalised) {
  SetConstant(plane, plug_oPLA::kWidth, 2.0f);
  SetConstant(plane, plug_oPLA::kHeight, 0.5f);
  // A turn of 90 degrees about Y and a uniform scale of 3, column-major.
  const float s = 3.0f;
  // The scale of 3 stays in the rows, so the quad is three times larger: the row length is never
  // divided out.
  const float mv[16] = {0, 0, -s, 0, 0, s, 0, 0, s, 0, 0, 0, 1, 2, 3, 1};
  std::copy(mv, mv + 16, r.modelview);
  Render();
  // R = (m0, m4, m8) w = (0, 0, 6), U = (m1, m5, m9) h = (0, 1.5, 0).
  EXPECT_EQ(Mesh().vertices, (Vertices{{0, 1.5f, -6}, {0, 1.5f, 6}, {0, -1.5f, 6}, {0, -1.5f, -6}}));
  // The modelview is read two calls after the colour is set.
  EXPECT_EQ(IndexOf(r.calls, "GetModelviewMatrix()"), IndexOf(r.calls, "SetColor(1,1,1,1,0)") + 2);
}

TEST_F(PlaneFixture, OnlyTheValueOneTurnsItToTheViewer) {
  // The same quarter turn with no scale.
  const float mv[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
  std::copy(mv, mv + 16, r.modelview);
  // 0.99 leaves the quad flat: corner 0 stays at (-1, 1, 0) with the default half sizes of 1.
  SetConstant(plane, plug_oPLA::kBillboarded, 0.99f);
  Render();
  EXPECT_EQ(Mesh().vertices[0], (std::array<float, 3>{-1, 1, 0}));
  SetConstant(plane, plug_oPLA::kBillboarded, 7.0f);  // clamped to 1
  Render();
  EXPECT_EQ(Mesh().vertices[0], (std::array<float, 3>{0, 1, -1}));
}

TEST_F(PlaneFixture, DrawsInPassOneWithTheTextureTimeAndRendersItsChildrenEverywhere) {
  k.AddResource("clip.swf");
  SetText(plane, plug_oPLA::kTextureParameter, "clip.swf");
  ASSERT_TRUE(plane->UpdateSettings());
  auto* texture = static_cast<FakeTexture*>(plane->m_pTexture);
  // The texture time has its own curve, separate from the node's time.
  SetKeys(plane, plug_oPLA::kTextureTime, {Key{0.0f, 2.0f}, Key{4.0f, 3.0f}, Key{8.0f, 10.0f}});
  k.Add("oREC", "child", plane);
  const float t = 5.0f;
  // At t = 5 the draw and the texture update see this value, not 5.
  const float textureTime = plane->m_pChannels[plug_oPLA::kTextureTime]->GetValue(t);
  for (int pass = 1; pass <= 3; ++pass)
    for (int sub = 0; sub <= 1; ++sub) {
      r.Clear();
      Render(pass, sub, t);
      // Only pass 1 draws, in both subpasses.
      const bool draws = pass == 1;
      EXPECT_EQ(r.draws.size(), draws ? 1u : 0u);
      EXPECT_EQ(r.CallsStartingWith("SetTextureStage").size(), draws ? 1u : 0u);
      // The quad keeps its 2 faces in every pass, drawn or not.
      EXPECT_EQ(Mesh().numFaces, 2);
      if (!draws) continue;
      EXPECT_EQ(r.CallsStartingWith("SetTextureStage")[0], "SetTextureStage(0,flags=0)");
      // Stage 0 carries the texture object, with no id and value 255.
      EXPECT_EQ(r.draws[0].stages[0].m_pTexture, texture);
      EXPECT_EQ(r.draws[0].stages[0].m_uTextureId, nullptr);
      EXPECT_EQ(r.draws[0].stages[0].m_iValue, 255);
      // The draw's context takes the texture time as its local time but keeps the subpass.
      EXPECT_FLOAT_EQ(r.draws[0].ctx.m_fLocalTime, textureTime);
      EXPECT_EQ(r.draws[0].ctx.m_iSubPass, sub);
      // Unit 0 is released right after the draw, before the children.
      EXPECT_EQ(r.calls[IndexOf(r.calls, "PushMatrix()") - 1], "ClearTextureStage(0)");
    }
  // Two updates, matching the two drawing renders in pass 1.
  ASSERT_EQ(texture->updates.size(), 2u);
  EXPECT_FLOAT_EQ(texture->updates[0].m_fLocalTime, textureTime);
  // The child renders in all six pass and subpass pairs, at the node's time 5, not at the texture
  // time.
  ASSERT_EQ(RenderLog().size(), 6u);
  for (const RenderNote& n : RenderLog()) EXPECT_EQ(n.local, t);
}

TEST_F(PlaneFixture, WithoutAMeshBufferTheChildrenStillRender) {
  // Without a mesh buffer nothing is drawn, yet the child still renders.
  r.giveMeshBuffers = false;
  k.Add("oREC", "child", plane);
  Render();
  EXPECT_TRUE(r.draws.empty());
  EXPECT_EQ(RenderLog().size(), 1u);
}

TEST_F(PlaneFixture, ASettingsUpdateDropsTheMeshAndReplacesTheTexture) {
  k.AddResource("pic.jpg");
  SetText(plane, plug_oPLA::kTextureParameter, "pic.jpg");
  Render();
  // The log is emptied after the first render, so only the two settings updates are recorded.
  FakeMediaLog().clear();
  // The first update loads and updates the texture, and drops the mesh. The second deinits the old
  // texture before loading it again.
  ASSERT_TRUE(plane->UpdateSettings());
  EXPECT_EQ(plane->m_pMeshBuffer, nullptr);
  ASSERT_TRUE(plane->UpdateSettings());
  EXPECT_EQ(FakeMediaLog(), (std::vector<std::string>{"tJPG load pic.jpg", "tJPG update",
                                                      "tJPG deinit", "tJPG load pic.jpg",
                                                      "tJPG update"}));
  // The next render builds a second mesh buffer.
  Render();
  EXPECT_EQ(r.meshes.size(), 2u);
}

// The name goes into the texture parameter. The other fields hold the expected UpdateSettings
// result and whether a texture object is left.
struct TextureCase {
  const char* name;
  bool result;
  bool hasTexture;
};

class PlaneTexture : public ::testing::TestWithParam<TextureCase> {};

TEST_P(PlaneTexture, TakesOnlyATextureObjectForAResourceThatExists) {
  ObjectKernel k;
  RecordingRenderer r;
  k.AddResource("pic.jpg");
  k.AddResource("song.mp3");
  k.AddResource("shape.3ds");
  plug_oPLA* plane = k.Make<plug_oPLA>("oPLA");
  // Resources: pic.jpg, song.mp3 and shape.3ds. missing.jpg gets a texture object but fails.
  // PIC.JPG finds pic.jpg.
  SetText(plane, plug_oPLA::kTextureParameter, GetParam().name);
  FakeMediaLog().clear();
  EXPECT_EQ(plane->UpdateSettings(), GetParam().result);
  ASSERT_EQ(plane->m_pTexture != nullptr, GetParam().hasTexture);
  if (plane->m_pTexture && !GetParam().result) {
    EXPECT_EQ(plane->m_pTexture->GetTextureId(), kNoTexture);  // left unloaded
  }
  // The music object the kernel falls back to is never used as a texture.
  for (const std::string& line : FakeMediaLog()) EXPECT_EQ(line.find("mMP3 load"), std::string::npos);
  // Drawn either way: untextured when there is no texture object.
  const RenderContext ctx = Context(&r, 1, 0);
  // It draws in every case, with stage 0 holding the texture object or null.
  plane->Render(&ctx);
  ASSERT_EQ(r.draws.size(), 1u);
  EXPECT_EQ(r.draws[0].stages[0].m_pTexture, plane->m_pTexture);
  EXPECT_EQ(r.draws[0].stages[0].m_uTextureId, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Names, PlaneTexture,
    ::testing::Values(TextureCase{"", false, false}, TextureCase{"ab", false, false},
                      TextureCase{"shape.3ds", false, false},
                      TextureCase{"missing.jpg", false, true},
                      TextureCase{"song.mp3", false, false}, TextureCase{"PIC.JPG", true, true},
                      TextureCase{"pic.jpg", true, true}),
    [](const ::testing::TestParamInfo<TextureCase>& info) {
      // Test names turn dots into underscores, and the empty name becomes "empty".
      std::string n = info.param.name;
      std::replace(n.begin(), n.end(), '.', '_');
      return n.empty() ? std::string("empty") : n;
    });

TEST(Plane, ANanChannelGivesAQuadOfNansAndNoCrash) {
  ObjectKernel k;
  RecordingRenderer r;
  plug_oPLA* plane = k.Make<plug_oPLA>("oPLA");
  // Slots 48 to 55 and position X are all NaN. The render must still make its one draw.
  for (int slot = 48; slot <= 55; ++slot) SetConstant(plane, slot, NAN);
  SetConstant(plane, ChPositionX, NAN);
  const RenderContext ctx = Context(&r, 1, 0);
  plane->Render(&ctx);
  EXPECT_EQ(r.draws.size(), 1u);
}

// A function-local static, so the captureless log lambda can append to it.
std::vector<std::string>& Trace() {
  static std::vector<std::string> lines;
  return lines;
}

TEST(Plane, TracesItsCreationAndInitAndDescribesItself) {
  ObjectKernel k;
  Trace().clear();
  SetDebugLogSink([](const char* text) { Trace().push_back(text); });
  BasePlugin* plane = k.Add("oPLA", "Leaf");
  plane->Init();
  // The sink is reset before the checks.
  SetDebugLogSink(nullptr);
  EXPECT_NE(std::find(Trace().begin(), Trace().end(), "plug_oPLA 'Leaf' created.\n"), Trace().end());
  EXPECT_EQ(Trace().back(), "plug_oPLA Init.\n");
  EXPECT_STREQ(plane->Description(), "2D Plane");
  // Option label 1 of the billboard channel is "Yes". The left edge heads a group of 4 keys.
  EXPECT_STREQ(plane->m_pChannels[plug_oPLA::kBillboarded]->m_szOptionLabels[1], "Yes");
  EXPECT_EQ(plane->m_pChannels[plug_oPLA::kLeft]->m_iKeysInGroup, 4);
}

}  // namespace
