#pragma once
// A BaseRenderer that records every call as text, for tests of the core
// and of the scene objects. Results of the few operations that return one
// are settable.
#include <string>
#include <vector>

#include "kernel/BaseRenderer.h"
#include "kernel/RenderContext.h"
#include "kernel/TextureStage.h"

class RecordingMeshBuffer;

class RecordingRenderer : public BaseRenderer {
 public:
  int Kind() override { return KindRenderer; }

  bool OpenDefaultWindow() override;
  bool SetMode(int width, int height, int fullscreen) override;
  bool SetWindowPosition(int x, int y) override;
  bool ShowConfigDialog() override;
  bool CloseDisplay() override;
  void ClearScreen(float r, float g, float b) override;
  void BeginPass(const RenderContext* ctx) override;
  void EndPass(const RenderContext* ctx) override;
  void SetColor(float r, float g, float b, float a, int blendType) override;
  void EnableStencil(int, int) override;
  void DisableStencil() override;
  bool IsTexture(GLTexture* texture) override;
  GLTexture* CreateTexture() override;
  void UploadTexture(GLTexture* texture, const uint32_t* pixels, int w, int h) override;
  void GrabScreenToTexture(GLTexture* texture, int w, int h) override;
  void ReadScreen(uint32_t* dst, int w, int h) override;
  void ReadScreenImage(uint32_t* dst, int w, int h) override;
  void DrawScreenImage(const uint32_t* pixels, int w, int h) override;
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
  void Present() override;
  void SetTextureStage(int unit, const TextureStage* stage) override;
  void ClearTextureStage(int unit) override;
  BaseMeshBuffer* CreateMeshBuffer() override;
  void DrawMeshBuffer(const RenderContext* ctx, BaseMeshBuffer* mesh) override;
  bool IsKeyDown(int virtualKey) override;
  void EnableLight(int n) override;
  void DisableLight(int n) override;
  void SetLightPosition(int n, float x, float y, float z) override;
  void SetLightDirection(int n, float x, float y, float z) override;
  void SetLightColor(int n, float r, float g, float b) override;
  void GetProjectionMatrix(float out[16]) override;
  void GetModelviewMatrix(float out[16]) override;

  // Calls in order, e.g. "Translate(1,2,3)", "BeginPass(1,0,t=0.5)".
  std::vector<std::string> calls;
  // Calls whose text starts with prefix.
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const;
  void Clear() {
    calls.clear();
    draws.clear();
    grabs.clear();
  }

  bool setModeResult = true;
  bool keyDown = false;
  int presents = 0;
  // Filled by Get*Matrix; identity by default.
  float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float modelview[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  // Off: calls are counted, not logged (for fuzzing and large scenes).
  bool logCalls = true;
  long long callCount = 0;

  // Push depth now, at its highest, and pops without a push.
  int depth = 0, maxDepth = 0, underflows = 0;

  // CreateMeshBuffer gives a new RecordingMeshBuffer, which belongs to the
  // caller as the real renderer's meshes do; listed here in creation order
  // (the list does not own them). Off: it gives null.
  bool giveMeshBuffers = true;
  std::vector<RecordingMeshBuffer*> meshes;

  // The units as SetTextureStage and ClearTextureStage leave them.
  TextureStage stages[4] = {};
  // Every DrawMeshBuffer: the context, the mesh and the units at the time.
  // The draw hands its context to the texture objects of units 0 and 1,
  // as the solid view does.
  struct MeshDraw {
    RenderContext ctx;
    BaseMeshBuffer* mesh;
    TextureStage stages[4];
  };
  std::vector<MeshDraw> draws;

  // Textures handed to GrabScreenToTexture, in order.
  std::vector<GLTexture*> grabs;
  // ReadScreen and ReadScreenImage copy this when it holds w * h pixels,
  // and give zeros otherwise; DrawScreenImage keeps what it is given.
  std::vector<uint32_t> screenImage;
  std::vector<uint32_t> drawnImage;

 private:
  void Record(const char* format, ...) __attribute__((format(printf, 2, 3)));
};
