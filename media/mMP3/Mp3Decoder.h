#pragma once
// Decodes a whole MP3 (or MPEG audio layer 1 or 2) stream from memory to
// 16-bit stereo at the stream's own sample rate, with libmpg123.
#include <cstddef>
#include <cstdint>
#include <vector>

struct DecodedSound {
  int rate = 0;                  // frames a second
  std::vector<int16_t> samples;  // left, right, left, right, ...
  size_t Frames() const { return samples.size() / 2; }
};

enum class Mp3Status {
  Ok,
  NotMpegAudio,  // no frame found
  DecodeFailed,  // the decoder could not be set up
  OutOfMemory,   // also for streams longer than kMaxDecodedFrames
};

// Two hours at 48000 frames a second, 1.3 GB of samples.
constexpr size_t kMaxDecodedFrames = size_t{48000} * 7200;

// The stream ends where the data ends or the sample rate changes; frames
// the decoder cannot read are skipped.
Mp3Status DecodeMp3(const uint8_t* data, size_t size, DecodedSound& out);
