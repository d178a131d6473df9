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
// Angles are in degrees, colours 0..1, sizes in pixels.
//
// Binary contract: plug-in libraries call and implement these operations by
// their position in the virtual table, after BasePlugin's. Append only:
// never reorder, remove or change the signature of an operation.
class BaseRenderer : public BasePlugin {
 public:
  BaseRenderer() : BasePlugin() {}

  int Kind() override = 0;

  // A 640 x 480 window with 32-bit colour, never full screen; true on success.
  virtual bool OpenDefaultWindow() = 0;
  // Closes an open window, opens width x height pixels; full screen when fullscreen != 0.
  virtual bool SetMode(int width, int height, int fullscreen) = 0;
  // Window position in screen pixels, for the next open and the open window.
  virtual bool SetWindowPosition(int x, int y) = 0;
  // Shows the renderer's configuration message; true.
  virtual bool ShowConfigDialog() = 0;
  // Releases context and window, restores the desktop mode; true.
  virtual bool CloseDisplay() = 0;
  // Clears colour to (r, g, b, 1), each 0..1, and depth to the far value.
  virtual void ClearScreen(float r, float g, float b) = 0;
  // Default projection, identity model-view; subpass 0 clears depth, subpass 1 stops depth writes.
  virtual void BeginPass(const RenderContext* ctx) = 0;
  // Allows depth writes again.
  virtual void EndPass(const RenderContext* ctx) = 0;
  // Current colour, each 0..1; blend type 0 normal, 1 additive, 2 subtractive, 3 multiplying
  // (1 to 3 transparent), any other value normal.
  virtual void SetColor(float r, float g, float b, float a, int blendType) = 0;
  // Stencil test on; both arguments are ignored.
  virtual void EnableStencil(int, int) = 0;
  // Stencil test off.
  virtual void DisableStencil() = 0;
  // True only for a live renderer texture; null, -2 (kNoTexture) and other negatives are false.
  virtual bool IsTexture(GLTexture* texture) = 0;
  // A new texture with no image (0 x 0), owned by the caller.
  virtual GLTexture* CreateTexture() = 0;
  // w x h RGBA pixels become the texture's image.
  virtual void UploadTexture(GLTexture* texture, const uint32_t* pixels, int w, int h) = 0;
  // The frame buffer scaled to w x h (w * h at most 65,536) into the texture.
  virtual void GrabScreenToTexture(GLTexture* texture, int w, int h) = 0;
  // The frame buffer scaled to w x h into dst (w * h pixels, bottom row first), alpha 255.
  virtual void ReadScreen(uint32_t* dst, int w, int h) = 0;
  // The same as ReadScreen.
  virtual void ReadScreenImage(uint32_t* dst, int w, int h) = 0;
  // w x h RGBA pixels (bottom row first) stretched over the whole window.
  virtual void DrawScreenImage(const uint32_t* pixels, int w, int h) = 0;
  // Pushes the current (model-view) matrix.
  virtual void PushMatrix() = 0;
  // Pops the current matrix.
  virtual void PopMatrix() = 0;
  // The current matrix becomes the identity.
  virtual void LoadIdentity() = 0;
  // Replaces the projection: vertical field of view in degrees, width / height, clip distances.
  virtual void SetPerspective(float fovY, float aspect, float zNear, float zFar) = 0;
  // Multiplies a viewing transform from eye towards centre, with up, onto the current matrix.
  virtual void LookAt(float eyeX, float eyeY, float eyeZ, float centreX, float centreY,
                      float centreZ, float upX, float upY, float upZ) = 0;
  // Rotates x degrees about X, then y about Y, then z about Z.
  virtual void RotateXYZ(float x, float y, float z) = 0;
  // Rotates angle degrees about the axis (x, y, z).
  virtual void Rotate(float angle, float x, float y, float z) = 0;
  // Translates by (x, y, z) in scene units.
  virtual void Translate(float x, float y, float z) = 0;
  // Scales by the factors (x, y, z); 1 keeps the size.
  virtual void Scale(float x, float y, float z) = 0;
  // Shows the frame, puts the frame rate in the caption, handles at most one window message.
  virtual void Present() = 0;
  // Copies the record into stage unit 0 to 3 (others ignored); null clears the stage's texture.
  virtual void SetTextureStage(int unit, const TextureStage* stage) = 0;
  // Clears the texture of stage unit 0 to 3.
  virtual void ClearTextureStage(int unit) = 0;
  // A new empty mesh, owned by the caller.
  virtual BaseMeshBuffer* CreateMeshBuffer() = 0;
  // Draws in pass 1 only, in the subpass of the current colour's transparency; null draws nothing.
  virtual void DrawMeshBuffer(const RenderContext* ctx, BaseMeshBuffer* mesh) = 0;
  // True once any key went down or up in the window; the key code is ignored.
  virtual bool IsKeyDown(int virtualKey) = 0;
  // Light n (0 to 7) on; light 0 also turns lighting on.
  virtual void EnableLight(int n) = 0;
  // Light n off; light 0 also turns lighting off.
  virtual void DisableLight(int n) = 0;
  // Light n becomes directional, shining from (x, y, z).
  virtual void SetLightPosition(int n, float x, float y, float z) = 0;
  // Does nothing.
  virtual void SetLightDirection(int n, float x, float y, float z) = 0;
  // Light n: black ambient, (r, g, b, 1) diffuse and specular, each 0..1.
  virtual void SetLightColor(int n, float r, float g, float b) = 0;
  // Copies the projection matrix, column by column.
  virtual void GetProjectionMatrix(float out[16]) = 0;
  // Copies the model-view matrix, column by column.
  virtual void GetModelviewMatrix(float out[16]) = 0;
};
