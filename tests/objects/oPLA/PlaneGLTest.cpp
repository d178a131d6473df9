// The plane through the real renderer: its texture modulated by the node
// colour, the texture time handed to the texture, and the billboard.
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "kernel/BaseTexture.h"
#include "kernel/Kernel.h"
#include "objects/oPLA/plug_oPLA.h"
#include "renderer/GLTexture.h"
#include "tests/objects/kit/ObjectTestKit.h"
#include "tests/renderer/GLFixture.h"

using gltest::At;
using gltest::Bytes;
using gltest::Near;

namespace {

::testing::Environment* const g_window =
    ::testing::AddGlobalTestEnvironment(new gltest::WindowEnvironment);

// A texture class of one colour: its settings update uploads a 2 x 2
// image through the kernel's renderer; it notes the last update's time.
float g_lastTextureTime = -1.0f;

class SolidTexture : public BaseTexture {
 public:
  ~SolidTexture() override { delete m_pGL; }
  bool Init() override { return true; }
  bool Deinit() override { return true; }
  bool UpdateSettings() override {
    m_pGL = m_pKernel->m_pRenderer->CreateTexture();
    const uint32_t pixels[4] = {0xFF00FFFFu, 0xFF00FFFFu, 0xFF00FFFFu, 0xFF00FFFFu};  // yellow
    m_pKernel->m_pRenderer->UploadTexture(m_pGL, pixels, 2, 2);
    m_uTextureId = m_pGL;
    return true;
  }
  ClassCode ClassId() override { return StringToId("tSOL"); }
  int Kind() override { return KindTexture; }
  BasePlugin* Create(const char*) override { return new (std::nothrow) SolidTexture(); }
  GLTexture* GetTextureId() override { return m_uTextureId; }
  bool LoadTexture(BaseResource*) override { return true; }
  bool Update(const RenderContext* ctx) override {
    g_lastTextureTime = ctx->m_fLocalTime;
    return true;
  }
  GLTexture* m_pGL = nullptr;
};

std::vector<uint32_t> Draw(BasePlugin* node) {
  rOGL& r = *gltest::Renderer();
  const RenderContext ctx = gltest::Context(1, 0);
  r.BeginPass(&ctx);
  r.ClearScreen(0.0f, 0.0f, 0.0f);
  node->Render(&ctx);
  r.EndPass(&ctx);
  return gltest::ReadWindow();
}

TEST(PlaneGL, ShowsItsTextureUnderTheNodeColourAtItsPlace) {
  objtest::ObjectKernel k;
  k->m_pRenderer = gltest::Renderer();
  k->RegisterPluginClass(new SolidTexture());
  k.AddResource("box.sol");
  plug_oPLA* plane = k.Make<plug_oPLA>("oPLA");
  objtest::SetText(plane, plug_oPLA::kTextureParameter, "box.sol");
  ASSERT_TRUE(plane->UpdateSettings());
  objtest::SetConstant(plane, plug_oPLA::kBillboarded, 0.0f);
  objtest::SetConstant(plane, plug_oPLA::kTextureTime, 2.5f);
  objtest::SetConstant(plane, ChPositionX, -1.0f);  // left half of the window
  objtest::SetConstant(plane, ChPositionZ, -2.0f);
  objtest::SetConstant(plane, ChColorG, 50.0f);
  const std::vector<uint32_t> px = Draw(plane);
  // 120 pixels per unit at depth 2: the plane spans x 80 to 320.
  EXPECT_TRUE(Near(At(px, 200, 240), Bytes(1.0f, 0.5f, 0.0f)));
  EXPECT_TRUE(Near(At(px, 200, 355), Bytes(1.0f, 0.5f, 0.0f)));
  EXPECT_TRUE(Near(At(px, 330, 240), Bytes(0, 0, 0)));
  EXPECT_TRUE(Near(At(px, 70, 240), Bytes(0, 0, 0)));
  EXPECT_FLOAT_EQ(g_lastTextureTime, 2.5f);
}

TEST(PlaneGL, ABillboardFacesTheViewerWhereAFlatPlaneIsEdgeOn) {
  for (float billboard : {0.0f, 1.0f}) {
    objtest::ObjectKernel k;
    BasePlugin* turn = k.Add("base", "turned");
    objtest::SetConstant(turn, ChPositionZ, -3.0f);
    objtest::SetConstant(turn, ChAxisZ, 0.0f);
    objtest::SetConstant(turn, ChAxisY, 1.0f);
    objtest::SetConstant(turn, ChAngle, 90.0f);
    plug_oPLA* plane = k.Make<plug_oPLA>("oPLA", turn);
    objtest::SetConstant(plane, plug_oPLA::kBillboarded, billboard);
    objtest::SetConstant(plane, ChColorB, 0.0f);
    const std::vector<uint32_t> px = Draw(turn);
    // Facing the viewer: a square of half size 1 at depth 3, 80 pixels each way.
    const gltest::Rgb want = billboard != 0.0f ? Bytes(1, 1, 0) : Bytes(0, 0, 0);
    EXPECT_TRUE(Near(At(px, 320 - 70, 240), want)) << billboard;
    EXPECT_TRUE(Near(At(px, 320 - 70, 240 + 70), want)) << billboard;
    EXPECT_TRUE(Near(At(px, 320 + 90, 240), Bytes(0, 0, 0))) << billboard;
  }
}

}  // namespace
