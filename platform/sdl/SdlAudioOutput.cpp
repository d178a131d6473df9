#include "platform/sdl/SdlAudioOutput.h"

#include <SDL.h>

#include <atomic>

#include "platform/null/NullAudioOutput.h"

namespace {

class SdlAudio : public AudioOutput {
 public:
  bool Open(int rate, AudioSource* source) override {
    if (m_device || m_fallback.IsOpen() || !source || rate <= 0) return false;
    m_source = source;
    m_frames = 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      m_subsystem = true;
      SDL_AudioSpec want = {};
      want.freq = rate;
      want.format = AUDIO_S16SYS;
      want.channels = 2;
      want.samples = 1024;
      want.callback = &SdlAudio::Callback;
      want.userdata = this;
      SDL_AudioSpec have = {};
      // No changes allowed: SDL converts to whatever the device takes.
      m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
      if (m_device) {
        SDL_PauseAudioDevice(m_device, 0);
        return true;
      }
      // Without a device the subsystem stays up until Close: quitting it
      // waits out the sleep of a driver's device-watching thread (a tenth
      // of a second for ALSA), which start-up should not pay.
    }
    return m_fallback.Open(rate, source);
  }

  void Close() override {
    if (m_device) {
      SDL_CloseAudioDevice(m_device);  // waits for a running callback
      m_device = 0;
    }
    if (m_subsystem) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      m_subsystem = false;
    }
    m_fallback.Close();
    m_source = nullptr;
  }

  void Lock() override {
    if (m_device) SDL_LockAudioDevice(m_device);
    else m_fallback.Lock();
  }
  void Unlock() override {
    if (m_device) SDL_UnlockAudioDevice(m_device);
    else m_fallback.Unlock();
  }
  uint64_t FramesPlayed() override {
    return m_device ? m_frames.load() : m_fallback.FramesPlayed();
  }
  bool HasDevice() override { return m_device != 0; }
  const char* DriverName() override {
    const char* name = m_device ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "nosound";
  }

 private:
  static void Callback(void* self, Uint8* stream, int bytes) {
    SdlAudio* audio = static_cast<SdlAudio*>(self);
    const int frames = bytes / 4;
    audio->m_source->Mix(reinterpret_cast<int16_t*>(stream), frames);
    audio->m_frames += static_cast<uint64_t>(frames);
  }

  SDL_AudioDeviceID m_device = 0;
  bool m_subsystem = false;  // SDL's audio started by Open
  AudioSource* m_source = nullptr;
  std::atomic<uint64_t> m_frames{0};
  NullAudioOutput m_fallback;
};

}  // namespace

AudioOutput& SdlAudioOutput() {
  static SdlAudio output;
  return output;
}
