#pragma once
// The 2D plane: a textured rectangle in the node's X-Y plane or turned to
// the viewer. Its texture follows the plane's own "Texture time" channel,
// not the node's time.
#include "kernel/BasePlugin.h"

class BaseMeshBuffer;
class BaseTexture;

class plug_oPLA : public BasePlugin {
 public:
  explicit plug_oPLA(const char* name);
  ~plug_oPLA() override;

  bool Init() override;
  bool UpdateSettings() override;
  ClassCode ClassId() override;
  int Kind() override { return KindObject; }
  const char* Description() override;
  bool Load(Kernel*, FileIO*) override { return true; }
  bool Save(Kernel*, FileIO*) override { return true; }
  BasePlugin* Create(const char* name) override;
  void Render(const RenderContext* ctx) override;

  enum Slot {
    kWidth = 48, kHeight = 49, kLeft = 50, kTop = 51, kRight = 52, kBottom = 53,
    kBillboarded = 54, kTextureTime = 55,
  };
  static constexpr int kTextureParameter = 32;

  BaseMeshBuffer* m_pMeshBuffer = nullptr;  // owned
  BaseTexture* m_pTexture = nullptr;        // owned

 private:
  void BuildQuad(const RenderContext* ctx);
};

extern "C" void CreateClass_oPLA(void* kernel);
