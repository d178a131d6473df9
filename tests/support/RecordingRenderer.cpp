/*
 * Implements the recording renderer. Each override passes a printf-style text to Record, which
 * counts every call and appends the text to calls only while logCalls is on, then returns the
 * test-set result where the interface wants one. Several calls also keep state for later checks:
 * matrix push depth, the texture stage units that DrawMeshBuffer copies, screen grabs, pixels
 * handed over and created meshes. Float arguments go through D so that %g gets a double, which
 * prints 0.5 as "0.5" and 1.0 as "1".
 */
#include "tests/support/RecordingRenderer.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "kernel/BaseTexture.h"
#include "kernel/TextureStage.h"
#include "tests/support/RecordingMeshBuffer.h"

// callCount rises even when logging is off, so tests can still count calls; vsnprintf cuts any
// text longer than 511 characters.
void RecordingRenderer::Record(const char* format, ...) {
  ++callCount;
  if (!logCalls) return;
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  calls.emplace_back(text);
}

// A call shorter than the prefix compares only its own characters against the whole prefix, so it
// never matches; an empty prefix matches every call.
std::vector<std::string> RecordingRenderer::CallsStartingWith(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& c : calls)
    if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
  return out;
}

namespace {
double D(float f) { return static_cast<double>(f); }
}  // namespace

bool RecordingRenderer::OpenDefaultWindow() { Record("OpenDefaultWindow()"); return true; }
bool RecordingRenderer::SetMode(int w, int h, int fs) {
  Record("SetMode(%d,%d,%d)", w, h, fs);
  return setModeResult;
}
bool RecordingRenderer::SetWindowPosition(int x, int y) { Record("SetWindowPosition(%d,%d)", x, y); return true; }
bool RecordingRenderer::ShowConfigDialog() { Record("ShowConfigDialog()"); return true; }
bool RecordingRenderer::CloseDisplay() { Record("CloseDisplay()"); return true; }
void RecordingRenderer::ClearScreen(float r, float g, float b) { Record("ClearScreen(%g,%g,%g)", D(r), D(g), D(b)); }
void RecordingRenderer::BeginPass(const RenderContext* c) {
  Record("BeginPass(%d,%d,t=%g,%g,%g,flags=%d)", c->m_iPass, c->m_iSubPass, D(c->m_fTime),
         D(c->m_fLocalTime), D(c->m_fParentTime), c->m_iRenderFlags);
}
void RecordingRenderer::EndPass(const RenderContext* c) { Record("EndPass(%d,%d)", c->m_iPass, c->m_iSubPass); }
void RecordingRenderer::SetColor(float r, float g, float b, float a, int t) {
  Record("SetColor(%g,%g,%g,%g,%d)", D(r), D(g), D(b), D(a), t);
}
void RecordingRenderer::EnableStencil(int a, int b) { Record("EnableStencil(%d,%d)", a, b); }
void RecordingRenderer::DisableStencil() { Record("DisableStencil()"); }
// Handles are compared as integers: null, and any pointer that converts to a non-positive value,
// is not a texture, while handles from CreateTexture are.
bool RecordingRenderer::IsTexture(GLTexture* t) {
  Record("IsTexture()");
  return reinterpret_cast<intptr_t>(t) > 0;
}
GLTexture* RecordingRenderer::CreateTexture() {
  Record("CreateTexture()");
  // Distinct, never dereferenced handles.
  static intptr_t next = 0x1000;
  next += 0x10;
  return reinterpret_cast<GLTexture*>(next);
}
void RecordingRenderer::UploadTexture(GLTexture*, const uint32_t*, int w, int h) { Record("UploadTexture(%d,%d)", w, h); }
void RecordingRenderer::GrabScreenToTexture(GLTexture* texture, int w, int h) {
  Record("GrabScreenToTexture(%d,%d)", w, h);
  grabs.push_back(texture);
}

namespace {
void FillFrom(const std::vector<uint32_t>& image, uint32_t* dst, int w, int h) {
  // Null destinations and non-positive sizes write nothing.
  if (!dst || w <= 0 || h <= 0) return;
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  // Only an image of exactly w * h pixels is copied, for example 6 values for 2 by 3; any other
  // size, including an empty screenImage, gives all zeros.
  if (image.size() == n)
    std::memcpy(dst, image.data(), n * sizeof(uint32_t));
  else
    std::memset(dst, 0, n * sizeof(uint32_t));
}
}  // namespace

