#pragma once
#include "kernel/BaseTexture.h"
#include "media/tGIF/LzwDecoder.h"

// Texture from the first image of a GIF resource, decoded by our own
// reader and LZW decoder; drawn opaque, rows in stored order.
class tGIF : public BaseTexture {
 public:
  tGIF() = default;
  ~tGIF() override;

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

 private:
  LzwDecoder m_lzw;
};

extern "C" void CreateClass_tGIF(void* kernel);
