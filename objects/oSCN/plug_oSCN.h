#pragma once
// The scene handler: one scene that may hold several cameras. The last
// active camera child renders first, so its projection and view hold for
// the rest of the group.
#include "kernel/BasePlugin.h"

class plug_oSCN : public BasePlugin {
 public:
  explicit plug_oSCN(const char* name);

  ClassCode ClassId() override;
  int Kind() override { return KindObject; }
  const char* Description() override;
  bool Load(Kernel*, FileIO*) override { return true; }
  bool Save(Kernel*, FileIO*) override { return true; }
  BasePlugin* Create(const char* name) override;
  void Render(const RenderContext* ctx) override;

  static constexpr int kTimeOffset = 48;
};

extern "C" void CreateClass_oSCN(void* kernel);
