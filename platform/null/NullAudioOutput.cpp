#include "platform/null/NullAudioOutput.h"

#include "platform/Clock.h"
#include "platform/Platform.h"

bool NullAudioOutput::Open(int rate, AudioSource* source) {
  if (m_source || !source || rate <= 0) return false;
  m_source = source;
  m_rate = rate;
  m_startMs = CurrentPlatform().clock->TickMs();
  m_dueFrames = 0;
  m_pulledFrames = 0;
  return true;
}

void NullAudioOutput::Close() { m_source = nullptr; }

void NullAudioOutput::Lock() { CatchUp(); }

uint64_t NullAudioOutput::FramesPlayed() {
  CatchUp();
  return m_pulledFrames;
}

void NullAudioOutput::Pull(int16_t* out, int frames) {
  if (!m_source || frames <= 0) return;
  m_source->Mix(out, frames);
  m_pulledFrames += static_cast<uint64_t>(frames);
}

// Moves the source on by what the clock has asked for since the last
// time, in pieces; nothing hears it, so it is skipped rather than mixed.
void NullAudioOutput::CatchUp() {
  if (!m_source) return;
  const uint32_t elapsedMs = CurrentPlatform().clock->TickMs() - m_startMs;
  const uint64_t due = static_cast<uint64_t>(elapsedMs) * static_cast<uint64_t>(m_rate) / 1000;
  while (m_dueFrames < due) {
    const uint64_t left = due - m_dueFrames;
    const int n = left < 1024 ? static_cast<int>(left) : 1024;
    m_source->Skip(n);
    m_dueFrames += static_cast<uint64_t>(n);
    m_pulledFrames += static_cast<uint64_t>(n);
  }
}
