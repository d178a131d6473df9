/*
 * Renders a group's children in three sweeps under one pushed matrix: the last active camera, then
 * the light children, then every non-camera child under its own push. Eight lights are switched
 * off before and after, so lights from this group do not carry over to what renders next.
 */
#include "objects/oSCN/plug_oSCN.h"

#include <new>

#include "kernel/BaseRenderer.h"
#include "kernel/Kernel.h"
#include "kernel/NamedList.h"
#include "objects/ObjectChannels.h"

namespace {

constexpr int kLights = 8;

void DisableLights(BaseRenderer* r) {
  for (int n = 0; n < kLights; ++n) r->DisableLight(n);
}

}  // namespace

plug_oSCN::plug_oSCN(const char* name) : BasePlugin(name) {
  objects::AddChannel(this, kTimeOffset, "Timeoffset", 0.0f, -objects::kWideRange,
                      objects::kWideRange, 2);
}

ClassCode plug_oSCN::ClassId() { return StringToId("oSCN"); }
const char* plug_oSCN::Description() { return "Scene Handler (for multiple cameras)"; }
BasePlugin* plug_oSCN::Create(const char* name) { return new (std::nothrow) plug_oSCN(name); }

void plug_oSCN::Render(const RenderContext* ctx) {
  if (!ctx) return;
  BaseRenderer* r = ctx->m_pRenderer;
  ApplyTransform(ctx);
  if (r) {
    r->PushMatrix();
    DisableLights(r);
  }
  const float offset = objects::ChannelValue(this, kTimeOffset, ctx->m_fLocalTime);
  // Example: offset 2 and local time 3 make 5; a child spanning 4 to 10 then sees time 1 and is
  // active, as 1 < 6.
  const float parentTime = offset + ctx->m_fParentTime;
  const float localTime = offset + ctx->m_fLocalTime;

  // The child's context, and whether the child is inside its time span
  // (written so that a NaN time is outside).
  RenderContext local = *ctx;
  // Writes the child's times into local as a side effect, so local holds only the times of the
  // child just tested; the camera keeps its own copy.
  auto active = [&](BasePlugin* child) {
    local.m_fParentTime = parentTime - m_fFrom;
    local.m_fLocalTime = localTime - child->m_fFrom;
    const float t = local.m_fLocalTime;
    return t >= 0.0f && t < child->m_fTo - child->m_fFrom;
  };
  const int count = m_pChildren ? m_pChildren->Count() : 0;

  BasePlugin* camera = nullptr;
  RenderContext cameraContext = local;
  for (int i = 0; i < count; ++i) {
    BasePlugin* child = m_pChildren->Nth<BasePlugin>(i);
    if (child && child->Kind() == KindCamera && active(child)) {
      camera = child;
      cameraContext = local;
    }
  }
  // No push around the camera: its projection and view stay in force.
  if (camera) camera->Render(&cameraContext);

  const ClassCode light = StringToId("oLIT");
  for (int i = 0; i < count; ++i) {
    BasePlugin* child = m_pChildren->Nth<BasePlugin>(i);
    // Lights render with no push of their own. The sweep below does not skip them, so they render
    // again there, this time with a push.
    if (child && child->ClassId() == light && active(child)) child->Render(&local);
  }

  for (int i = 0; i < count; ++i) {
    BasePlugin* child = m_pChildren->Nth<BasePlugin>(i);
    if (!child || child->Kind() == KindCamera || !active(child)) continue;
    if (r) r->PushMatrix();
    child->Render(&local);
    if (r) r->PopMatrix();
  }

  if (r) {
    DisableLights(r);
    r->PopMatrix();
  }
}

extern "C" void CreateClass_oSCN(void* kernel) {
  static_cast<Kernel*>(kernel)->RegisterPluginClass(new plug_oSCN("dummy"));
}
