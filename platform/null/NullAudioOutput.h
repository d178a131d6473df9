#pragma once
#include <cstdint>

#include "platform/AudioOutput.h"

// No sound device: the source is moved on (skipped) at the pace of the
// platform clock, so positions advance in real time, silently. Tests pull
// the samples themselves with Pull (under a clock that stands still, only
// their pulls move the source).
class NullAudioOutput : public AudioOutput {
 public:
  bool Open(int rate, AudioSource* source) override;
  void Close() override;
  void Lock() override;
  void Unlock() override {}
  uint64_t FramesPlayed() override;
  bool HasDevice() override { return false; }
  const char* DriverName() override { return "nosound"; }

  // Pulls frames into out (2 samples a frame), as a device would.
  void Pull(int16_t* out, int frames);
  bool IsOpen() const { return m_source != nullptr; }
  int Rate() const { return m_rate; }

 private:
  void CatchUp();

  AudioSource* m_source = nullptr;
  int m_rate = 0;
  uint32_t m_startMs = 0;
  uint64_t m_dueFrames = 0;     // frames the clock has asked for since Open
  uint64_t m_pulledFrames = 0;  // frames pulled, by the clock or by Pull
};
