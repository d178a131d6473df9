#pragma once
#include "kernel/BaseResource.h"

class BaseTexture;

struct MaterialLayer {
  int m_iCode;
  float m_fAmount;
};

// A resource with eight texture layers; its settings update fills the first
// five from the resources its parameters 0 to 4 name.
class BaseMaterial : public BaseResource {
 public:
  explicit BaseMaterial(const char* name);

  bool Deinit() override;
  bool UpdateSettings() override;
  ClassCode ClassId() override;
  const char* Description() override;
  BasePlugin* Create(const char* name) override;

  MaterialLayer m_Layers[8];
  BaseTexture* m_pTextures[8];
};
