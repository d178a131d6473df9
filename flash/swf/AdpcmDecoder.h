#pragma once
#include <cstddef>
#include <cstdint>

namespace swf {

// The movie's ADPCM sound coding: 2- to 5-bit codes in one bit stream,
// most significant bit first, with a header (sample and step index per
// channel) every 4096 frames. The data is bounded: once it is used up the
// remaining frames are left as they are (zero in a new buffer).
class AdpcmDecoder {
 public:
  AdpcmDecoder(const uint8_t* data, size_t size, int stereo);

  // Decodes frames sample frames into out (interleaved left, right); the
  // state carries over to the next call. Returns the frames written.
  int decode(int16_t* out, int frames);

  uint32_t takeBits(int n);
  int32_t takeSignedBits(int n);

  int getCodeBits() const { return codeBits; }
  int getStepIndex(int channel) const { return stepIndex[channel]; }
  int getPredicted(int channel) const { return predicted[channel]; }

 private:
  void refill(int n);
  // Bits still unread in the data, the buffer included.
  size_t bitsLeft() const { return static_cast<size_t>(end - source) * 8 + bitCount; }

  int stereo;
  int codeBits = 0;
  int predicted[2] = {0, 0};
  int stepIndex[2] = {0, 0};
  int sampleCounter = 0;
  const uint8_t* source;
  const uint8_t* end;
  uint32_t bitBuffer = 0;
  int bitCount = 0;
};

}  // namespace swf
