/*
 * Builds an owned tube mesh from the channels on every render, draws it with an owned texture
 * object in pass 1, then renders the children. Init drops the mesh and the texture; UpdateSettings
 * drops the mesh and reloads the texture through ReplacePlaneTexture. BuildTube lays S segments
 * around the cross-section and 11 rings along Z, then two triangles per quad between neighbouring
 * rings and segments, each corner with alpha from DepthCue.
 */
#include "objects/oTU1/plug_oTU1.h"

#include <cmath>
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

plug_oTU1::plug_oTU1(const char* name) : BasePlugin(name) {
  AddChannel(this, kWidth, "Tunnel Width", 1.0f, -kWideRange, kWideRange, 3);
  AddChannel(this, kHeight, "Tunnel Height", 1.0f, -kWideRange, kWideRange);
  AddChannel(this, kLength, "Tunnel Depth/Length", 5.0f, -kWideRange, kWideRange);
  AddChannel(this, kSegments, "Segments", 20.0f, 3.0f, 100.0f);
  AddChannel(this, kRings, "Rings", 0.0f, 0.0f, 100.0f, 3);
  AddChannel(this, kAmplitude, "Ring amplitude", 1.0f, -kWideRange, kWideRange);
  AddChannel(this, kSharpness, "Rings sharpness", 0.0f, 0.0f, 100.0f);
  AddChannel(this, kUTiling, "Tunnel U Tiling", 1.0f, -kWideRange, kWideRange, 2);
  AddChannel(this, kVTiling, "Tunnel V Tiling", 1.0f, -kWideRange, kWideRange);
  AddChannel(this, kUOffset, "Tunnel U Offset", 1.0f, -kWideRange, kWideRange, 2);
  AddChannel(this, kVOffset, "Tunnel V Offset", 1.0f, -kWideRange, kWideRange);
  AddChannel(this, kDepthCurve, "Depthcueing curve", 1.0f, -kWideRange, kWideRange);
  m_pParameters[kTextureParameter] = new BaseParameter("Plane Texture", ParamResourceName, "");
  DebugLog("plug_oTU1 '%s' created.\n", m_szName);
}

plug_oTU1::~plug_oTU1() {
  delete m_pMeshBuffer;
  delete m_pTexture;
}

bool plug_oTU1::Init() {
  DebugLog("plug_oTU1 Init.\n");
  delete m_pTexture;
  m_pTexture = nullptr;
  delete m_pMeshBuffer;
  m_pMeshBuffer = nullptr;
  return true;
}

bool plug_oTU1::UpdateSettings() {
  delete m_pMeshBuffer;
  m_pMeshBuffer = nullptr;
  const BaseParameter* p = m_pParameters[kTextureParameter];
  return ReplacePlaneTexture(m_pKernel, p ? p->Text() : nullptr, &m_pTexture);
}

ClassCode plug_oTU1::ClassId() { return StringToId("oTU1"); }
const char* plug_oTU1::Description() { return "Tunnel: Type 1"; }
BasePlugin* plug_oTU1::Create(const char* name) { return new (std::nothrow) plug_oTU1(name); }

float plug_oTU1::DepthCue(float d, float c) {
  if (d == 0.0f) return 1.0f;
  // Returns |c|/|d|: with c 1, d 5 gives 0.2 and d 1 gives 1. A d of 0, the middle ring, is fixed
  // at 1 so nothing divides by zero.
  return static_cast<float>(1.0 / (std::fabs(static_cast<double>(d)) / std::fabs(c)));
}

