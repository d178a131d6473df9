// Arbitrary bytes as an MP3 stream: open, seek (ahead, back, a little
// ahead, past the end), play, pull, stop, close.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "media/mMP3/SoundSystem.h"
#include "platform/Platform.h"
#include "platform/null/NullAudioOutput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  NullAudioOutput output;
  ScopedPlatform scope(Platform{nullptr, nullptr, nullptr, &output});
  SoundSystem& sound = Sound();
  if (!sound.Init(44100, 4, 0)) __builtin_trap();
  SoundStream* stream = sound.StreamOpen(data, SoundFromMemory | SoundLoopOff, static_cast<int>(size));
  if (stream) {
    std::vector<int16_t> samples(2 * 4096);
    const int ms = size > 0 ? data[0] * 40 : 0;
    sound.StreamPlay(SoundFreeChannel, stream);
    output.Pull(samples.data(), 4096);
    sound.StreamSetTime(stream, ms);
    output.Pull(samples.data(), 4096);
    if (sound.StreamGetTime(stream) < 0) __builtin_trap();
    // Back, then a little ahead: the decoder jumps, then decodes through.
    sound.StreamSetTime(stream, ms / 3);
    output.Pull(samples.data(), 1500);
    sound.StreamSetTime(stream, ms / 3 + 60);
    output.Pull(samples.data(), 1500);
    sound.StreamSetTime(stream, 1 << 30);  // past the end
    output.Pull(samples.data(), 4096);
    sound.StreamStop(stream);
    sound.StreamClose(stream);
  }
  sound.Close();
  return 0;
}
