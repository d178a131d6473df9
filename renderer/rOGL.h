/*
 * Declares the OpenGL renderer plug-in, whose methods are spread over the display, state, texture
 * and mesh sources named in the section comments. The kernel reaches it through BaseRenderer. Its
 * window and frame methods drive the display platform, the pass and matrix methods set GL state,
 * and the textures and meshes it creates are drawn through it. Its fields hold the screen texture
 * and read-back buffer, four texture stages, the window size and position, and the current colour.
 */
#pragma once
// The OpenGL renderer plug-in and owner of the program's one window.
#include <cstdint>
#include <memory>

#include "kernel/BaseRenderer.h"
#include "renderer/GLTexture.h"
#include "kernel/TextureStage.h"

struct InputEvent;

class rOGL : public BaseRenderer {
 public:
  rOGL();
  explicit rOGL(const char* name);  // the prototype's name is not kept
  ~rOGL() override;

  // Init, UpdateSettings, Load and Save do nothing and report success, and Render draws nothing.
  bool Init() override { return true; }
  bool Deinit() override;
  bool UpdateSettings() override { return true; }
  ClassCode ClassId() override;
  // The player checks this kind before it treats the object as the kernel's renderer.
  int Kind() override { return KindRenderer; }
  const char* Description() override { return "OpenGL Renderer"; }
  bool Load(Kernel*, FileIO*) override { return true; }
  bool Save(Kernel*, FileIO*) override { return true; }
  BasePlugin* Create(const char* name) override;
  void Render(const RenderContext*) override {}

  // Window and frame (rOGLDisplay.cpp).
  bool OpenDefaultWindow() override;
  bool SetMode(int width, int height, int fullscreen) override;
  bool SetWindowPosition(int x, int y) override;
  bool ShowConfigDialog() override;
  bool CloseDisplay() override;
  void Present() override;
  bool IsKeyDown(int virtualKey) override;
  bool CreateDisplay(int width, int height, int bits, int fullscreen);
  bool CheckExtensions();
  // True when one line of the newline-separated list equals name exactly.
  static bool HasExtension(const char* list, const char* name);
  // What the window procedure does with one event of the renderer's window.
  static void WindowProc(const InputEvent& event);

  // Passes, render state, matrices, lights (rOGLState.cpp).
  void ClearScreen(float r, float g, float b) override;
  void BeginPass(const RenderContext* ctx) override;
  void EndPass(const RenderContext* ctx) override;
  void SetColor(float r, float g, float b, float a, int blendType) override;
  void EnableStencil(int, int) override;
  void DisableStencil() override;
  void PushMatrix() override;
  void PopMatrix() override;
  void LoadIdentity() override;
  void SetPerspective(float fovY, float aspect, float zNear, float zFar) override;
  void LookAt(float eyeX, float eyeY, float eyeZ, float centreX, float centreY, float centreZ,
              float upX, float upY, float upZ) override;
  void RotateXYZ(float x, float y, float z) override;
  void Rotate(float angle, float x, float y, float z) override;
  void Translate(float x, float y, float z) override;
  void Scale(float x, float y, float z) override;
  void EnableLight(int n) override;
  void DisableLight(int n) override;
  void SetLightPosition(int n, float x, float y, float z) override;
  void SetLightDirection(int n, float x, float y, float z) override;
  void SetLightColor(int n, float r, float g, float b) override;
  void GetProjectionMatrix(float out[16]) override;
  void GetModelviewMatrix(float out[16]) override;

  // Textures, stages, screen read-back (rOGLTextures.cpp).
  bool IsTexture(GLTexture* texture) override;
  GLTexture* CreateTexture() override;
  void UploadTexture(GLTexture* texture, const uint32_t* pixels, int w, int h) override;
  void GrabScreenToTexture(GLTexture* texture, int w, int h) override;
  void ReadScreen(uint32_t* dst, int w, int h) override;
  void ReadScreenImage(uint32_t* dst, int w, int h) override;
  void DrawScreenImage(const uint32_t* pixels, int w, int h) override;
  void SetTextureStage(int unit, const TextureStage* stage) override;
  void ClearTextureStage(int unit) override;

  // Meshes (rOGLMesh.cpp).
  BaseMeshBuffer* CreateMeshBuffer() override;
  void DrawMeshBuffer(const RenderContext* ctx, BaseMeshBuffer* mesh) override;

  std::unique_ptr<GLTexture> m_pScreenTexture;
  TextureStage m_Stages[4];
  std::unique_ptr<uint32_t[]> m_pScreenBuffer;  // m_iWidth x m_iHeight pixels
  // Starts at 640x480, the same size the player puts in the settings.
  int m_iWidth = 640;
  int m_iHeight = 480;
  int m_iWindowX = 0;
  int m_iWindowY = 0;
  // The current colour as RGBA, starting as opaque white.
  float m_fColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  int m_bTransparent = 0;
};

// The C-linkage factory that RegisterStaticClasses calls with the kernel as an untyped pointer.
extern "C" void CreateClass_rOGL(void* kernel);
