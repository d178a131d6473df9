/*
 * Builds a four-vertex, two-face quad in an owned mesh buffer and draws it with an owned texture
 * object. Init drops both objects, and UpdateSettings drops the mesh and reloads the texture
 * through ReplacePlaneTexture. Render recreates the mesh when it is missing, refills it from the
 * channels on every call and draws it only in pass 1, while children render on every pass.
 */
#include "objects/oPLA/plug_oPLA.h"

#include <new>

#include "kernel/BaseMeshBuffer.h"
#include "kernel/BaseParameter.h"
#include "kernel/BaseRenderer.h"
#include "kernel/BaseTexture.h"
#include "kernel/DebugLog.h"
#include "kernel/Kernel.h"
#include "kernel/Text.h"
#include "kernel/TextureStage.h"
#include "objects/FaceCorners.h"
#include "objects/ObjectChannels.h"
#include "objects/oPLA/PlaneTexture.h"

using objects::AddChannel;
using objects::ChannelValue;
using objects::kWideRange;
using objects::SetCorner;

plug_oPLA::plug_oPLA(const char* name) : BasePlugin(name) {
  AddChannel(this, kWidth, "Plane Width", 1.0f, -kWideRange, kWideRange, 2);
  AddChannel(this, kHeight, "Plane Height", 1.0f, -kWideRange, kWideRange);
  AddChannel(this, kLeft, "Plane U0 (left)", 0.0f, -kWideRange, kWideRange, 4);
  AddChannel(this, kTop, "Plane V0 (top)", 0.0f, -kWideRange, kWideRange);
  AddChannel(this, kRight, "Plane U1 (right)", 1.0f, -kWideRange, kWideRange);
  AddChannel(this, kBottom, "Plane V1 (bottom)", 1.0f, -kWideRange, kWideRange);
  Channel* billboard = AddChannel(this, kBillboarded, "Billboarded?", 1.0f, 0.0f, 1.0f);
  billboard->SetOptionLabel(0, "No");
  billboard->SetOptionLabel(1, "Yes");
  AddChannel(this, kTextureTime, "Texture time", 0.0f, 0.0f, kWideRange);
  // Slot 32 holds the resource name that UpdateSettings reads to reload the texture.
  m_pParameters[kTextureParameter] = new BaseParameter("Plane Texture", ParamResourceName, "");
  DebugLog("plug_oPLA '%s' created.\n", m_szName);
}

plug_oPLA::~plug_oPLA() {
  delete m_pMeshBuffer;
  delete m_pTexture;
}

bool plug_oPLA::Init() {
  DebugLog("plug_oPLA Init.\n");
  delete m_pTexture;
  m_pTexture = nullptr;
  delete m_pMeshBuffer;
  m_pMeshBuffer = nullptr;
  return true;
}

// The next Render rebuilds the mesh; the result reports only whether the texture could be made and
// loaded.
bool plug_oPLA::UpdateSettings() {
  delete m_pMeshBuffer;
  m_pMeshBuffer = nullptr;
  const BaseParameter* p = m_pParameters[kTextureParameter];
  return ReplacePlaneTexture(m_pKernel, p ? p->Text() : nullptr, &m_pTexture);
}

ClassCode plug_oPLA::ClassId() { return StringToId("oPLA"); }
const char* plug_oPLA::Description() { return "2D Plane"; }
BasePlugin* plug_oPLA::Create(const char* name) { return new (std::nothrow) plug_oPLA(name); }

