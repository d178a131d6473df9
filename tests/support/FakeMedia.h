#pragma once
// Texture and music classes that record what the core asks of them.
#include <string>
#include <vector>

#include "kernel/BaseMusic.h"
#include "kernel/BaseTexture.h"
#include "kernel/RenderContext.h"

// Every fake shares one log so tests can check the order across objects.
std::vector<std::string>& FakeMediaLog();

// Texture class with a settable id; LoadTexture succeeds unless the
// resource's first byte is 0xFF.
class FakeTexture : public BaseTexture {
 public:
  explicit FakeTexture(const char* id = "tFAK") : m_id(id) {}
  bool Init() override;
  bool Deinit() override;
  bool UpdateSettings() override;
  ClassCode ClassId() override { return StringToId(m_id.c_str()); }
  int Kind() override { return KindTexture; }
  BasePlugin* Create(const char* name) override;
  GLTexture* GetTextureId() override { return m_uTextureId; }
  bool LoadTexture(BaseResource* resource) override;
  bool Update(const RenderContext* ctx) override;

  std::string m_id;
  // The context of every Update, in order.
  std::vector<RenderContext> updates;
};

class FakeMusic : public BaseMusic {
 public:
  explicit FakeMusic(const char* id = "mFAK") : m_id(id) {}
  bool Init() override;
  bool Deinit() override;
  ClassCode ClassId() override { return StringToId(m_id.c_str()); }
  int Kind() override { return KindMusic; }
  bool Load(Kernel*, FileIO*) override { return true; }
  bool Save(Kernel*, FileIO*) override { return true; }
  BasePlugin* Create(const char* name) override;
  void Goto(TimeInfo time) override;
  bool LoadMusic(BaseResource* resource) override;
  void Play(float speed) override;
  void Stop() override;

  std::string m_id;
};
