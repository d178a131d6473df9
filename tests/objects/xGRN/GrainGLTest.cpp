// The grain effect through the real renderer: the picture read back,
// striped and drawn back over the window.
#include <gtest/gtest.h>

#include <vector>

#include "kernel/BaseParameter.h"
#include "objects/xGRN/plug_xGRN.h"
#include "tests/objects/kit/ObjectTestKit.h"
#include "tests/support/FakePlatform.h"
#include "tests/renderer/GLFixture.h"

using gltest::At;
using gltest::Near;

namespace {

::testing::Environment* const g_window =
    ::testing::AddGlobalTestEnvironment(new gltest::WindowEnvironment);

std::vector<uint32_t> GrainOver(float noise) {
  // The window's display, and a clock that stands still.
  FakeClock clock(4242);
  ScopedPlatform still(Platform{CurrentPlatform().display, &clock, nullptr, nullptr});
  objtest::ObjectKernel k;
  plug_xGRN* grain = k.Make<plug_xGRN>("xGRN");
  grain->UpdateSettings();  // 256 x 256
  objtest::SetConstant(grain, plug_xGRN::kDistFrequency, 0.0f);
  objtest::SetConstant(grain, plug_xGRN::kNoiseAmount, noise);
  objtest::SetConstant(grain, plug_xGRN::kNoiseSharpness, 0.0f);
  rOGL& r = *gltest::Renderer();
  RenderContext ctx = gltest::Context(1, 0);
  r.BeginPass(&ctx);
  r.ClearScreen(0.2f, 0.2f, 0.3f);
  r.EndPass(&ctx);
  ctx = gltest::Context(3, 0);
  r.BeginPass(&ctx);
  grain->Render(&ctx);
  r.EndPass(&ctx);
  return gltest::ReadWindow();
}

TEST(GrainGL, StripesLandOnTheirColumnsOverTheUntouchedPicture) {
  const std::vector<uint32_t> px = GrainOver(0.0f);
  // Working column 100 covers window x 250 to 252; 32211 (0x7DD3) added to
  // (51, 51, 77) carries out of red: (6, 177, 77).
  const gltest::Rgb stripe = At(px, 251, 240);
  EXPECT_LT(stripe.r, 40);
  EXPECT_GT(stripe.g, 160);
  EXPECT_NEAR(stripe.b, 77, 2);
  for (int x : {10, 240, 320, 600})
    EXPECT_TRUE(Near(At(px, x, 100), gltest::Rgb{51, 51, 77})) << x;
}

TEST(GrainGL, FullNoiseOfSharpnessZeroDarkensAlmostEverything) {
  const std::vector<uint32_t> px = GrainOver(100.0f);
  int black = 0;
  for (int y = 0; y < 480; y += 7)
    for (int x = 0; x < 640; x += 7) black += Near(At(px, x, y), gltest::Rgb{0, 0, 0});
  const int samples = ((480 + 6) / 7) * ((640 + 6) / 7);
  EXPECT_GT(black, samples * 9 / 10);
}

}  // namespace
