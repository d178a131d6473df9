#pragma once
#include "kernel/BaseMusic.h"

struct SoundStream;

// The soundtrack: an MP3 resource played by our sound layer
// (SoundSystem.h). It follows the kernel's play, stop and jumps; the speed
// of play is not followed.
class MP3Music : public BaseMusic {
 public:
  MP3Music() = default;
  ~MP3Music() override = default;

  bool Init() override;
  bool Deinit() override;
  bool UpdateSettings() override;
  ClassCode ClassId() override;
  int Kind() override;
  const char* Description() override;
  bool Load(Kernel* kernel, FileIO* io) override;
  bool Save(Kernel* kernel, FileIO* io) override;
  BasePlugin* Create(const char* name) override;
  void Goto(TimeInfo time) override;

  bool LoadMusic(BaseResource* resource) override;
  void Play(float speed) override;
  void Stop() override;

  SoundStream* m_pStream = nullptr;
};

// Text of a sound-layer error code.
const char* SoundErrorText(int code);

extern "C" void CreateClass_mMP3(void* kernel);
