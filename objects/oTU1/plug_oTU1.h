#pragma once
// The tunnel: a textured tube along the node's Z axis, segments around an
// elliptic, optionally lobed cross-section extruded through 11 rings, fading
// towards both ends. Rebuilt from the channels at every render.
#include "kernel/BasePlugin.h"

class BaseMeshBuffer;
class BaseTexture;

class plug_oTU1 : public BasePlugin {
 public:
  explicit plug_oTU1(const char* name);
  ~plug_oTU1() override;

  bool Init() override;
  bool UpdateSettings() override;
  ClassCode ClassId() override;
  int Kind() override { return KindObject; }
  const char* Description() override;
  bool Load(Kernel*, FileIO*) override { return true; }
  bool Save(Kernel*, FileIO*) override { return true; }
  BasePlugin* Create(const char* name) override;
  void Render(const RenderContext* ctx) override;

  // Corner alpha of a ring at signed distance d from the middle ring.
  static float DepthCue(float d, float c);

  enum Slot {
    kWidth = 48, kHeight = 49, kLength = 50, kSegments = 51, kRings = 53, kAmplitude = 54,
    kSharpness = 55, kUTiling = 56, kVTiling = 57, kUOffset = 58, kVOffset = 59,
    kDepthCurve = 60,
  };
  static constexpr int kTextureParameter = 32;
  static constexpr int kRingCount = 11;
  // The channel's own maximum; a document may widen the range, but not the
  // mesh beyond 1111 vertices and 2000 faces.
  static constexpr int kMaxSegments = 100;

  BaseMeshBuffer* m_pMeshBuffer = nullptr;  // owned
  BaseTexture* m_pTexture = nullptr;        // owned

 private:
  void BuildTube(float t);
};

extern "C" void CreateClass_oTU1(void* kernel);
