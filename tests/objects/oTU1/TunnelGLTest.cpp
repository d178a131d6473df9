// The tunnel through the real renderer, seen from the side: where its
// rings end and how the depth cue fades it.
#include <gtest/gtest.h>

#include <vector>

#include "objects/oTU1/plug_oTU1.h"
#include "tests/objects/kit/ObjectTestKit.h"
#include "tests/renderer/GLFixture.h"

using gltest::At;

namespace {

::testing::Environment* const g_window =
    ::testing::AddGlobalTestEnvironment(new gltest::WindowEnvironment);

TEST(TunnelGL, ASideViewShowsTheRingsFromMinusLOverTwoToNineLOverTwentyTwoFading) {
  objtest::ObjectKernel k;
  plug_oTU1* tube = k.Make<plug_oTU1>("oTU1");
  // Its axis turned onto world X, 20 units in front of the viewer: 12
  // pixels per unit. Rings 0 to 10 lie at x = -5.5 to 4.5.
  objtest::SetConstant(tube, plug_oTU1::kLength, 11.0f);
  objtest::SetConstant(tube, ChPositionZ, -20.0f);
  objtest::SetConstant(tube, ChAxisY, 1.0f);
  objtest::SetConstant(tube, ChAxisZ, 0.0f);
  objtest::SetConstant(tube, ChAngle, 90.0f);
  objtest::SetConstant(tube, ChColorG, 0.0f);
  objtest::SetConstant(tube, ChColorB, 0.0f);
  objtest::SetConstant(tube, ChBlendType, 1.0f);  // additive: both walls add up
  rOGL& r = *gltest::Renderer();
  RenderContext ctx = gltest::Context(1, 0);
  r.BeginPass(&ctx);
  r.ClearScreen(0.0f, 0.0f, 0.0f);
  tube->Render(&ctx);
  r.EndPass(&ctx);
  ctx.m_iSubPass = 1;
  r.BeginPass(&ctx);
  tube->Render(&ctx);
  r.EndPass(&ctx);
  const std::vector<uint32_t> px = gltest::ReadWindow();
  // The middle rings are opaque: both walls saturate red.
  EXPECT_GE(At(px, 320, 240).r, 250);
  // Near ring 0 the walls carry about 0.21 and 0.24 of the colour.
  EXPECT_NEAR(At(px, 260, 240).r, 0.45 * 255, 20);
  // Beyond both ends and above the tube: nothing.
  EXPECT_EQ(At(px, 247, 240).r, 0);
  EXPECT_EQ(At(px, 380, 240).r, 0);
  EXPECT_GT(At(px, 368, 240).r, 60);
  EXPECT_EQ(At(px, 320, 256).r, 0);
  EXPECT_GT(At(px, 320, 250).r, 200);
}

}  // namespace
