#pragma once
class BaseTexture;
struct GLTexture;

// Bits of TextureStage::m_iFlags.
enum TextureStageFlags {
  StageModulate = 0x001,
  StageAdd = 0x002,
  StageModulate2 = 0x008,
  StageSphereMap = 0x100,
};

// The binding of one texture unit, copied whole by SetTextureStage.
struct TextureStage {
  int m_iFlags;
  int m_iValue;              // writers set 255; never read
  BaseTexture* m_pTexture;   // texture object, or null
  GLTexture* m_uTextureId;   // used when m_pTexture is null, or null
};
