#pragma once
// MP3 (or MPEG audio layer 1 or 2) streams from memory, decoded with
// libmpg123 to 16-bit stereo at the stream's own sample rate: Mp3Decoder a
// window at a time, as the sound is played; DecodeMp3 whole.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <vector>

struct mpg123_handle_struct;

// The bytes the decoder reads, as a seekable file that ends where they do.
struct Mp3MemoryReader {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t at = 0;
};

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

// The longest stream: two hours at 48000 frames a second (1.3 GB of
// samples decoded whole). Positions in it, with 32 fractional bits, fit 64.
constexpr size_t kMaxDecodedFrames = size_t{48000} * 7200;

// The stream ends where the data ends or the sample rate changes; frames
// the decoder cannot read are skipped.
Mp3Status DecodeMp3(const uint8_t* data, size_t size, DecodedSound& out);

// One stream, decoded on demand into a window of frames. Opening reads
// only the frame headers (for the length and the seek index), so it costs
// little however long the stream is; each Fetch decodes no more than the
// frames it asks for, plus the few a jump needs to prime the decoder.
// Jumps are exact to the frame. Not thread-safe: its owner serialises.
class Mp3Decoder {
 public:
  Mp3Decoder() = default;
  ~Mp3Decoder();
  Mp3Decoder(const Mp3Decoder&) = delete;
  Mp3Decoder& operator=(const Mp3Decoder&) = delete;

  // Keeps a copy of the bytes.
  Mp3Status Open(const uint8_t* data, size_t size);
  // Sets the most frames one Fetch gives (what is decoded is dropped);
  // false when there is no memory for them.
  bool SetWindow(size_t frames);
  int Rate() const { return m_rate; }
  // The length in frames: exact from the frame headers, and shortened
  // where decoding finds the stream ends sooner (a bad tail, a change of
  // sample rate).
  uint64_t Frames() const { return m_frames; }
  // Frames first to first + count - 1 (count at most the window),
  // decoded: returns frame first's samples (left, right, ...) and sets
  // available to count, or to fewer where the stream ends, Frames() then
  // being first + available.
  const int16_t* Fetch(uint64_t first, size_t count, size_t* available);

 private:
  bool Seek(uint64_t frame);
  bool Decode(size_t frames);
  bool End();

  std::vector<uint8_t> m_bytes;
  Mp3MemoryReader m_reader;
  mpg123_handle_struct* m_handle = nullptr;
  int m_rate = 0;
  uint64_t m_frames = 0;
  std::vector<int16_t> m_window;  // frames m_windowStart to m_decodedTo - 1
  size_t m_capacity = 0;          // frames the window holds
  uint64_t m_windowStart = 0;
  uint64_t m_decodedTo = 0;       // the decoder's next frame
  bool m_positioned = false;      // false after a jump the decoder refused
};
