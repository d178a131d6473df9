/*
 * Camera object: the constructor fills its channel slots with defaults and ranges, and each render
 * reads them at the context's local time, sets the renderer's projection and view, then renders
 * the children under that view.
 */
#include "objects/oCAM/plug_oCAM.h"

#include <cmath>
#include <new>

#include "kernel/BaseRenderer.h"
#include "kernel/DebugLog.h"
#include "kernel/Kernel.h"
#include "objects/ObjectChannels.h"

using objects::AddChannel;
using objects::ChannelValue;
using objects::kWideRange;

plug_oCAM::plug_oCAM(const char* name) : BasePlugin(name) {
  DebugLog("plug_oCAM '%s' created.\n", m_szName);
  AddChannel(this, kTargetX, "Target Position", 0.0f, -kWideRange, kWideRange, 3);
  AddChannel(this, kTargetY, "Y", 0.0f, -kWideRange, kWideRange);
  AddChannel(this, kTargetZ, "Z", 1.0f, -kWideRange, kWideRange);
  // Field of view starts at 90, held between 0.001 and 179; the aspect starts at 4:3 and may be 0.
  AddChannel(this, kFov, "Camera FOV", 90.0f, 0.001f, 179.0f);
  AddChannel(this, kDolly, "Camera Dolly", 0.0f, -kWideRange, kWideRange);
  AddChannel(this, kAspect, "Camera Aspect Ratio", 1.3333334f, 0.0f, kWideRange);
  AddChannel(this, kUpX, "Camera Upvector", 0.0f, -1.0f, 1.0f, 3);
  AddChannel(this, kUpY, "UPY", 1.0f, -1.0f, 1.0f);
  AddChannel(this, kUpZ, "UPZ", 0.0f, -1.0f, 1.0f);
}

bool plug_oCAM::Init() {
  DebugLog("plug_oCAM Init.\n");
  return true;
}

ClassCode plug_oCAM::ClassId() { return StringToId("oCAM"); }
const char* plug_oCAM::Description() { return "General Camera Class"; }
BasePlugin* plug_oCAM::Create(const char* name) { return new (std::nothrow) plug_oCAM(name); }

// False for any NaN or infinity in either value; fov 90 with an infinite aspect gives false, while
// an aspect of 0 passes.
bool plug_oCAM::UsableProjection(float fovY, float aspect) {
  return std::isfinite(fovY) && std::isfinite(aspect);
}

void plug_oCAM::Render(const RenderContext* ctx) {
  // Without a context nothing is rendered, children included.
  if (!ctx) return;
  const float t = ctx->m_fLocalTime;
  // The eye comes from the ChPosition slots, which this constructor does not fill; an empty slot
  // reads 0.
  const float eye[3] = {ChannelValue(this, ChPositionX, t), ChannelValue(this, ChPositionY, t),
                        ChannelValue(this, ChPositionZ, t)};
  const float fov = ChannelValue(this, kFov, t);
  const float dolly = ChannelValue(this, kDolly, t);
  const float aspect = ChannelValue(this, kAspect, t);
  const float up[3] = {ChannelValue(this, kUpX, t), ChannelValue(this, kUpY, t),
                       ChannelValue(this, kUpZ, t)};
  const float target[3] = {ChannelValue(this, kTargetX, t), ChannelValue(this, kTargetY, t),
                           ChannelValue(this, kTargetZ, t)};
  if (BaseRenderer* r = ctx->m_pRenderer) {
    // Without a finite field of view and aspect the projection in force
    // (the pass's own) stays.
    if (UsableProjection(fov, aspect)) r->SetPerspective(fov, aspect, 1.0f, 5000.0f);
    // Issued before LookAt; swapping the two calls changes which space the dolly moves in.
    r->Translate(0.0f, 0.0f, dolly);
    r->LookAt(eye[0], eye[1], eye[2], target[0], target[1], target[2], up[0], up[1], up[2]);
  }
  // Children render after the camera's transforms, so they are drawn under this view.
  RenderChildren(ctx);
}

extern "C" void CreateClass_oCAM(void* kernel) {
  static_cast<Kernel*>(kernel)->RegisterPluginClass(new plug_oCAM("dummy"));
}