void plug_oTU1::BuildTube(float t) {
  const double w = ChannelValue(this, kWidth, t);
  const double h = ChannelValue(this, kHeight, t);
  const double L = ChannelValue(this, kLength, t);
  int S = TruncToInt(ChannelValue(this, kSegments, t));
  const double R = ChannelValue(this, kRings, t);
  const double A = ChannelValue(this, kAmplitude, t);
  const double uTile = ChannelValue(this, kUTiling, t);
  const double vTile = ChannelValue(this, kVTiling, t);
  const double uOff = ChannelValue(this, kUOffset, t);
  const double vOff = ChannelValue(this, kVOffset, t);
  const float c = ChannelValue(this, kDepthCurve, t);
  // With S 0 there are no faces, and every loop that divides by S is skipped.
  if (S < 0) S = 0;
  if (S > kMaxSegments) S = kMaxSegments;

  BaseMeshBuffer* m = m_pMeshBuffer;
  m->BeginUpdate();
  m->SetNumVertices((S + 1) * kRingCount);
  m->SetNumFaces(S * 20);
  // 6.28 rather than 2 pi: the closing segment is a little wider.
  const double turn = 6.28f;
  for (int s = 0; s < S; ++s) {
    // Example: S 20 and s 5 give a 1.57; with Rings 0, k is 1 and the point lies at about (w, 0),
    // on a plain ellipse with half-axes w and h.
    const double a = static_cast<double>(s) / S * turn;
    // Rings sets how many lobes run around the section and Amplitude sets their depth: Rings 4
    // with Amplitude 1 makes k swing between 0 and 2.
    const double k = std::sin(a * R) * A + 1.0;
    const double x = std::sin(a) * (w * k);
    const double y = std::cos(a) * (h * k);
    for (int j = 0; j < kRingCount; ++j) {
      // Ring j sits at j/11 of L past -L/2: with L 5, ring 0 is at -2.5 and ring 10 at about 2.05.
      const double z = static_cast<double>(j) / kRingCount * L - L / 2.0;
      m->SetVertex(s * kRingCount + j, static_cast<float>(x), static_cast<float>(y),
                   static_cast<float>(z));
    }
  }
  // No face uses the last ring of counted vertices; it repeats the first
  // segment (angle 0), so even the points view shows nothing stray.
  if (S > 0)
    for (int j = 0; j < kRingCount; ++j) {
      const double z = static_cast<double>(j) / kRingCount * L - L / 2.0;
      m->SetVertex(S * kRingCount + j, 0.0f, static_cast<float>(h), static_cast<float>(z));
    }

  for (int s = 0; s < S; ++s) {
    // Wraps the last segment's faces back to segment 0.
    const int n = (s + 1) % S;
    // The texture coordinate around the tube takes the V Tiling and V Offset channels; the one
    // along it, below, takes the U pair.
    const float uA = static_cast<float>(static_cast<double>(s) / S * vTile + vOff);
    const float uB = static_cast<float>(static_cast<double>(s + 1) / S * vTile + vOff);
    for (int j = 0; j < kRingCount - 1; ++j) {
      const float vA = static_cast<float>(static_cast<double>(j) / kRingCount * uTile + uOff);
      const float vB = static_cast<float>(static_cast<double>(j + 1) / kRingCount * uTile + uOff);
      // Ring j is j-5 rings from the middle ring 5, and ring j+1 is j-4 rings from it: with c 1,
      // rings 0 and 10 get alpha 0.2 and ring 5 gets 1.
      const float alphaA = DepthCue(static_cast<float>(j - 5), c);
      const float alphaB = DepthCue(static_cast<float>(j - 4), c);
      const int here = s * kRingCount + j;
      const int next = n * kRingCount + j;
      FaceRecord faces[2] = {};
      // Each quad becomes two triangles that share the diagonal from here+1 to next.
      SetCorner(faces[0], 0, here + 1, uA, vB, alphaB);
      SetCorner(faces[0], 1, next + 1, uB, vB, alphaB);
      SetCorner(faces[0], 2, next, uB, vA, alphaA);
      SetCorner(faces[1], 0, here + 1, uA, vB, alphaB);
      SetCorner(faces[1], 1, next, uB, vA, alphaA);
      SetCorner(faces[1], 2, here, uA, vA, alphaA);
      // Each segment owns 10 quads, which is 20 faces, matching the S * 20 face count set above.
      const int face = 2 * (s * (kRingCount - 1) + j);
      m->SetFace(face, &faces[0]);
      m->SetFace(face + 1, &faces[1]);
    }
  }
  m->EndUpdate();
}

void plug_oTU1::Render(const RenderContext* ctx) {
  if (!ctx) return;
  BaseRenderer* r = ctx->m_pRenderer;
  ApplyTransform(ctx);
  if (r && !m_pMeshBuffer) {
    m_pMeshBuffer = r->CreateMeshBuffer();
    if (m_pMeshBuffer) {
      m_pMeshBuffer->BeginUpdate();
      m_pMeshBuffer->AllocVertices(1000);
      m_pMeshBuffer->AllocFaces(1000);
      m_pMeshBuffer->SetNumVertices(0);
      m_pMeshBuffer->SetNumFaces(0);
      m_pMeshBuffer->EndUpdate();
    }
  }
  // The tube is rebuilt on every pass but drawn only in pass 1.
  if (m_pMeshBuffer) BuildTube(ctx->m_fLocalTime);
  // Children render only after a pass 1 draw, never in other passes or without a renderer.
  if (ctx->m_iPass != 1 || !r) return;

  const TextureStage stage = {0, 255, m_pTexture, nullptr};
  r->SetTextureStage(0, &stage);
  // Units 1 to 3 are cleared, so only the tunnel texture applies.
  for (int unit = 1; unit <= 3; ++unit) r->ClearTextureStage(unit);
  if (m_pMeshBuffer) {
    const RenderContext draw = *ctx;
    r->DrawMeshBuffer(&draw, m_pMeshBuffer);
  }
  r->ClearTextureStage(0);
  RenderChildren(ctx);
}

extern "C" void CreateClass_oTU1(void* kernel) {
  static_cast<Kernel*>(kernel)->RegisterPluginClass(new plug_oTU1("dummy"));
}
