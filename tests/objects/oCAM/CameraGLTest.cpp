// The camera through the real renderer: where a plane lands on screen.
#include <gtest/gtest.h>

#include <vector>

#include "objects/oCAM/plug_oCAM.h"
#include "objects/oPLA/plug_oPLA.h"
#include "tests/objects/kit/ObjectTestKit.h"
#include "tests/renderer/GLFixture.h"

namespace {

::testing::Environment* const g_window =
    ::testing::AddGlobalTestEnvironment(new gltest::WindowEnvironment);

struct Span {
  int first = -1, last = -1;
};

// The green pixels of one row.
Span GreenRun(const std::vector<uint32_t>& px, int y) {
  Span run;
  for (int x = 0; x < 640; ++x) {
    const gltest::Rgb c = gltest::At(px, x, y);
    if (c.g > 128 && c.r < 64 && c.b < 64) {
      if (run.first < 0) run.first = x;
      run.last = x;
    }
  }
  return run;
}

// A green plane of half size 1 at world x = 1, seen by a camera 5 units in
// front of it with a 60-degree field of view.
Span RenderPlane(float dolly) {
  objtest::ObjectKernel k;
  BasePlugin* scene = k.Add("oSCN", "scene");
  BasePlugin* plane = k.Add("oPLA", "plane", scene);
  objtest::SetConstant(plane, plug_oPLA::kBillboarded, 0.0f);
  objtest::SetConstant(plane, ChPositionX, 1.0f);
  objtest::SetConstant(plane, ChColorR, 0.0f);
  objtest::SetConstant(plane, ChColorB, 0.0f);
  BasePlugin* cam = k.Add("oCAM", "cam", scene);
  objtest::SetConstant(cam, ChPositionZ, -5.0f);
  objtest::SetConstant(cam, plug_oCAM::kTargetZ, 0.0f);
  objtest::SetConstant(cam, plug_oCAM::kFov, 60.0f);
  objtest::SetConstant(cam, plug_oCAM::kDolly, dolly);
  rOGL& r = *gltest::Renderer();
  const RenderContext ctx = gltest::Context(1, 0);
  r.BeginPass(&ctx);
  r.ClearScreen(0.0f, 0.0f, 0.0f);
  scene->Render(&ctx);
  r.EndPass(&ctx);
  return GreenRun(gltest::ReadWindow(), 240);
}

TEST(CameraGL, ThePlaneLandsWhereTheViewPutsItAndTheDollyBringsItCloser) {
  // 240 / (d tan 30) pixels per unit at distance d; world +X is screen
  // left when looking along +Z.
  const Span far = RenderPlane(0.0f);  // 83.1 px per unit
  EXPECT_NEAR(far.first, 320 - 2 * 83.1, 2);
  EXPECT_NEAR(far.last, 320, 2);
  const Span near = RenderPlane(2.0f);  // 138.6 px per unit
  EXPECT_NEAR(near.first, 320 - 2 * 138.6, 2);
  EXPECT_NEAR(near.last, 320, 2);
}

// A zero field of view or aspect reaches the projection, which then stays
// the identity the renderer starts it from (the perspective is left
// undefined there). The plane is small and near, so the two projections put
// it apart: the pass's 90 degrees would put it off screen.
class CameraZeroProjection : public ::testing::TestWithParam<int> {};

TEST_P(CameraZeroProjection, LeavesTheIdentityProjection) {
  objtest::ObjectKernel k;
  BasePlugin* scene = k.Add("oSCN", "scene");
  BasePlugin* plane = k.Add("oPLA", "plane", scene);
  objtest::SetConstant(plane, plug_oPLA::kBillboarded, 0.0f);
  objtest::SetConstant(plane, ChPositionX, 0.5f);
  for (int slot : {ChScaleX, ChScaleY, ChScaleZ}) objtest::SetConstant(plane, slot, 10.0f);
  objtest::SetConstant(plane, ChColorR, 0.0f);
  objtest::SetConstant(plane, ChColorB, 0.0f);
  BasePlugin* cam = k.Add("oCAM", "cam", scene);
  objtest::SetConstant(cam, ChPositionZ, -0.5f);
  objtest::SetConstant(cam, plug_oCAM::kTargetZ, 0.0f);
  objtest::MakeKeyless(cam, GetParam());
  rOGL& r = *gltest::Renderer();
  const RenderContext ctx = gltest::Context(1, 0);
  r.BeginPass(&ctx);
  r.ClearScreen(0.0f, 0.0f, 0.0f);
  scene->Render(&ctx);
  r.EndPass(&ctx);
  // Eye x from -0.6 to -0.4 taken as it is: 320 px per unit from the centre.
  const Span run = GreenRun(gltest::ReadWindow(), 240);
  EXPECT_NEAR(run.first, 128, 2);
  EXPECT_NEAR(run.last, 192, 2);
}

INSTANTIATE_TEST_SUITE_P(Channels, CameraZeroProjection,
                         ::testing::Values(int{plug_oCAM::kFov}, int{plug_oCAM::kAspect}),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == plug_oCAM::kFov ? "fov" : "aspect";
                         });

}  // namespace
