// A Flash texture drawn by the real renderer (Mesa's software renderer
// behind SDL's offscreen driver): the quad shows the frame of the time its
// draw hands over, as a plane's texture time does.
#include <GL/gl.h>

#include <set>

#include "flash/tSWF/tSWF.h"
#include "kernel/BaseResource.h"
#include "kernel/Kernel.h"
#include "kernel/TextureStage.h"
#include "tests/fileio/DocumentKit.h"
#include "tests/flash/MovieKit.h"
#include "tests/renderer/GLFixture.h"
#include "tests/support/swf/SwfMovie.h"
#include "tests/support/swf/SwfTags.h"

using namespace gltest;

namespace {

::testing::Environment* const g_window = ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

// Four frames of 64 x 64 pixels at 10 a second, one colour each.
swfw::Bytes Colours() {
  swfw::SwfMovie m(4, {0, 1280, 0, 1280}, 0x0A00);
  m.add(swfw::SetBackgroundColor(0, 0, 0));
  const swfw::Rgba colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
  for (int k = 0; k < 4; ++k) {
    m.add(flashtest::RectShape(k + 1, 0, 0, 1280, 1280, colours[k]));
    swfw::Place2 p;
    p.flags = k == 0 ? 0x02 : 0x03;
    p.id = k + 1;
    m.add(swfw::PlaceObject2(p)).add(swfw::ShowFrame());
  }
  m.add(swfw::End());
  return m.bytes();
}

TEST(FlashTextureDraw, QuadShowsTheFrameOfItsTime) {
  Kernel* kernel = NewTestKernel();
  kernel->m_pRenderer = Renderer();
  CreateClass_tSWF(kernel);
  const swfw::Bytes bytes = Colours();
  AddResource(kernel, "clip.swf", bytes.data(), static_cast<int>(bytes.size()));
  auto* texture = static_cast<plug_tSWF*>(kernel->CreateByExtension("clip.swf"));
  ASSERT_NE(texture, nullptr);
  std::set<GLTexture*> made;
  texture->LoadTexture(kernel->FindResourceByName("clip.swf"));
  made.insert(texture->GetTextureId());
  texture->UpdateSettings();
  made.insert(texture->GetTextureId());

  auto drawAt = [&](float time) { return At(DrawTexturedWindow(texture, time), 320, 240); };
  // Colours as the 16-bit buffer widens them.
  EXPECT_TRUE(Near(drawAt(0.0f), Rgb{251, 1, 3}));
  EXPECT_TRUE(Near(drawAt(0.15f), Rgb{3, 253, 3}));
  EXPECT_TRUE(Near(drawAt(0.25f), Rgb{3, 1, 251}));
  EXPECT_TRUE(Near(drawAt(0.35f), Rgb{251, 253, 251}));
  EXPECT_TRUE(Near(drawAt(0.45f), Rgb{251, 1, 3}));  // wrapped to frame 0
  EXPECT_TRUE(Near(drawAt(0.15f), Rgb{3, 253, 3}));  // and back

  const TextureStage none = {0, 255, nullptr, nullptr};
  Renderer()->SetTextureStage(0, &none);
  delete texture;
  for (GLTexture* t : made) delete t;
  DiscardKernel(kernel);
}

}  // namespace
