// The clear-screen object: the clear, the grab and the feedback quad.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kernel/Channel.h"
#include "kernel/Kernel.h"
#include "objects/oCLS/plug_oCLS.h"
#include "tests/objects/kit/ObjectTestKit.h"
#include "tests/support/RecordingMeshBuffer.h"
#include "tests/support/RecordingRenderer.h"

using namespace objtest;

namespace {

// Each test gets a fresh kernel, a recording renderer and one clear-screen object.
struct ClearFixture : ::testing::Test {
  ObjectKernel k;
  RecordingRenderer r;
  plug_oCLS* cls = k.Make<plug_oCLS>("oCLS");

  // Calls of one pass and subpass, after the first render made the texture
  // and the quad.
  std::vector<std::string> RenderIn(int pass, int subpass, float t = 0.0f, int flags = 0x50) {
    // The start and local times are both t. The default flags 0x50 only need to come back
    // unchanged.
    RenderContext ctx = Context(&r, pass, subpass, t, t, flags);
    // Emptying the record first leaves only this render's calls in the result.
    r.Clear();
    cls->Render(&ctx);
    // The object may draw with more flags, but the caller's context must keep its own (see the
    // draw flags below).
    EXPECT_EQ(ctx.m_iRenderFlags, flags);
    return r.calls;
  }
};

TEST_F(ClearFixture, WithoutFeedbackItOnlyClearsInPassOneSubpassZero) {
  // The child is there to show that children never render.
  k.Add("oREC", "child", cls);
  // The first render creates the texture and the quad before the clear. The default colour is
  // black.
  EXPECT_EQ(RenderIn(1, 0), (std::vector<std::string>{"CreateTexture()", "CreateMeshBuffer()",
                                                       "ClearScreen(0,0,0)"}));
  // Over passes 1 to 3 and subpasses 0 and 1, only pass 1, subpass 0 clears, and nothing is
  // created twice.
  for (int pass = 1; pass <= 3; ++pass)
    for (int sub = 0; sub <= 1; ++sub) {
      const std::vector<std::string> calls = RenderIn(pass, sub);
      if (pass == 1 && sub == 0)
        EXPECT_EQ(calls, std::vector<std::string>{"ClearScreen(0,0,0)"});
      else
        EXPECT_TRUE(calls.empty()) << pass << "," << sub;
    }
  EXPECT_TRUE(RenderLog().empty());  // children never render
}

TEST_F(ClearFixture, TheClearColourFollowsItsChannelsInPercent) {
  // The channels are percentages: 100 gives 1 and 50 gives 0.5.
  SetConstant(cls, plug_oCLS::kClearRed, 100.0f);
  SetConstant(cls, plug_oCLS::kClearGreen, 50.0f);
  EXPECT_EQ(RenderIn(1, 0).back(), "ClearScreen(1,0.5,0)");
  // The expected blue is read from the channel at 1.5 and divided by 100, so the test need not
  // know the curve's shape.
  SetKeys(cls, plug_oCLS::kClearBlue,
          {Key{0.0f, 10.0f}, Key{2.0f, 80.0f, 1, 0.0f, -0.5f, 0.5f}, Key{3.0f, 20.0f}});
  const float blue = cls->m_pChannels[plug_oCLS::kClearBlue]->GetValue(1.5f);
  char want[64];
  std::snprintf(want, sizeof want, "ClearScreen(1,0.5,%g)", static_cast<double>(blue / 100.0f));
  EXPECT_EQ(RenderIn(1, 0, 1.5f).back(), want);
}

TEST_F(ClearFixture, FeedbackGrabsClearsAndDrawsTheQuadInItsBlendSubpass) {
  // Feedback 50 turns the grab and the quad on. Opacity 90 becomes the 0.9 alpha in SetColor.
  SetConstant(cls, plug_oCLS::kFeedback, 50.0f);
  SetConstant(cls, ChPositionZ, -1.0f);
  SetConstant(cls, ChOpacity, 90.0f);
  // Only this first render creates the texture and the quad, so its calls are left out of the
  // comparisons.
  RenderIn(1, 0);  // makes the texture and the quad
  // The quad draw: node transform, white with the opacity as alpha, unit 0 bound, units 1 to 3
  // cleared, light 0 off, the draw, then unit 0 released.
  const std::vector<std::string> quad = {
      "Translate(0,0,-1)", "Rotate(0,0,0,1)", "Scale(1,1,1)", "SetColor(1,1,1,0.9,0)",
      "SetTextureStage(0,flags=0)", "ClearTextureStage(1)", "ClearTextureStage(2)",
      "ClearTextureStage(3)", "DisableLight(0)", "DrawMeshBuffer(1,0)", "ClearTextureStage(0)"};
  // The grab comes before the clear, so the quad shows the frame before.
  std::vector<std::string> first = {"GrabScreenToTexture(256,256)", "ClearScreen(0,0,0)"};
  first.insert(first.end(), quad.begin(), quad.end());
  // The flags of the context handed in stay as they were (checked by RenderIn).
  EXPECT_EQ(RenderIn(1, 0, 0.0f, 0x50 | 0x100), first);
  // Each render's calls start from an empty record, so this one draw belongs to subpass 0.
  ASSERT_EQ(r.draws.size(), 1u);
  // Drawn without depth writes or depth test, on a copy of the context.
  EXPECT_EQ(r.draws[0].ctx.m_iRenderFlags, 0x50 | 0x100 | 0x200);
  // Stage 0 binds the grabbed texture by its id, with no texture object and value 255.
  EXPECT_EQ(r.draws[0].stages[0].m_iValue, 255);
  EXPECT_EQ(r.draws[0].stages[0].m_uTextureId, cls->m_pGrabTexture);
  EXPECT_EQ(r.draws[0].stages[0].m_pTexture, nullptr);
  EXPECT_EQ(r.draws[0].mesh, cls->m_pQuadMesh);
  // Exactly one grab, into the object's own texture.
  EXPECT_EQ(r.grabs, std::vector<GLTexture*>{cls->m_pGrabTexture});

  std::vector<std::string> second = quad;
  // Subpass 1 has no grab and no clear, only the quad, and the draw's second argument becomes 1.
  second[9] = "DrawMeshBuffer(1,1)";
  EXPECT_EQ(RenderIn(1, 1), second);
  // Here the caller passed only 0x50, so both 0x100 and 0x200 come from the object.
  EXPECT_EQ(r.draws.at(0).ctx.m_iRenderFlags, 0x50 | 0x300);
  // With feedback on, passes other than 1 still do nothing.
  EXPECT_TRUE(RenderIn(2, 0).empty());
  EXPECT_TRUE(RenderIn(3, 1).empty());
}

TEST_F(ClearFixture, FeedbackIsASwitchAboveOne) {
  // At time 0 feedback is exactly 1 and there is no grab. At 0.1 it is 1.1, and the grab comes
  // first.
  SetKeys(cls, plug_oCLS::kFeedback, {Key{0.0f, 1.0f, 2}, Key{2.0f, 3.0f, 2}});
  EXPECT_EQ(RenderIn(1, 0, 0.0f).size(), 3u);  // the two creations and the clear
  EXPECT_EQ(RenderIn(1, 0, 0.1f).front(), "GrabScreenToTexture(256,256)");  // 1.1
}

TEST_F(ClearFixture, TextureAndQuadAreMadeOnceAndAfreshAfterASettingsUpdate) {
  // Frames alternate subpasses 0 and 1 in pass 1. Only the first frame creates anything.
  for (int frame = 0; frame < 3; ++frame) RenderIn(1, frame % 2);
  r.Clear();
  // A later pass does nothing, and a single mesh buffer was ever made.
  const RenderContext later = Context(&r, 2, 0);
  cls->Render(&later);
  EXPECT_TRUE(r.calls.empty());
  ASSERT_EQ(r.meshes.size(), 1u);
  GLTexture* before = cls->m_pGrabTexture;
  // A settings update drops the texture and the quad. The next render, here in pass 3, creates
  // both again, without clearing.
  EXPECT_TRUE(cls->UpdateSettings());
  EXPECT_EQ(cls->m_pGrabTexture, nullptr);
  EXPECT_EQ(cls->m_pQuadMesh, nullptr);
  const std::vector<std::string> calls = RenderIn(3, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"CreateTexture()", "CreateMeshBuffer()"}));
  EXPECT_NE(cls->m_pGrabTexture, before);
  EXPECT_EQ(r.meshes.size(), 2u);
}

