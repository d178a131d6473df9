#pragma once
#include "kernel/BaseTexture.h"

// Texture from a JPEG resource, decoded by our JPEG layer (JpegLayer.h).
// Colour images only: a greyscale file is refused.
class plug_TJPG : public BaseTexture {
 public:
  plug_TJPG() = default;
  ~plug_TJPG() override;

  bool Init() override;
  bool Deinit() override;
  bool UpdateSettings() override;
  ClassCode ClassId() override;
  int Kind() override;
  const char* Description() override;
  BasePlugin* Create(const char* name) override;

  GLTexture* GetTextureId() override;
  bool LoadTexture(BaseResource* resource) override;
  bool Update(const RenderContext* ctx) override;
};

extern "C" void CreateClass_tJPG(void* kernel);
