// Renderer textures, texture stages and screen read-back.
#include "kernel/DebugLog.h"
#include "renderer/DisplayState.h"
#include "renderer/ScreenScale.h"
#include "kernel/Text.h"
#include "renderer/TextureHandle.h"
#include "renderer/rOGL.h"

// GL reports a name that was generated but never bound as no texture.
bool rOGL::IsTexture(GLTexture* texture) {
  if (IsAbsentHandle(texture) || !LiveGL()) return false;
  return glIsTexture(texture->m_uGLName) == GL_TRUE;
}

// Plain new is used, so failure throws rather than returning null; the caller owns the result.
GLTexture* rOGL::CreateTexture() {
  GLTexture* texture = new GLTexture();
  if (LiveGL()) glGenTextures(1, &texture->m_uGLName);
  return texture;
}

// Uploading at the size already recorded only replaces the pixels. Any other size reallocates the
// storage and sets linear filtering, repeat wrapping and modulate on the active unit. For example,
// the 4x4 placeholder is replaced by the first 320x240 upload, and later 320x240 uploads take the
// quick path. The texture stays bound afterwards.
void rOGL::UploadTexture(GLTexture* texture, const uint32_t* pixels, int w, int h) {
  if (IsAbsentHandle(texture) || !LiveGL() || !pixels || w <= 0 || h <= 0) return;
  glBindTexture(GL_TEXTURE_2D, texture->m_uGLName);
  if (w == texture->m_iWidth && h == texture->m_iHeight) {
    DebugLog("opengl: update old texture( %d, %X, %d, %d )\n", texture->m_uGLName,
             AddressBits(pixels), texture->m_iWidth, texture->m_iHeight);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return;
  }
  DebugLog("opengl: upload new texture( %d, %X, %d, %d )\n", texture->m_uGLName,
           AddressBits(pixels), w, h);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  texture->m_iWidth = w;
  texture->m_iHeight = h;
}

void rOGL::GrabScreenToTexture(GLTexture* texture, int w, int h) {
  // One fixed buffer instead of an allocation per frame; sizes beyond it
  // are refused.
  static uint32_t buffer[65536];
  // The product is taken in 64 bits so large sizes cannot overflow; 256x256 fits, while 320x240,
  // at 76800 pixels, is refused.
  if (w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > 65536) return;
  ReadScreen(buffer, w, h);
  UploadTexture(texture, buffer, w, h);
}

void rOGL::ReadScreen(uint32_t* dst, int w, int h) {
  // glFinish makes the read wait for drawing to end. The whole window is read into the
  // window-sized buffer from CreateDisplay and then scaled to w x h.
  if (!LiveGL() || !dst || !m_pScreenBuffer || w <= 0 || h <= 0) return;
  glFinish();
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, m_iWidth, m_iHeight, GL_RGBA, GL_UNSIGNED_BYTE, m_pScreenBuffer.get());
  ScaleScreenImage(m_pScreenBuffer.get(), m_iWidth, m_iHeight, dst, w, h);
}

void rOGL::ReadScreenImage(uint32_t* dst, int w, int h) { ReadScreen(dst, w, h); }

// With identity projection and modelview, the quad from -1 to 1 covers the viewport, and ONE/ZERO
// blending overwrites it. Texture (0,0) at the bottom left matches glReadPixels' bottom-up rows.
// Texturing stays on in unit 0 and the blend function stays changed until the next SetColor.
void rOGL::DrawScreenImage(const uint32_t* pixels, int w, int h) {
  if (!LiveGL()) return;
  SelectTextureUnit(0);
  UploadTexture(m_pScreenTexture.get(), pixels, w, h);
  MatrixStacks& m = Display().matrices;
  m.SetMode(GL_PROJECTION);
  glLoadIdentity();
  m.SetMode(GL_TEXTURE);
  glLoadIdentity();
  m.SetMode(GL_MODELVIEW);
  glLoadIdentity();
  glBlendFunc(GL_ONE, GL_ZERO);
  glEnable(GL_BLEND);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnable(GL_TEXTURE_2D);
  glBegin(GL_QUADS);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glNormal3f(0.0f, 0.0f, -1.0f);
  glTexCoord2f(1.0f, 1.0f);
  glVertex3f(1.0f, 1.0f, 0.0f);
  glTexCoord2f(0.0f, 1.0f);
  glVertex3f(-1.0f, 1.0f, 0.0f);
  glTexCoord2f(0.0f, 0.0f);
  glVertex3f(-1.0f, -1.0f, 0.0f);
  glTexCoord2f(1.0f, 0.0f);
  glVertex3f(1.0f, -1.0f, 0.0f);
  glEnd();
}

// Units 0 to 3 only. A null stage clears just the object pointer, keeping m_uTextureId and the
// flags, so ApplyStage then falls back to the raw handle.
void rOGL::SetTextureStage(int unit, const TextureStage* stage) {
  if (unit < 0 || unit > 3) return;
  if (!stage)
    m_Stages[unit].m_pTexture = nullptr;
  else
    m_Stages[unit] = *stage;
}

void rOGL::ClearTextureStage(int unit) {
  if (unit >= 0 && unit <= 3) m_Stages[unit].m_pTexture = nullptr;
}
