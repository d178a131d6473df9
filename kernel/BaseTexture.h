#pragma once
#include <cstdint>

#include "kernel/BasePlugin.h"

class BaseResource;
struct GLTexture;

// The renderer-texture value a texture object holds until its settings
// update gives it a real one; the renderer treats it as no texture.
inline GLTexture* const kNoTexture = reinterpret_cast<GLTexture*>(static_cast<intptr_t>(-2));

// An image object made from a resource: decoded RGBA pixels and the
// renderer texture they are uploaded to.
//
// Binary contract: GetTextureId, LoadTexture and Update follow BasePlugin's
// operations in the virtual table, in this order, and the four fields keep
// their order; plug-in textures rely on both. Append only.
class BaseTexture : public BasePlugin {
 public:
  BaseTexture() : BasePlugin() {}

  bool Init() override = 0;
  bool Deinit() override = 0;
  bool UpdateSettings() override = 0;  // must cope with m_pPixels null
  ClassCode ClassId() override = 0;
  int Kind() override = 0;
  BasePlugin* Create(const char* name) override = 0;

  virtual GLTexture* GetTextureId() = 0;
  virtual bool LoadTexture(BaseResource* resource) = 0;
  // Brings the texture to ctx->m_fLocalTime; returns true.
  virtual bool Update(const RenderContext* ctx) = 0;

  GLTexture* m_uTextureId = kNoTexture;
  int m_iWidth = 0;
  int m_iHeight = 0;
  uint32_t* m_pPixels = nullptr;  // bytes in memory: red, green, blue, alpha
};
