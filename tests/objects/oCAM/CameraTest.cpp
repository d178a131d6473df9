// The camera: projection, dolly and look-at from its channels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "kernel/Channel.h"
#include "kernel/DebugLog.h"
#include "kernel/Kernel.h"
#include "objects/oCAM/plug_oCAM.h"
#include "tests/objects/kit/ObjectTestKit.h"
#include "tests/support/RecordingRenderer.h"

using namespace objtest;

namespace {

// Formats with %g, which gives six significant digits. So 4/3 prints as 1.33333, as in the
// expected SetPerspective strings, and expected calls can be built from channel values.
std::string G(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

// Each test gets a fresh kernel, a recording renderer and one camera made by the kernel.
struct CameraFixture : ::testing::Test {
  ObjectKernel k;
  RecordingRenderer r;
  plug_oCAM* cam = k.Make<plug_oCAM>("oCAM");

  // Renders the camera alone in pass 1, subpass 0, at local time t. The context is built anew for
  // each call.
  void Render(float t) {
    const RenderContext ctx = Context(&r, 1, 0, t);
    cam->Render(&ctx);
  }
};

TEST_F(CameraFixture, DefaultsLookAlongZWithTheFourThirdsAspect) {
  // The node transform is not the camera's: none of it reaches the renderer.
  SetConstant(cam, ChAngle, 30.0f);
  // Scale and colour get values too; any of them used would show up in the recorded calls.
  SetConstant(cam, ChScaleX, 50.0f);
  SetConstant(cam, ChColorR, 10.0f);
  // Two children with time ranges, 0 to 2 and 5 to 9. At time 1 only the first renders, as
  // RenderedNames checks below.
  k.Add("oREC", "child", cam, 0.0f, 2.0f);
  k.Add("oREC", "later", cam, 5.0f, 9.0f);
  Render(1.0f);
  // Defaults: fov 90, aspect 4/3, near 1, far 5000, no dolly, eye at the origin looking at +Z with
  // +Y up, then one push/pop pair.
  EXPECT_EQ(r.calls, (std::vector<std::string>{"SetPerspective(90,1.33333,1,5000)",
                                                "Translate(0,0,0)",
                                                "LookAt(0,0,0,0,0,1,0,1,0)", "PushMatrix()",
                                                "PopMatrix()"}));
  EXPECT_EQ(RenderedNames(), std::vector<std::string>{"child"});
  // The 4/3 default is held in the aspect channel itself, not only used at render time.
  EXPECT_FLOAT_EQ(cam->m_pChannels[plug_oCAM::kAspect]->GetValue(0.0f), 4.0f / 3.0f);
}

TEST_F(CameraFixture, EveryChannelIsReadAtTheLocalTime) {
  // Three keys each, so the curve between them matters.
  const int slots[] = {ChPositionX, ChPositionY, ChPositionZ, plug_oCAM::kTargetX,
                       plug_oCAM::kTargetY, plug_oCAM::kTargetZ, plug_oCAM::kFov,
                       plug_oCAM::kDolly, plug_oCAM::kAspect, plug_oCAM::kUpX,
                       plug_oCAM::kUpY, plug_oCAM::kUpZ};
  // Each slot in the list gets its own series. The slot with a given base is keyed to base, base +
  // 3 and base - 1 at times 0, 1 and 3.
  float base = 1.0f;
  for (int slot : slots) {
    // The test treats the up slots as the largest of these slot numbers. The last up slot, base
    // 12, gets keys 0.6, 0.75 and 0.55.
    const float scale = slot >= plug_oCAM::kUpX ? 0.05f : 1.0f;  // up stays within [-1, 1]
    SetKeys(cam, slot, {Key{0.0f, base * scale, 1, 0.0f, 0.5f, -0.25f},
                        Key{1.0f, (base + 3.0f) * scale, 1, 0.0f, 0.5f, -0.25f},
                        Key{3.0f, (base - 1.0f) * scale}});
    base += 1.0f;
  }
  // 1.75 lies between the keys at 1 and 3, so every value comes from the curve on that span.
  const float t = 1.75f;
  Render(t);
  // Reads each channel at t, checks that it differs from its value at the key time 1, and formats
  // it as the renderer's strings do. A render at the wrong time would then show.
  auto v = [&](int slot) {
    const float value = cam->m_pChannels[slot]->GetValue(t);
    EXPECT_NE(value, cam->m_pChannels[slot]->GetValue(1.0f));
    return G(value);
  };
  // With no children, only the projection, the dolly and the look-at are called.
  ASSERT_EQ(r.calls.size(), 3u);
  // Order: projection first, then the dolly as a Z translation, then look-at with eye, target and
  // up.
  EXPECT_EQ(r.calls[0], "SetPerspective(" + v(plug_oCAM::kFov) + "," + v(plug_oCAM::kAspect) +
                            ",1,5000)");
  EXPECT_EQ(r.calls[1], "Translate(0,0," + v(plug_oCAM::kDolly) + ")");
  EXPECT_EQ(r.calls[2], "LookAt(" + v(ChPositionX) + "," + v(ChPositionY) + "," +
                            v(ChPositionZ) + "," + v(plug_oCAM::kTargetX) + "," +
                            v(plug_oCAM::kTargetY) + "," + v(plug_oCAM::kTargetZ) + "," +
                            v(plug_oCAM::kUpX) + "," + v(plug_oCAM::kUpY) + "," +
                            v(plug_oCAM::kUpZ) + ")");
}

TEST_F(CameraFixture, TheFieldOfViewIsClampedByItsChannel) {
  // The channel's own range brings 200 down to 179 before the camera reads it. WidenFov below
  // lifts that range.
  SetConstant(cam, plug_oCAM::kFov, 200.0f);
  Render(0.0f);
  EXPECT_EQ(r.calls[0], "SetPerspective(179,1.33333,1,5000)");
}

// One case: a name, a function that changes the camera's channels, and the expected projection
// call.
struct Projection {
  const char* what;
  void (*set)(BasePlugin*);
  const char* perspective;  // the call expected, or null when none is made
};

// Gives gtest the case's name to print instead of the raw bytes of the struct.
void PrintTo(const Projection& p, std::ostream* os) { *os << p.what; }

class ProjectionValues : public ::testing::TestWithParam<Projection> {};

// Every case sets dolly 2, so the Translate and LookAt calls show the view is set whatever the
// projection does.
TEST_P(ProjectionValues, ReachTheRendererUnlessNotFiniteAndTheViewIsSetEither) {
  ObjectKernel k;
  RecordingRenderer r;
  // Add hands back a BasePlugin, so the cases reach the camera only through the base channel
  // array.
  BasePlugin* cam = k.Add("oCAM", "cam");
  SetConstant(cam, plug_oCAM::kDolly, 2.0f);
  GetParam().set(cam);
  const RenderContext ctx = Context(&r, 1, 0, 0.0f);
  cam->Render(&ctx);
  std::vector<std::string> expected = {"Translate(0,0,2)", "LookAt(0,0,0,0,0,1,0,1,0)"};
  // A projection call, when one is expected, comes before the view calls.
  if (GetParam().perspective) expected.insert(expected.begin(), GetParam().perspective);
  EXPECT_EQ(r.calls, expected);
}

// A field of view the channel's own range would not allow.
void WidenFov(BasePlugin* c, float v) {
  // The ±1000 range lets 0, 180 and 250 through unclamped, so the camera's own handling of them is
  // seen.
  c->m_pChannels[plug_oCAM::kFov]->m_fMin = -1000.0f;
  c->m_pChannels[plug_oCAM::kFov]->m_fMax = 1000.0f;
  SetConstant(c, plug_oCAM::kFov, v);
}

// Each case is named by its what field, through the generator at the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectionValues,
    ::testing::Values(
        // Zeros and half turns go to the renderer as they are.
        Projection{"keyless_fov", [](BasePlugin* c) { MakeKeyless(c, plug_oCAM::kFov); },
                   "SetPerspective(0,1.33333,1,5000)"},
        Projection{"keyless_aspect", [](BasePlugin* c) { MakeKeyless(c, plug_oCAM::kAspect); },
                   "SetPerspective(90,0,1,5000)"},
        Projection{"zero_aspect", [](BasePlugin* c) { SetConstant(c, plug_oCAM::kAspect, 0.0f); },
                   "SetPerspective(90,0,1,5000)"},
        Projection{"zero_fov", [](BasePlugin* c) { WidenFov(c, 0.0f); },
                   "SetPerspective(0,1.33333,1,5000)"},
        Projection{"fov_180", [](BasePlugin* c) { WidenFov(c, 180.0f); },
                   "SetPerspective(180,1.33333,1,5000)"},
        Projection{"fov_250", [](BasePlugin* c) { WidenFov(c, 250.0f); },
                   "SetPerspective(250,1.33333,1,5000)"},
        // Not finite: the projection in force stays.
        Projection{"nan_fov", [](BasePlugin* c) { SetConstant(c, plug_oCAM::kFov, NAN); },
                   nullptr},
        Projection{"infinite_fov", [](BasePlugin* c) { WidenFov(c, -INFINITY); }, nullptr},
        Projection{"nan_aspect", [](BasePlugin* c) { SetConstant(c, plug_oCAM::kAspect, NAN); },
                   nullptr},
        Projection{"infinite_aspect",
                   [](BasePlugin* c) {
                     // Raises the maximum first, so the infinite constant is kept and not brought
                     // down to the old maximum.
                     c->m_pChannels[plug_oCAM::kAspect]->m_fMax = INFINITY;
                     SetConstant(c, plug_oCAM::kAspect, INFINITY);
                   },
                   nullptr}),
    [](const ::testing::TestParamInfo<Projection>& info) { return info.param.what; });

// A function-local static, so the captureless lambda given to SetDebugLogSink can append to it.
std::vector<std::string>& Trace() {
  static std::vector<std::string> lines;
  return lines;
}

TEST(Camera, TracesItsCreationAndInit) {
  ObjectKernel k;
  // The static lines persist between tests, so they are emptied before the capture.
  Trace().clear();
  SetDebugLogSink([](const char* text) { Trace().push_back(text); });
  BasePlugin* cam = k.Add("oCAM", "Main camera");
  cam->Init();
  // The sink is reset before the checks, so later log lines do not land in Trace.
  SetDebugLogSink(nullptr);
  // The creation line may appear anywhere in the trace, but Init's line must be the last one.
  EXPECT_NE(std::find(Trace().begin(), Trace().end(), "plug_oCAM 'Main camera' created.\n"),
            Trace().end());
  EXPECT_EQ(Trace().back(), "plug_oCAM Init.\n");
  EXPECT_EQ(cam->Kind(), KindCamera);
  EXPECT_STREQ(cam->Description(), "General Camera Class");
}

}  // namespace