TEST_F(ClearFixture, TheQuadSpansMinusOneToOneWithItsTextureCoordinates) {
  RenderIn(1, 0);
  const RecordingMeshBuffer& m = *static_cast<RecordingMeshBuffer*>(cls->m_pQuadMesh);
  // The quad is written in a single update: 4 vertices and 2 faces, sized to exactly what is
  // allocated.
  EXPECT_EQ(m.calls, (std::vector<std::string>{"BeginUpdate()", "AllocVertices(4)",
                                               "AllocFaces(2)", "SetNumVertices(4)",
                                               "SetNumFaces(2)", "EndUpdate()"}));
  // Corners go clockwise from the top left in the x-y plane, at z 0.
  const std::vector<std::array<float, 3>> vertices = {
      {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}};
  EXPECT_EQ(m.vertices, vertices);
  const int indices[2][3] = {{0, 1, 2}, {0, 2, 3}};
  // The two triangles share the diagonal 0 to 2. v is 1 at the top edge and 0 at the bottom.
  const float uv[2][3][2] = {{{0, 1}, {1, 1}, {1, 0}}, {{0, 1}, {1, 0}, {0, 0}}};
  for (int f = 0; f < 2; ++f)
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(m.faces[f].m_iVertex[c], indices[f][c]);
      // Of the 8 layers per corner, the first 4 carry the UV and white; the other 4 are zero.
      // Normals are zero throughout.
      for (int layer = 0; layer < 8; ++layer) {
        const CornerLayer& l = m.faces[f].m_Layers[c][layer];
        const float on = layer < 4 ? 1.0f : 0.0f;
        EXPECT_EQ(l.m_fUV[0], on * uv[f][c][0]);
        EXPECT_EQ(l.m_fUV[1], on * uv[f][c][1]);
        for (float colour : l.m_fColor) EXPECT_EQ(colour, on);
        for (float n : l.m_fNormal) EXPECT_EQ(n, 0.0f);
      }
    }
  // Both counters kept by the recording buffer stay zero.
  EXPECT_EQ(m.writesOutsideCount, 0);
  EXPECT_EQ(m.writesOutsideUpdate, 0);
}

