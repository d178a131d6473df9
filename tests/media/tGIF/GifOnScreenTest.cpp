// A GIF texture drawn by the real renderer: the picture reaches the screen.
#include "kernel/BaseResource.h"
#include "kernel/Kernel.h"
#include "tests/support/KernelTeardown.h"
#include "media/tGIF/tGIF.h"
#include "tests/renderer/GLFixture.h"
#include "tests/support/gif/GifWriter.h"

using namespace gltest;

namespace {

::testing::Environment* const g_window = ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

TEST(GifOnScreen, QuadShowsTheImageRowsFromTheBottomUp) {
  ScopedTestKernel kernel;
  kernel->m_pRenderer = Renderer();
  tGIF texture;
  texture.m_pKernel = kernel.get();
  const std::vector<gif::Rgb> palette = {{200, 30, 40}, {20, 180, 60}, {10, 40, 220}, {240, 230, 20}};
  // Four blocks of 8 x 8: the window shows the middle of the quad, where
  // filtering takes its texels from one block.
  gif::Image image{16, 16, std::vector<uint8_t>(256)};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) image.indices[y * 16 + x] = static_cast<uint8_t>((y / 8) * 2 + x / 8);
  const std::vector<uint8_t> file = gif::WriteGif(image, palette);
  BaseResource resource("quads.gif");
  resource.SetData(file.data(), static_cast<int>(file.size()));
  ASSERT_TRUE(texture.LoadTexture(&resource));
  ASSERT_TRUE(texture.UpdateSettings());

  const std::vector<uint32_t> window = DrawTexturedWindow(&texture);
  EXPECT_TRUE(Near(At(window, 160, 120), {200, 30, 40}));
  EXPECT_TRUE(Near(At(window, 480, 120), {20, 180, 60}));
  EXPECT_TRUE(Near(At(window, 160, 360), {10, 40, 220}));
  EXPECT_TRUE(Near(At(window, 480, 360), {240, 230, 20}));
  delete texture.m_uTextureId;
  kernel->m_pRenderer = nullptr;
  resource.Deinit();
}

// An image of no pixels reaches the real renderer safely: the texture
// defines nothing and the quad shows its own colour.
TEST(GifOnScreen, EmptyImageUploadsSafelyAndTheQuadShowsItsColour) {
  ScopedTestKernel kernel;
  kernel->m_pRenderer = Renderer();
  tGIF texture;
  texture.m_pKernel = kernel.get();
  for (const auto& size : {std::pair<int, int>{0, 4}, {4, 0}}) {
    gif::GifBuilder b;
    b.Header(1, 1, {{200, 30, 40}, {20, 180, 60}})
        .ImageBlock(0, 0, size.first, size.second, {}, false, {2, 0x02, 0x84, 0x0B, 0x00})
        .Trailer();
    const std::vector<uint8_t> file = b.Bytes();
    BaseResource resource("empty.gif");
    resource.SetData(file.data(), static_cast<int>(file.size()));
    ASSERT_TRUE(texture.LoadTexture(&resource));
    ASSERT_TRUE(texture.UpdateSettings());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(texture.m_uTextureId->m_iWidth, 0);
    EXPECT_EQ(texture.m_uTextureId->m_iHeight, 0);
    const std::vector<uint32_t> window = DrawTexturedWindow(&texture);
    EXPECT_TRUE(Near(At(window, 320, 240), {255, 255, 255}));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    resource.Deinit();
  }
  delete texture.m_uTextureId;
  kernel->m_pRenderer = nullptr;
}

}  // namespace
