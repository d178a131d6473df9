#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "flash/movie/Character.h"

namespace swf {

// A sound of the movie, decoded whole and stored; nothing plays it.
class SoundCharacter : public Character {
 public:
  explicit SoundCharacter(int id) : Character(kSoundType, id) {}

  // From the DefineSound flags byte: rate, 16-bit size and stereo bits.
  void setFormat(int flags);
  // A zero-filled buffer of count frames at this format; null without memory.
  uint8_t* allocateSamples(int count);
  // The same for a size the caller computed (at least count frames).
  uint8_t* allocateSampleBytes(int count, size_t bytes);

  int channels() const { return stereo ? 2 : 1; }
  size_t getSampleBytes() const { return sampleBytes; }

  int sampleRate = 0;      // 5500, 11000, 22000 or 44000
  int stereo = 0;
  int bytesPerSample = 1;  // 2 for 16-bit samples
  std::unique_ptr<uint8_t[]> samples;
  int sampleCount = 0;     // frames: one sample per channel

 private:
  size_t sampleBytes = 0;
};

}  // namespace swf