void RecordingRenderer::ReadScreen(uint32_t* dst, int w, int h) {
  Record("ReadScreen(%d,%d)", w, h);
  FillFrom(screenImage, dst, w, h);
}
void RecordingRenderer::ReadScreenImage(uint32_t* dst, int w, int h) {
  Record("ReadScreenImage(%d,%d)", w, h);
  FillFrom(screenImage, dst, w, h);
}
void RecordingRenderer::DrawScreenImage(const uint32_t* pixels, int w, int h) {
  Record("DrawScreenImage(%d,%d)", w, h);
  if (pixels && w > 0 && h > 0)
    drawnImage.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h));
}
void RecordingRenderer::PushMatrix() {
  Record("PushMatrix()");
  // maxDepth keeps the highest depth ever reached: push, push, pop, push leaves depth at 2 and
  // maxDepth at 2.
  if (++depth > maxDepth) maxDepth = depth;
}
void RecordingRenderer::PopMatrix() {
  Record("PopMatrix()");
  // A pop at depth 0 adds to underflows and leaves depth at 0, so later pushes still count from
  // zero.
  if (depth == 0)
    ++underflows;
  else
    --depth;
}
void RecordingRenderer::LoadIdentity() { Record("LoadIdentity()"); }
void RecordingRenderer::SetPerspective(float f, float a, float n, float z) {
  Record("SetPerspective(%g,%g,%g,%g)", D(f), D(a), D(n), D(z));
}
void RecordingRenderer::LookAt(float ex, float ey, float ez, float cx, float cy, float cz, float ux, float uy, float uz) {
  Record("LookAt(%g,%g,%g,%g,%g,%g,%g,%g,%g)", D(ex), D(ey), D(ez), D(cx), D(cy), D(cz), D(ux), D(uy), D(uz));
}
void RecordingRenderer::RotateXYZ(float x, float y, float z) { Record("RotateXYZ(%g,%g,%g)", D(x), D(y), D(z)); }
void RecordingRenderer::Rotate(float a, float x, float y, float z) { Record("Rotate(%g,%g,%g,%g)", D(a), D(x), D(y), D(z)); }
void RecordingRenderer::Translate(float x, float y, float z) { Record("Translate(%g,%g,%g)", D(x), D(y), D(z)); }
void RecordingRenderer::Scale(float x, float y, float z) { Record("Scale(%g,%g,%g)", D(x), D(y), D(z)); }
void RecordingRenderer::Present() {
  ++presents;
  Record("Present()");
}
void RecordingRenderer::SetTextureStage(int unit, const TextureStage* s) {
  if (s)
    Record("SetTextureStage(%d,flags=%d)", unit, s->m_iFlags);
  else
    Record("SetTextureStage(%d,null)", unit);
  // Units outside 0 to 3 are logged but not stored.
  if (unit < 0 || unit > 3) return;
  if (s)
    stages[unit] = *s;
  else
    stages[unit].m_pTexture = nullptr;
}
void RecordingRenderer::ClearTextureStage(int unit) {
  Record("ClearTextureStage(%d)", unit);
  if (unit >= 0 && unit <= 3) stages[unit].m_pTexture = nullptr;
}
BaseMeshBuffer* RecordingRenderer::CreateMeshBuffer() {
  Record("CreateMeshBuffer()");
  if (!giveMeshBuffers) return nullptr;
  RecordingMeshBuffer* mesh = new RecordingMeshBuffer();
  // The mesh takes logCalls as it is now; changing logCalls later does not reach meshes already
  // made.
  mesh->logCalls = logCalls;
  meshes.push_back(mesh);
  return mesh;
}
void RecordingRenderer::DrawMeshBuffer(const RenderContext* c, BaseMeshBuffer* mesh) {
  Record("DrawMeshBuffer(%d,%d)", c->m_iPass, c->m_iSubPass);
  MeshDraw draw;
  draw.ctx = *c;
  draw.mesh = mesh;
  // The units are copied as they stand, so later SetTextureStage calls don't change a recorded
  // draw.
  for (int i = 0; i < 4; ++i) draw.stages[i] = stages[i];
  if (logCalls) draws.push_back(draw);
  // Texture updates run whether or not the draw is recorded, so textures behave the same with
  // logging off.
  for (int unit = 0; unit < 2; ++unit)
    if (BaseTexture* texture = stages[unit].m_pTexture) texture->Update(c);
}
bool RecordingRenderer::IsKeyDown(int key) {
  Record("IsKeyDown(%d)", key);
  return keyDown;
}
void RecordingRenderer::EnableLight(int n) { Record("EnableLight(%d)", n); }
void RecordingRenderer::DisableLight(int n) { Record("DisableLight(%d)", n); }
void RecordingRenderer::SetLightPosition(int n, float x, float y, float z) {
  Record("SetLightPosition(%d,%g,%g,%g)", n, D(x), D(y), D(z));
}
void RecordingRenderer::SetLightDirection(int n, float x, float y, float z) {
  Record("SetLightDirection(%d,%g,%g,%g)", n, D(x), D(y), D(z));
}
void RecordingRenderer::SetLightColor(int n, float r, float g, float b) {
  Record("SetLightColor(%d,%g,%g,%g)", n, D(r), D(g), D(b));
}
void RecordingRenderer::GetProjectionMatrix(float out[16]) {
  Record("GetProjectionMatrix()");
  // Tests set projection and modelview beforehand; these two methods copy all 16 floats to the
  // caller.
  std::memcpy(out, projection, sizeof projection);
}
void RecordingRenderer::GetModelviewMatrix(float out[16]) {
  Record("GetModelviewMatrix()");
  std::memcpy(out, modelview, sizeof modelview);
}
