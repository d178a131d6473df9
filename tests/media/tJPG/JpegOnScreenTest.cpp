// A JPEG texture drawn by the real renderer: the picture reaches the screen.
#include "kernel/BaseResource.h"
#include "kernel/Kernel.h"
#include "tests/support/KernelTeardown.h"
#include "kernel/TextureStage.h"
#include "media/tJPG/tJPG.h"
#include "tests/renderer/GLFixture.h"
#include "tests/support/jpeg/JpegWriter.h"

using namespace gltest;

namespace {

::testing::Environment* const g_window = ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

TEST(JpegOnScreen, QuadShowsTheImageRowsFromTheBottomUp) {
  // Four solid 8 x 8 blocks, so compression keeps their colours.
  const uint8_t colours[4][3] = {{200, 30, 40}, {20, 180, 60}, {10, 40, 220}, {240, 230, 20}};
  std::vector<uint8_t> pixels(16 * 16 * 3);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      for (int c = 0; c < 3; ++c) pixels[(y * 16 + x) * 3 + c] = colours[(y / 8) * 2 + x / 8][c];
  const std::vector<uint8_t> file = jpegw::WriteJpeg(pixels.data(), 16, 16, jpegw::Kind::Rgb);

  ScopedTestKernel kernel;
  kernel->m_pRenderer = Renderer();
  plug_TJPG texture;
  texture.m_pKernel = kernel.get();
  BaseResource resource("quads.jpg");
  resource.SetData(file.data(), static_cast<int>(file.size()));
  ASSERT_TRUE(texture.LoadTexture(&resource));
  ASSERT_TRUE(texture.UpdateSettings());

  rOGL& r = *Renderer();
  const TextureStage stage = {StageModulate, 255, &texture, nullptr};
  r.SetTextureStage(0, &stage);
  RenderContext ctx = Context(1, 0);
  BaseMeshBuffer* quad = FullQuad();
  r.BeginPass(&ctx);
  r.ClearScreen(0, 0, 0);
  r.SetColor(1, 1, 1, 1, 0);
  r.DrawMeshBuffer(&ctx, quad);
  r.EndPass(&ctx);
  const std::vector<uint32_t> window = ReadWindow();
  auto close = [](Rgb got, const uint8_t* want) {
    return std::abs(got.r - want[0]) <= 4 && std::abs(got.g - want[1]) <= 4 &&
           std::abs(got.b - want[2]) <= 4;
  };
  EXPECT_TRUE(close(At(window, 160, 120), colours[0]));
  EXPECT_TRUE(close(At(window, 480, 120), colours[1]));
  EXPECT_TRUE(close(At(window, 160, 360), colours[2]));
  EXPECT_TRUE(close(At(window, 480, 360), colours[3]));
  r.ClearTextureStage(0);
  delete quad;
  delete texture.m_uTextureId;
  kernel->m_pRenderer = nullptr;
  resource.Deinit();
}

}  // namespace
