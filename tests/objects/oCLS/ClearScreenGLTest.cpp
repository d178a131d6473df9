// The clear-screen object through the real renderer: the clear colour and
// the feedback quad blended over it.
#include <gtest/gtest.h>

#include <vector>

#include "objects/oCLS/plug_oCLS.h"
#include "renderer/GLTexture.h"
#include "tests/objects/kit/ObjectTestKit.h"
#include "tests/renderer/GLFixture.h"

using gltest::At;
using gltest::Bytes;
using gltest::Near;

namespace {

::testing::Environment* const g_window =
    ::testing::AddGlobalTestEnvironment(new gltest::WindowEnvironment);

// Pass 1, subpass 0 of a frame whose back buffer holds a green picture
// (the frame before), then the clear-screen object.
std::vector<uint32_t> Frame(float feedback) {
  objtest::ObjectKernel k;
  plug_oCLS* cls = k.Make<plug_oCLS>("oCLS");
  objtest::SetConstant(cls, plug_oCLS::kClearBlue, 100.0f);
  objtest::SetConstant(cls, plug_oCLS::kFeedback, feedback);
  // The quad over the whole window under the pass's own projection.
  objtest::SetConstant(cls, ChPositionZ, -1.0f);
  objtest::SetConstant(cls, ChScaleX, 133.34f);
  objtest::SetConstant(cls, ChOpacity, 50.0f);
  rOGL& r = *gltest::Renderer();
  const RenderContext ctx = gltest::Context(1, 0);
  r.BeginPass(&ctx);
  r.ClearScreen(0.0f, 1.0f, 0.0f);
  cls->Render(&ctx);
  r.EndPass(&ctx);
  std::vector<uint32_t> px = gltest::ReadWindow();
  delete cls->m_pGrabTexture;
  return px;
}

TEST(ClearScreenGL, ClearsToItsColour) {
  const std::vector<uint32_t> px = Frame(0.0f);
  for (int y : {0, 240, 479})
    for (int x : {0, 320, 639}) EXPECT_TRUE(Near(At(px, x, y), Bytes(0, 0, 1))) << x << "," << y;
}

TEST(ClearScreenGL, FeedbackBlendsTheGrabbedFrameOverTheClear) {
  const std::vector<uint32_t> px = Frame(50.0f);
  // Half the earlier green over the blue clear, everywhere.
  for (int y : {2, 240, 477})
    for (int x : {2, 320, 637})
      EXPECT_TRUE(Near(At(px, x, y), Bytes(0, 0.5f, 0.5f))) << x << "," << y;
}

}  // namespace