TEST_F(ClearFixture, WithoutAMeshBufferItStillClearsAndDrawsNothing) {
  r.giveMeshBuffers = false;
  SetConstant(cls, plug_oCLS::kFeedback, 50.0f);
  const std::vector<std::string> calls = RenderIn(1, 0);
  // CreateTexture, CreateMeshBuffer and the grab come before the clear, so the clear is the fourth
  // call.
  EXPECT_EQ(IndexOf(calls, "ClearScreen(0,0,0)"), 3);
  EXPECT_TRUE(r.draws.empty());
  // Texture stages are still set up and released, but without a mesh nothing is drawn.
  EXPECT_EQ(calls.back(), "ClearTextureStage(0)");
}

TEST(ClearScreen, DescribesItself) {
  ObjectKernel k;
  BasePlugin* cls = k.Add("oCLS", "clear");
  EXPECT_STREQ(cls->Description(), "Clear screen with feedback");
  // Slot 49 has no channel. Slot 50, the clear colour, heads a group of 3 keys.
  EXPECT_EQ(cls->m_pChannels[49], nullptr);
  EXPECT_STREQ(cls->m_pChannels[50]->m_szName, "Clear color");
  EXPECT_EQ(cls->m_pChannels[50]->m_iKeysInGroup, 3);
}

}  // namespace
