#pragma once
#include <cstdint>

#include "kernel/BasePlugin.h"

class BaseMeshBuffer;
class BaseTexture;
struct GLTexture;
struct TextureStage;

// The renderer interface the kernel, the scene objects and the textures
// draw through. Images are rows of 32-bit pixels whose bytes are red,
// green, blue, alpha; images read from the screen start with the bottom row.
class BaseRenderer : public BasePlugin {
 public:
  BaseRenderer() : BasePlugin() {}

  int Kind() override = 0;

  virtual bool OpenDefaultWindow() = 0;
  virtual bool SetMode(int width, int height, int fullscreen) = 0;
  virtual bool SetWindowPosition(int x, int y) = 0;
  virtual bool ShowConfigDialog() = 0;
  virtual bool CloseDisplay() = 0;
  virtual void ClearScreen(float r, float g, float b) = 0;
  virtual void BeginPass(const RenderContext* ctx) = 0;
  virtual void EndPass(const RenderContext* ctx) = 0;
  virtual void SetColor(float r, float g, float b, float a, int blendType) = 0;
  virtual void EnableStencil(int, int) = 0;
  virtual void DisableStencil() = 0;
  virtual bool IsTexture(GLTexture* texture) = 0;
  virtual GLTexture* CreateTexture() = 0;
  virtual void UploadTexture(GLTexture* texture, const uint32_t* pixels, int w, int h) = 0;
  virtual void GrabScreenToTexture(GLTexture* texture, int w, int h) = 0;
  // dst must hold w * h pixels.
  virtual void ReadScreen(uint32_t* dst, int w, int h) = 0;
  virtual void ReadScreenImage(uint32_t* dst, int w, int h) = 0;
  virtual void DrawScreenImage(const uint32_t* pixels, int w, int h) = 0;
  virtual void PushMatrix() = 0;
  virtual void PopMatrix() = 0;
  virtual void LoadIdentity() = 0;
  virtual void SetPerspective(float fovY, float aspect, float zNear, float zFar) = 0;
  virtual void LookAt(float eyeX, float eyeY, float eyeZ, float centreX, float centreY,
                      float centreZ, float upX, float upY, float upZ) = 0;
  virtual void RotateXYZ(float x, float y, float z) = 0;
  virtual void Rotate(float angle, float x, float y, float z) = 0;
  virtual void Translate(float x, float y, float z) = 0;
  virtual void Scale(float x, float y, float z) = 0;
  virtual void Present() = 0;
  virtual void SetTextureStage(int unit, const TextureStage* stage) = 0;
  virtual void ClearTextureStage(int unit) = 0;
  virtual BaseMeshBuffer* CreateMeshBuffer() = 0;
  virtual void DrawMeshBuffer(const RenderContext* ctx, BaseMeshBuffer* mesh) = 0;
  virtual bool IsKeyDown(int virtualKey) = 0;
  virtual void EnableLight(int n) = 0;
  virtual void DisableLight(int n) = 0;
  virtual void SetLightPosition(int n, float x, float y, float z) = 0;
  virtual void SetLightDirection(int n, float x, float y, float z) = 0;
  virtual void SetLightColor(int n, float r, float g, float b) = 0;
  virtual void GetProjectionMatrix(float out[16]) = 0;
  virtual void GetModelviewMatrix(float out[16]) = 0;
};
