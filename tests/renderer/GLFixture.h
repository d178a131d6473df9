#pragma once
// One real window for a test program (Mesa's software renderer behind
// SDL's offscreen driver), frames drawn the way the kernel drives them and
// pixels read back before Present.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "kernel/BaseMeshBuffer.h"
#include "renderer/DisplayState.h"
#include "kernel/FaceRecord.h"
#include "kernel/RenderContext.h"
#include "kernel/TextureStage.h"
#include "renderer/rOGL.h"
#include "tests/renderer/AnsweringSdlDisplay.h"
#include "tests/support/KeepLibrariesMapped.h"

namespace gltest {

inline rOGL*& Renderer() {
  static rOGL* renderer = nullptr;
  return renderer;
}

// No box may reach a screen in a test.
inline MessageAnswer UnexpectedBox(const char* text, const char* caption, MessageButtons,
                                   MessageIcon) {
  ADD_FAILURE() << "message box: " << caption << ": " << text;
  return MessageAnswer::No;
}

class WindowEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    platform = new ScopedPlatform(display.Services());
    ResetDisplayState();
    Renderer() = new rOGL();
    ASSERT_TRUE(Renderer()->SetMode(640, 480, 0)) << "no window on this display";
    ASSERT_TRUE(LiveGL());
    KeepLibrariesMapped();
  }
  void TearDown() override {
    Renderer()->CloseDisplay();
    delete Renderer();
    Renderer() = nullptr;
    delete platform;
    platform = nullptr;
  }

 private:
  AnsweringSdlDisplay display{&UnexpectedBox};
  ScopedPlatform* platform = nullptr;
};

inline RenderContext Context(int pass, int subpass, int flags = 0x50) {
  RenderContext ctx = {};
  ctx.m_pRenderer = Renderer();
  ctx.m_iRenderFlags = flags;
  ctx.m_iPass = pass;
  ctx.m_iSubPass = subpass;
  return ctx;
}

// A rectangle at depth z (negative: in front of the camera) in white, with
// texture coordinates 0 to 1 across it; vertex indices may be overridden.
inline BaseMeshBuffer* Quad(float x0, float y0, float x1, float y1, float z, int badIndex = -1) {
  BaseMeshBuffer* mesh = Renderer()->CreateMeshBuffer();
  mesh->SetNumVertices(4);
  mesh->SetNumFaces(2);
  const float corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) mesh->SetVertex(i, corners[i][0], corners[i][1], z);
  const int faces[2][3] = {{0, 1, 2}, {0, 2, 3}};
  for (int f = 0; f < 2; ++f) {
    FaceRecord face = {};
    for (int c = 0; c < 3; ++c) {
      face.m_iVertex[c] = faces[f][c];
      CornerLayer& l = face.m_Layers[c][0];
      for (float& k : l.m_fColor) k = 1.0f;
      l.m_fUV[0] = uv[faces[f][c]][0];
      l.m_fUV[1] = uv[faces[f][c]][1];
      l.m_fNormal[2] = 1.0f;
    }
    if (badIndex >= 0) face.m_iVertex[f] = badIndex;
    mesh->SetFace(f, &face);
  }
  return mesh;
}

// Covers the whole window after BeginPass's 90-degree projection.
inline BaseMeshBuffer* FullQuad(float z = -1.0f) { return Quad(-4 * -z, -2 * -z, 4 * -z, 2 * -z, z); }

struct Rgb {
  int r, g, b;
};

inline std::vector<uint32_t> ReadWindow() {
  std::vector<uint32_t> pixels(640 * 480);
  Renderer()->ReadScreen(pixels.data(), 640, 480);
  return pixels;
}

// x and y counted from the bottom-left corner.
inline Rgb At(const std::vector<uint32_t>& pixels, int x, int y, int width = 640) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&pixels[y * width + x]);
  return {b[0], b[1], b[2]};
}

inline Rgb Bytes(float r, float g, float b) {
  auto q = [](float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<int>(std::lround(v * 255.0f));
  };
  return {q(r), q(g), q(b)};
}

inline ::testing::AssertionResult Near(const Rgb& got, const Rgb& want, int tolerance = 1) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b
                                       << ") want (" << want.r << ", " << want.g << ", "
                                       << want.b << ")";
}

// One frame of a white quad over the whole window under `texture` on
// stage 0 at the given local time, read back.
inline std::vector<uint32_t> DrawTexturedWindow(BaseTexture* texture, float localTime = 0.0f) {
  rOGL& r = *Renderer();
  const TextureStage stage = {StageModulate, 255, texture, nullptr};
  RenderContext ctx = Context(1, 0);
  ctx.m_fLocalTime = localTime;
  BaseMeshBuffer* quad = FullQuad();
  r.BeginPass(&ctx);
  r.ClearScreen(0, 0, 0);
  r.SetColor(1, 1, 1, 1, 0);
  r.SetTextureStage(0, &stage);
  r.DrawMeshBuffer(&ctx, quad);
  r.ClearTextureStage(0);
  r.EndPass(&ctx);
  delete quad;
  return ReadWindow();
}

}  // namespace gltest
