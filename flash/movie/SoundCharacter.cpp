/*
 * Records a sound's format from its DefineSound flags byte and gives it a zero-filled sample
 * buffer sized from that format, so setFormat has to run before allocateSamples.
 */
#include "flash/movie/SoundCharacter.h"

#include <cstring>
#include <new>

namespace swf {

void SoundCharacter::setFormat(int flags) {
  static const int kRates[4] = {5500, 11000, 22000, 44000};
  // Flags 0x0E give index (0x0E >> 2) & 3 = 3, so 44000, and bit 0x02 makes samples 16-bit; this
  // only sets the size and stereo fields and never clears them.
  sampleRate = kRates[(flags >> 2) & 3];
  if (flags & 0x02) bytesPerSample = 2;
  if (flags & 0x01) stereo = 1;
}

uint8_t* SoundCharacter::allocateSamples(int count) {
  if (count < 0) return nullptr;
  return allocateSampleBytes(
      count, static_cast<size_t>(count) * static_cast<size_t>(channels() * bytesPerSample));
}

uint8_t* SoundCharacter::allocateSampleBytes(int count, size_t bytes) {
  // Zero bytes still get a one-byte buffer, so success is never null; on failure the previous
  // samples and counts stay as they were.
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[bytes > 0 ? bytes : 1]);
  if (!buffer) return nullptr;
  std::memset(buffer.get(), 0, bytes > 0 ? bytes : 1);
  samples = std::move(buffer);
  sampleBytes = bytes;
  sampleCount = count;
  return samples.get();
}

}  // namespace swf
