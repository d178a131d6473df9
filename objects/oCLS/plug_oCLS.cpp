#include "objects/oCLS/plug_oCLS.h"

#include <new>

#include "kernel/BaseMeshBuffer.h"
#include "kernel/BaseRenderer.h"
#include "kernel/Kernel.h"
#include "kernel/TextureStage.h"
#include "objects/FaceCorners.h"
#include "objects/ObjectChannels.h"

using objects::AddChannel;
using objects::ChannelValue;
using objects::SetCorner;

plug_oCLS::plug_oCLS(const char* name) : BasePlugin(name) {
  AddChannel(this, kFeedback, "Feedback effect", 0.0f, 0.0f, 100.0f);
  AddChannel(this, kClearRed, "Clear color", 0.0f, 0.0f, 100.0f, 3);
  AddChannel(this, kClearGreen, "Cg", 0.0f, 0.0f, 100.0f);
  AddChannel(this, kClearBlue, "Cb", 0.0f, 0.0f, 100.0f);
}

plug_oCLS::~plug_oCLS() { delete m_pQuadMesh; }

ClassCode plug_oCLS::ClassId() { return StringToId("oCLS"); }
const char* plug_oCLS::Description() { return "Clear screen with feedback"; }
BasePlugin* plug_oCLS::Create(const char* name) { return new (std::nothrow) plug_oCLS(name); }

// The next render makes a fresh texture and quad. The renderer offers no
// way to release a texture, so the old one is only forgotten.
bool plug_oCLS::UpdateSettings() {
  m_pGrabTexture = nullptr;
  delete m_pQuadMesh;
  m_pQuadMesh = nullptr;
  return true;
}

void plug_oCLS::BuildQuad() {
  BaseMeshBuffer* m = m_pQuadMesh;
  m->BeginUpdate();
  m->AllocVertices(4);
  m->AllocFaces(2);
  m->SetNumVertices(4);
  m->SetNumFaces(2);
  m->SetVertex(0, -1.0f, 1.0f, 0.0f);
  m->SetVertex(1, 1.0f, 1.0f, 0.0f);
  m->SetVertex(2, 1.0f, -1.0f, 0.0f);
  m->SetVertex(3, -1.0f, -1.0f, 0.0f);
  FaceRecord faces[2] = {};
  SetCorner(faces[0], 0, 0, 0.0f, 1.0f);
  SetCorner(faces[0], 1, 1, 1.0f, 1.0f);
  SetCorner(faces[0], 2, 2, 1.0f, 0.0f);
  SetCorner(faces[1], 0, 0, 0.0f, 1.0f);
  SetCorner(faces[1], 1, 2, 1.0f, 0.0f);
  SetCorner(faces[1], 2, 3, 0.0f, 0.0f);
  m->SetFace(0, &faces[0]);
  m->SetFace(1, &faces[1]);
  m->EndUpdate();
}

void plug_oCLS::Render(const RenderContext* ctx) {
  if (!ctx || !ctx->m_pRenderer) return;
  BaseRenderer* r = ctx->m_pRenderer;
  if (!m_pGrabTexture) m_pGrabTexture = r->CreateTexture();
  if (!m_pQuadMesh) {
    m_pQuadMesh = r->CreateMeshBuffer();
    if (m_pQuadMesh) BuildQuad();
  }
  const float t = ctx->m_fLocalTime;
  // Any value above 1 switches the feedback on; its size does nothing else.
  const bool feedback = ChannelValue(this, kFeedback, t) > 1.0f;
  if (ctx->m_iPass != 1) return;

  if (ctx->m_iSubPass == 0) {
    // The grab reads what the frame holds before the clear.
    if (feedback) r->GrabScreenToTexture(m_pGrabTexture, kGrabSize, kGrabSize);
    r->ClearScreen(ChannelValue(this, kClearRed, t) / 100.0f,
                   ChannelValue(this, kClearGreen, t) / 100.0f,
                   ChannelValue(this, kClearBlue, t) / 100.0f);
  }
  if (!feedback) return;

  ApplyTransform(ctx);
  const TextureStage stage = {0, 255, nullptr, m_pGrabTexture};
  r->SetTextureStage(0, &stage);
  for (int unit = 1; unit <= 3; ++unit) r->ClearTextureStage(unit);
  r->DisableLight(0);
  // The quad neither writes nor tests depth. The flags go on a copy: the
  // context handed in is shared with the siblings rendered after this one.
  if (m_pQuadMesh) {
    RenderContext quad = *ctx;
    quad.m_iRenderFlags |= RenderNoDepthWrite | RenderDepthAlways;
    r->DrawMeshBuffer(&quad, m_pQuadMesh);
  }
  r->ClearTextureStage(0);
}

extern "C" void CreateClass_oCLS(void* kernel) {
  static_cast<Kernel*>(kernel)->RegisterPluginClass(new plug_oCLS("dummy"));
}