// Needs a mesh buffer, and a renderer when billboarded; Render checks both first. Width and height
// are half-extents, so the default 1 makes a 2 by 2 quad.
void plug_oPLA::BuildQuad(const RenderContext* ctx) {
  const float t = ctx->m_fLocalTime;
  const float w = ChannelValue(this, kWidth, t);
  const float h = ChannelValue(this, kHeight, t);
  const float uL = ChannelValue(this, kLeft, t);
  const float vT = ChannelValue(this, kTop, t);
  const float uR = ChannelValue(this, kRight, t);
  const float vB = ChannelValue(this, kBottom, t);
  BaseMeshBuffer* m = m_pMeshBuffer;
  m->BeginUpdate();
  m->SetNumVertices(4);
  m->SetNumFaces(2);
  // Truncated, so any value below 1, such as 0.9, keeps the quad flat.
  if (TruncToInt(ChannelValue(this, kBillboarded, t)) != 0) {
    // The first two rows of the view's rotation, not normalised: the quad
    // faces the viewer whatever the nodes above turned.
    float mv[16];
    ctx->m_pRenderer->GetModelviewMatrix(mv);
    // With an identity modelview, R is (w,0,0) and U is (0,h,0), which gives the same four corners
    // as the flat branch below.
    const float R[3] = {mv[0] * w, mv[4] * w, mv[8] * w};
    const float U[3] = {mv[1] * h, mv[5] * h, mv[9] * h};
    // Both branches order the corners top-left, top-right, bottom-right, bottom-left, matching the
    // texture corners set below.
    m->SetVertex(0, U[0] - R[0], U[1] - R[1], U[2] - R[2]);
    m->SetVertex(1, R[0] + U[0], R[1] + U[1], R[2] + U[2]);
    m->SetVertex(2, R[0] - U[0], R[1] - U[1], R[2] - U[2]);
    m->SetVertex(3, -R[0] - U[0], -R[1] - U[1], -R[2] - U[2]);
  } else {
    m->SetVertex(0, -w, h, 0.0f);
    m->SetVertex(1, w, h, 0.0f);
    m->SetVertex(2, w, -h, 0.0f);
    m->SetVertex(3, -w, -h, 0.0f);
  }
  FaceRecord faces[2] = {};
  // Triangles 0-1-2 and 0-2-3; vertex 0 takes (U0,V0) and vertex 2 takes (U1,V1), so swapping left
  // and right mirrors the texture.
  SetCorner(faces[0], 0, 0, uL, vT);
  SetCorner(faces[0], 1, 1, uR, vT);
  SetCorner(faces[0], 2, 2, uR, vB);
  SetCorner(faces[1], 0, 0, uL, vT);
  SetCorner(faces[1], 1, 2, uR, vB);
  SetCorner(faces[1], 2, 3, uL, vB);
  m->SetFace(0, &faces[0]);
  m->SetFace(1, &faces[1]);
  m->EndUpdate();
}

void plug_oPLA::Render(const RenderContext* ctx) {
  if (!ctx) return;
  BaseRenderer* r = ctx->m_pRenderer;
  // The transform goes on before BuildQuad, so the billboard reads a modelview that already holds
  // this node's transform.
  ApplyTransform(ctx);
  if (r && !m_pMeshBuffer) {
    m_pMeshBuffer = r->CreateMeshBuffer();
    if (m_pMeshBuffer) {
      // Room for four vertices and two faces with none in use; BuildQuad sets the counts.
      m_pMeshBuffer->BeginUpdate();
      m_pMeshBuffer->AllocVertices(4);
      m_pMeshBuffer->AllocFaces(2);
      m_pMeshBuffer->SetNumVertices(0);
      m_pMeshBuffer->SetNumFaces(0);
      m_pMeshBuffer->EndUpdate();
    }
  }
  if (r && m_pMeshBuffer) {
    BuildQuad(ctx);
    if (ctx->m_iPass == 1) {
      const TextureStage stage = {0, 255, m_pTexture, nullptr};
      r->SetTextureStage(0, &stage);
      // The mesh draw hands this context to the texture: an animated
      // texture shows the frame of the texture time.
      RenderContext textured = *ctx;
      // The channel is sampled at the node's time, and its value becomes the time the texture
      // sees.
      textured.m_fLocalTime = ChannelValue(this, kTextureTime, ctx->m_fLocalTime);
      r->DrawMeshBuffer(&textured, m_pMeshBuffer);
      r->ClearTextureStage(0);
    }
  }
  RenderChildren(ctx);
}

extern "C" void CreateClass_oPLA(void* kernel) {
  static_cast<Kernel*>(kernel)->RegisterPluginClass(new plug_oPLA("dummy"));
}
