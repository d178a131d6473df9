// A JPEG texture drawn by the real renderer: the picture reaches the screen.
#include "kernel/BaseResource.h"
#include "kernel/Kernel.h"
#include "tests/support/KernelTeardown.h"
#include "media/tJPG/tJPG.h"
#include "tests/renderer/GLFixture.h"
#include "tests/support/jpeg/JpegWriter.h"

using namespace gltest;

namespace {

::testing::Environment* const g_window = ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

// Four 8 x 8 blocks of a 16 x 16 JPEG are loaded into a texture, drawn by the fixture's renderer,
// and each is sampled on screen.
TEST(JpegOnScreen, QuadShowsTheImageRowsFromTheBottomUp) {
  // Four solid 8 x 8 blocks, so compression keeps their colours.
  const Rgb colours[4] = {{200, 30, 40}, {20, 180, 60}, {10, 40, 220}, {240, 230, 20}};
  std::vector<uint8_t> pixels(16 * 16 * 3);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // The block is picked by quadrant: top-left 0, top-right 1, bottom-left 2, bottom-right 3.
      const Rgb& c = colours[(y / 8) * 2 + x / 8];
      uint8_t* p = &pixels[(y * 16 + x) * 3];
      p[0] = static_cast<uint8_t>(c.r);
      p[1] = static_cast<uint8_t>(c.g);
      p[2] = static_cast<uint8_t>(c.b);
    }
  const std::vector<uint8_t> file = jpegw::WriteJpeg(pixels.data(), 16, 16, jpegw::Kind::Rgb);

  ScopedTestKernel kernel;
  // The real renderer from the GL fixture, not a recording one.
  kernel->m_pRenderer = Renderer();
  plug_TJPG texture;
  texture.m_pKernel = kernel.get();
  BaseResource resource("quads.jpg");
  resource.SetData(file.data(), static_cast<int>(file.size()));
  ASSERT_TRUE(texture.LoadTexture(&resource));
  ASSERT_TRUE(texture.UpdateSettings());

  const std::vector<uint32_t> window = DrawTexturedWindow(&texture);
  // Each sample point lies in a different quarter of the drawn quad and must match its block
  // within 4 levels.
  EXPECT_TRUE(Near(At(window, 160, 120), colours[0], 4));
  EXPECT_TRUE(Near(At(window, 480, 120), colours[1], 4));
  EXPECT_TRUE(Near(At(window, 160, 360), colours[2], 4));
  EXPECT_TRUE(Near(At(window, 480, 360), colours[3], 4));
  // The test frees the renderer texture handle itself, then clears the kernel's renderer before
  // the kernel goes out of scope.
  delete texture.m_uTextureId;
  kernel->m_pRenderer = nullptr;
  resource.Deinit();
}

}  // namespace
