#pragma once
// The clear-screen object, the only one that clears the colour buffer;
// with its feedback switched on it first grabs the screen and draws it back
// as a quad under the node's colour and blend, a trail of earlier frames.
#include "kernel/BasePlugin.h"

class BaseMeshBuffer;
struct GLTexture;

class plug_oCLS : public BasePlugin {
 public:
  explicit plug_oCLS(const char* name);
  ~plug_oCLS() override;

  bool UpdateSettings() override;
  ClassCode ClassId() override;
  int Kind() override { return KindObject; }
  const char* Description() override;
  bool Load(Kernel*, FileIO*) override { return true; }
  bool Save(Kernel*, FileIO*) override { return true; }
  BasePlugin* Create(const char* name) override;
  void Render(const RenderContext* ctx) override;

  enum Slot { kFeedback = 48, kClearRed = 50, kClearGreen = 51, kClearBlue = 52 };
  static constexpr int kGrabSize = 256;

  GLTexture* m_pGrabTexture = nullptr;   // the renderer's; never released
  BaseMeshBuffer* m_pQuadMesh = nullptr; // owned

 private:
  void BuildQuad();
};

extern "C" void CreateClass_oCLS(void* kernel);
