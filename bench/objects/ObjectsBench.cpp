// One frame of each scene object at 640 x 480 through the real renderer:
// the three passes with their two subpasses, as the kernel drives them,
// finished on the graphics side. Run with SDL_VIDEODRIVER=offscreen and
// LIBGL_ALWAYS_SOFTWARE=1 when there is no display.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

#include "kernel/BaseParameter.h"
#include "kernel/Channel.h"
#include "kernel/DemoSettings.h"
#include "kernel/Kernel.h"
#include "objects/oCAM/plug_oCAM.h"
#include "objects/oCLS/plug_oCLS.h"
#include "objects/oPLA/plug_oPLA.h"
#include "objects/oTRE/plug_oTRE.h"
#include "objects/oTU1/plug_oTU1.h"
#include "objects/xGRN/plug_xGRN.h"
#include "platform/Platform.h"
#include "platform/posix/PosixClock.h"
#include "platform/sdl/SdlDisplay.h"
#include "renderer/GLTexture.h"
#include "renderer/rOGL.h"
#include "tests/objects/kit/ObjectTestKit.h"

using objtest::ObjectKernel;
using objtest::SetConstant;

namespace {

rOGL* Window() {
  static rOGL* renderer = [] {
    // The machine's display and clock, as the player installs them.
    Platform services = {};
    services.display = &SdlDisplay();
    services.clock = &PosixClock();
    InstallPlatform(services);
    rOGL* r = new rOGL();
    if (!r->SetMode(640, 480, 0)) {
      std::fprintf(stderr, "no window on this display\n");
      delete r;
      return static_cast<rOGL*>(nullptr);
    }
    return r;
  }();
  return renderer;
}

// A kernel drawing into the window, with a scene seen by a camera 10 units
// away; build adds the object under test.
void FrameLoop(benchmark::State& state,
               const std::function<void(ObjectKernel&, BasePlugin* scene)>& build) {
  rOGL* r = Window();
  if (!r) {
    state.SkipWithError("no window");
    return;
  }
  ObjectKernel k;
  k->m_pRenderer = r;
  k->m_pSettings->m_iRenderFlags = 80;
  BasePlugin* clear = k.Add("oCLS", "clear");  // every frame starts cleared
  (void)clear;
  BasePlugin* scene = k.Add("oSCN", "scene");
  BasePlugin* cam = k.Add("oCAM", "cam", scene);
  SetConstant(cam, ChPositionZ, -10.0f);
  SetConstant(cam, plug_oCAM::kTargetZ, 0.0f);
  SetConstant(cam, plug_oCAM::kFov, 60.0f);
  build(k, scene);
  float t = 0.0f;
  for (auto _ : state) {
    k->RenderFrame(t);
    glFinish();
    t += 0.02f;
  }
  k->m_pRenderer = nullptr;
  delete static_cast<plug_oCLS*>(clear)->m_pGrabTexture;
}

void BM_Frame_ClearSceneAndCamera(benchmark::State& state) {
  FrameLoop(state, [](ObjectKernel&, BasePlugin*) {});
}

void BM_Frame_ClearScreenWithFeedback(benchmark::State& state) {
  FrameLoop(state, [](ObjectKernel& k, BasePlugin* scene) {
    BasePlugin* feedback = k.Add("oCLS", "feedback", scene);
    SetConstant(feedback, plug_oCLS::kFeedback, 50.0f);
    SetConstant(feedback, ChOpacity, 90.0f);
  });
}

void BM_Frame_Plane(benchmark::State& state) {
  FrameLoop(state, [](ObjectKernel& k, BasePlugin* scene) {
    BasePlugin* plane = k.Add("oPLA", "plane", scene);
    SetConstant(plane, plug_oPLA::kWidth, 4.0f);
    SetConstant(plane, plug_oPLA::kHeight, 3.0f);
  });
}

void BM_Frame_Tunnel(benchmark::State& state) {
  FrameLoop(state, [](ObjectKernel& k, BasePlugin* scene) {
    BasePlugin* tube = k.Add("oTU1", "tube", scene);
    SetConstant(tube, plug_oTU1::kSegments, 100.0f);  // 1111 vertices, 2000 faces
    SetConstant(tube, plug_oTU1::kRings, 100.0f);
    SetConstant(tube, plug_oTU1::kAmplitude, 0.3f);
    SetConstant(tube, plug_oTU1::kWidth, 4.0f);
    SetConstant(tube, plug_oTU1::kHeight, 4.0f);
    SetConstant(tube, plug_oTU1::kLength, 40.0f);
  });
}

// Depth 20, always two branches: the growth budget decides the size.
void BM_Frame_TreeOfPlanes(benchmark::State& state) {
  FrameLoop(state, [](ObjectKernel& k, BasePlugin* scene) {
    BasePlugin* tree = k.Add("oTRE", "tree", scene);
    SetConstant(tree, plug_oTRE::kMaxDepth, 20.0f);
    SetConstant(tree, plug_oTRE::kProbability, 100.0f);
    SetConstant(tree, plug_oTRE::kMinChildren, 2.0f);
    SetConstant(tree, plug_oTRE::kMaxChildren, 2.0f);
    BasePlugin* leaf = k.Add("oPLA", "leaf", tree);
    SetConstant(leaf, plug_oPLA::kWidth, 0.2f);
    SetConstant(leaf, plug_oPLA::kHeight, 0.2f);
  });
}

// The whole effect over a full-size working image: read-back, pixel work,
// draw-back.
void BM_Frame_Grain640x480(benchmark::State& state) {
  FrameLoop(state, [](ObjectKernel& k, BasePlugin*) {
    auto* grain = static_cast<plug_xGRN*>(k.Add("xGRN", "grain"));
    grain->m_pParameters[plug_xGRN::kWidthParameter]->m_iValue = 640;
    grain->m_pParameters[plug_xGRN::kHeightParameter]->m_iValue = 480;
    grain->UpdateSettings();
    SetConstant(grain, plug_xGRN::kDistFrequency, 100.0f);
  });
}

// The grain's CPU pass alone: stripes, noise and a burst over 640 x 480.
void BM_GrainPixelWork640x480(benchmark::State& state) {
  ObjectKernel k;
  auto* grain = static_cast<plug_xGRN*>(k.Add("xGRN", "grain"));
  grain->m_pParameters[plug_xGRN::kWidthParameter]->m_iValue = 640;
  grain->m_pParameters[plug_xGRN::kHeightParameter]->m_iValue = 480;
  grain->UpdateSettings();
  for (auto _ : state) {
    grain->m_fBurstAmount = 20.0f;
    grain->m_fBurstPhase = 0.5f;
    grain->m_fBurstFrequency = 7.0f;
    grain->Disturb(20.0f, 8.0f, 0.0f, 25.0f, 1.0f);
    benchmark::DoNotOptimize(grain->m_pImage.get());
  }
  state.SetItemsProcessed(state.iterations() * 640 * 480);
}

}  // namespace

BENCHMARK(BM_Frame_ClearSceneAndCamera)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_ClearScreenWithFeedback)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_Plane)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_Tunnel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_TreeOfPlanes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_Grain640x480)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrainPixelWork640x480)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
