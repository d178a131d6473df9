// The scene handler: camera choice, lights, time offset, matrix and light brackets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/Channel.h"
#include "kernel/Kernel.h"
#include "objects/oSCN/plug_oSCN.h"
#include "tests/objects/kit/ObjectTestKit.h"
#include "tests/support/RecordingRenderer.h"

using namespace objtest;

namespace {

// Renders an oSCN scene handler into a RecordingRenderer and reads back its call log and the
// render log of its children. The tests cover which active camera sets the view, what renders
// where, how the time-offset channel shifts child times, and how light switching and matrix pushes
// bracket everything. SceneFixture holds one kernel with one scene at its root. Camera adds oCAM
// children with an active span and a field of view in channel slot 48, and Render builds a pass 1,
// subpass 0 context at a local time and renders the scene once.
struct SceneFixture : ::testing::Test {
  ObjectKernel k;
  RecordingRenderer r;
  BasePlugin* scene = k.Add("oSCN", "scene");

  // The defaults from 0 to 1000 keep a camera active at the fixture's default time of 1; tests
  // narrow the span to switch a camera off.
  BasePlugin* Camera(const char* name, float fov, float from = 0.0f, float to = 1000.0f) {
    BasePlugin* c = k.Add("oCAM", name, scene, from, to);
    SetConstant(c, 48, fov);
    return c;
  }
  // Each call renders the whole scene again into the same recorder, so a test that renders twice
  // clears both logs in between.
  void Render(float t = 1.0f) {
    const RenderContext ctx = Context(&r, 1, 0, t);
    scene->Render(&ctx);
  }
};

TEST_F(SceneFixture, TheLastActiveCameraRendersFirstAndAlone) {
  BasePlugin* plane = k.Add("oREC", "plane", scene);
  SetConstant(plane, ChPositionX, 7.0f);
  Camera("first", 40.0f);
  Camera("second", 70.0f);
  Camera("later", 20.0f, 5.0f, 9.0f);  // not yet active at t = 1
  Render();
  // Of the three cameras, 'first' and 'second' are active at t = 1 and 'second' is listed later,
  // so its field of view of 70 must reach SetPerspective, and only once.
  const int perspective = IndexOf(r.calls, "SetPerspective(70,1.33333,1,5000)");
  ASSERT_GE(perspective, 0);
  EXPECT_EQ(r.CallsStartingWith("SetPerspective").size(), 1u);
  EXPECT_EQ(RenderedNames(), std::vector<std::string>{"plane"});
  // The camera's view comes before the plane that is listed first: after
  // the handler's own push, the next push (the plane's) follows the look-at.
  const int lookAt = IndexOf(r.calls, "LookAt(0,0,0,0,0,1,0,1,0)");
  EXPECT_GT(lookAt, perspective);
  // The first push in the log is the handler's own; searching from just after it finds the second
  // push.
  const int own = IndexOf(r.calls, "PushMatrix()");
  EXPECT_EQ(IndexOf(r.calls, "PushMatrix()", own + 1), lookAt + 1);
}

// The only camera's span ends at 0.5, so at t = 1 none is active: neither SetPerspective nor
// LookAt is issued, yet the plane still renders.
TEST_F(SceneFixture, WithoutAnActiveCameraTheViewStays) {
  Camera("gone", 70.0f, 0.0f, 0.5f);
  k.Add("oREC", "plane", scene);
  Render();
  EXPECT_TRUE(r.CallsStartingWith("SetPerspective").empty());
  EXPECT_TRUE(r.CallsStartingWith("LookAt").empty());
  EXPECT_EQ(RenderedNames(), std::vector<std::string>{"plane"});
}

TEST_F(SceneFixture, ACamerasChildrenRenderOnlyInsideTheCamera) {
  BasePlugin* cam = Camera("cam", 70.0f);
  k.Add("oREC", "under camera", cam);
  BasePlugin* later = k.Add("cREC", "recording camera", scene);  // listed later: it wins
  Render();
  // The oCAM is not the last camera, so neither it nor its child renders;
  // a camera is never rendered among the others.
  EXPECT_EQ(RenderedNames(), std::vector<std::string>{"recording camera"});
  EXPECT_TRUE(r.CallsStartingWith("SetPerspective").empty());

  RenderLog().clear();
  r.Clear();
  // Ending the cREC's span at 0.5 leaves the oCAM as the last active camera, so now only its child
  // renders, inside its view.
  later->m_fTo = 0.5f;
  Render();
  EXPECT_EQ(RenderedNames(), std::vector<std::string>{"under camera"});
  const int lookAt = IndexOf(r.calls, "LookAt(0,0,0,0,0,1,0,1,0)");
  ASSERT_GE(lookAt, 0);
  // Inside the camera's render: its own push and pop around the child.
  EXPECT_EQ(r.calls[lookAt + 1], "PushMatrix()");
}

// The light's name appears twice: once before the other children, without a push of its own, and
// once more in list order after the plane.
TEST_F(SceneFixture, ALightRendersWithoutAPushAndAgainAmongTheOthers) {
  k.Add("oREC", "plane", scene);
  k.Add("oLIT", "light", scene);
  Render();
  EXPECT_EQ(RenderedNames(), (std::vector<std::string>{"light", "plane", "light"}));
}

// One local time handed to the scene, and whether its child, active from 0 to 5, should render at
// that time.
struct ActivityCase {
  float local;
  bool active;
};

class TimeOffsetActivity : public ::testing::TestWithParam<ActivityCase> {};

// The scene adds its offset of 2 before testing the child: -2 becomes 0 and renders, -2.01 becomes
// -0.01 and does not, 2.99 becomes 4.99 and renders, 3 becomes 5 and does not, so the span's end
// is excluded; a NaN time renders nothing.
TEST_P(TimeOffsetActivity, OffsetTwoShiftsAChildSpanOfZeroToFive) {
  ObjectKernel k;
  RecordingRenderer r;
  BasePlugin* scene = k.Add("oSCN", "scene");
  SetConstant(scene, plug_oSCN::kTimeOffset, 2.0f);
  k.Add("oREC", "child", scene, 0.0f, 5.0f);
  const RenderContext ctx = Context(&r, 1, 0, GetParam().local);
  scene->Render(&ctx);
  EXPECT_EQ(RenderLog().size(), GetParam().active ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Times, TimeOffsetActivity,
                         ::testing::Values(ActivityCase{-2.01f, false}, ActivityCase{-2.0f, true},
                                           ActivityCase{2.99f, true}, ActivityCase{3.0f, false},
                                           ActivityCase{NAN, false}));

// A child's local time is the context's local time plus the offset minus the child's own start,
// and its parent time is the context's parent time plus the offset minus the scene's start: with
// offset 3 at 1 s, the cREC from 0.25 sees 3.75, the oREC from 0.5 sees 3.5, and both get 11.5.
TEST_F(SceneFixture, TheOffsetCurveShiftsLocalAndParentTimes) {
  // Offset 2 at 0 s, 6 at 4 s, linear: 3 at 1 s.
  SetKeys(scene, plug_oSCN::kTimeOffset, {Key{0.0f, 2.0f, 2}, Key{4.0f, 6.0f, 2}});
  scene->m_fFrom = 1.5f;
  k.Add("oREC", "child", scene, 0.5f, 100.0f);
  BasePlugin* cam = k.Add("cREC", "cam", scene, 0.25f, 100.0f);
  (void)cam;
  // The fifth argument is the parent time, 10 here.
  const RenderContext ctx = Context(&r, 1, 0, 1.0f, 10.0f);
  scene->Render(&ctx);
  ASSERT_EQ(RenderLog().size(), 2u);
  // The camera renders before the child that comes before it in the list.
  EXPECT_EQ(RenderLog()[0].name, "cam");
  EXPECT_FLOAT_EQ(RenderLog()[0].local, 1.0f + 3.0f - 0.25f);
  EXPECT_FLOAT_EQ(RenderLog()[0].parent, 10.0f + 3.0f - 1.5f);
  EXPECT_FLOAT_EQ(RenderLog()[1].local, 1.0f + 3.0f - 0.5f);
  EXPECT_FLOAT_EQ(RenderLog()[1].parent, 10.0f + 3.0f - 1.5f);
}

// The scene's own translation comes before its push. Lights 0 to 7 are disabled right after that
// push and again as the eight calls before the closing pop, sixteen in all, and the depth returns
// to 0 with no underflow.
TEST_F(SceneFixture, LightsAreSwitchedOffAroundEverythingAndTheMatricesBalance) {
  Camera("cam", 70.0f);
  k.Add("oREC", "plane", scene);
  SetConstant(scene, ChPositionX, 4.0f);
  Render();
  const std::vector<std::string>& c = r.calls;
  // Own transform, push, lights 0 to 7 off ... lights 0 to 7 off, pop.
  ASSERT_GE(c.size(), 20u);
  EXPECT_EQ(c[0], "Translate(4,0,0)");
  const int push = IndexOf(c, "PushMatrix()");
  for (int n = 0; n < 8; ++n) {
    EXPECT_EQ(c[push + 1 + n], "DisableLight(" + std::to_string(n) + ")");
    EXPECT_EQ(c[c.size() - 9 + n], "DisableLight(" + std::to_string(n) + ")");
  }
  EXPECT_EQ(c.back(), "PopMatrix()");
  EXPECT_EQ(r.depth, 0);
  EXPECT_EQ(r.underflows, 0);
  EXPECT_EQ(r.CallsStartingWith("DisableLight").size(), 16u);
}

// Checks the kind and the description, and the time-offset channel in slot 48: its name, two keys
// per group and a lower bound of -1e8.
TEST(SceneHandler, DescribesItself) {
  ObjectKernel k;
  BasePlugin* scene = k.Add("oSCN", "scene");
  EXPECT_EQ(scene->Kind(), KindObject);
  EXPECT_STREQ(scene->Description(), "Scene Handler (for multiple cameras)");
  EXPECT_STREQ(scene->m_pChannels[48]->m_szName, "Timeoffset");
  EXPECT_EQ(scene->m_pChannels[48]->m_iKeysInGroup, 2);
  EXPECT_EQ(scene->m_pChannels[48]->m_fMin, -1e8f);
}

}  // namespace
