#pragma once
// The camera: projection and viewing transform from animated channels.
// The eye is the standard position; the camera applies no other part of
// its node transform.
#include "kernel/BasePlugin.h"

class plug_oCAM : public BasePlugin {
 public:
  explicit plug_oCAM(const char* name);

  bool Init() override;
  ClassCode ClassId() override;
  int Kind() override { return KindCamera; }
  const char* Description() override;
  bool Load(Kernel*, FileIO*) override { return true; }
  bool Save(Kernel*, FileIO*) override { return true; }
  BasePlugin* Create(const char* name) override;
  void Render(const RenderContext* ctx) override;

  // Whether a field of view and aspect ratio can reach the projection: any
  // finite pair can (a zero or a half turn is the renderer's to handle),
  // while a NaN or an infinity would fill the whole matrix with NaNs.
  static bool UsableProjection(float fovY, float aspect);

  enum Slot {
    kTargetX = 16, kTargetY = 17, kTargetZ = 18,
    kFov = 48, kDolly = 49, kAspect = 50,
    kUpX = 52, kUpY = 53, kUpZ = 54,
  };
};

extern "C" void CreateClass_oCAM(void* kernel);
