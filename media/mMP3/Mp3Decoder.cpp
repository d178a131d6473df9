#include "media/mMP3/Mp3Decoder.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

#include <mpg123.h>

namespace {

mpg123_ssize_t Read(void* handle, void* buffer, size_t bytes) {
  Mp3MemoryReader* r = static_cast<Mp3MemoryReader*>(handle);
  const size_t n = bytes < r->size - r->at ? bytes : r->size - r->at;
  if (n > 0) std::memcpy(buffer, r->data + r->at, n);
  r->at += n;
  return static_cast<mpg123_ssize_t>(n);
}

off_t Seek(void* handle, off_t offset, int whence) {
  Mp3MemoryReader* r = static_cast<Mp3MemoryReader*>(handle);
  off_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<off_t>(r->at);
  else if (whence == SEEK_END) base = static_cast<off_t>(r->size);
  else if (whence != SEEK_SET) return -1;
  const off_t to = base + offset;
  if (to < 0 || to > static_cast<off_t>(r->size)) return -1;
  r->at = static_cast<size_t>(to);
  return to;
}

bool LibraryReady() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] { ready = mpg123_init() == MPG123_OK; });
  return ready;
}

// Layer 3 frames draw on up to 511 bytes of the frames before them, which
// at the lowest bit rates span a dozen frames: after a jump the decoder
// reads that many first, so that what follows sounds as it does when
// played through.
constexpr long kPrimingFrames = 16;

// A decoder over reader: any of the library's rates, always stereo
// 16-bit (mono is doubled). Null when it cannot be set up.
mpg123_handle* OpenHandle(Mp3MemoryReader* reader) {
  if (!LibraryReady()) return nullptr;
  int error = MPG123_OK;
  mpg123_handle* mh = mpg123_new(nullptr, &error);
  if (!mh) return nullptr;
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  mpg123_param(mh, MPG123_PREFRAMES, kPrimingFrames, 0);
  mpg123_format_none(mh);
  const long* rates = nullptr;
  size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (size_t i = 0; i < rateCount; ++i)
    mpg123_format(mh, rates[i], MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_replace_reader_handle(mh, &Read, &Seek, nullptr) != MPG123_OK ||
      mpg123_open_handle(mh, reader) != MPG123_OK) {
    mpg123_delete(mh);
    return nullptr;
  }
  return mh;
}

void CloseHandle(mpg123_handle* mh) {
  if (!mh) return;
  mpg123_close(mh);
  mpg123_delete(mh);
}

struct Handle {
  mpg123_handle* mh = nullptr;
  ~Handle() { CloseHandle(mh); }
};

// Reads of no samples in a row after which a stream counts as ended, so a
// decoder that stops making progress cannot hold up the caller.
constexpr int kIdleReads = 64;

}  // namespace

Mp3Status DecodeMp3(const uint8_t* data, size_t size, DecodedSound& out) {
  out.rate = 0;
  out.samples.clear();
  Mp3MemoryReader reader{data, data ? size : 0, 0};
  Handle h;
  h.mh = OpenHandle(&reader);
  if (!h.mh) return Mp3Status::DecodeFailed;

  try {
    unsigned char buffer[16384];
    for (;;) {
      size_t bytes = 0;
      const int ret = mpg123_read(h.mh, buffer, sizeof buffer, &bytes);
      if (ret == MPG123_NEW_FORMAT) {
        long rate = 0;
        int channels = 0, encoding = 0;
        mpg123_getformat(h.mh, &rate, &channels, &encoding);
        if (out.rate != 0 && rate != out.rate) break;
        out.rate = static_cast<int>(rate);
      }
      if (bytes > 0 && out.rate != 0) {
        const size_t samples = bytes / sizeof(int16_t);
        if ((out.samples.size() + samples) / 2 > kMaxDecodedFrames) {
          out.samples.clear();
          return Mp3Status::OutOfMemory;
        }
        const size_t at = out.samples.size();
        out.samples.resize(at + samples);
        std::memcpy(out.samples.data() + at, buffer, samples * sizeof(int16_t));
      }
      if (ret == MPG123_DONE) break;
      if (ret != MPG123_OK && ret != MPG123_NEW_FORMAT) break;  // an error the decoder cannot pass
    }
  } catch (const std::bad_alloc&) {
    out.samples.clear();
    out.samples.shrink_to_fit();
    return Mp3Status::OutOfMemory;
  }
  if (out.rate == 0) return Mp3Status::NotMpegAudio;
  out.samples.resize(out.Frames() * 2);
  out.samples.shrink_to_fit();
  return Mp3Status::Ok;
}

Mp3Decoder::~Mp3Decoder() { CloseHandle(m_handle); }

Mp3Status Mp3Decoder::Open(const uint8_t* data, size_t size) {
  if (m_handle) return Mp3Status::DecodeFailed;
  try {
    if (data) m_bytes.assign(data, data + size);
  } catch (const std::bad_alloc&) {
    return Mp3Status::OutOfMemory;
  }
  m_reader = Mp3MemoryReader{m_bytes.data(), m_bytes.size(), 0};
  m_handle = OpenHandle(&m_reader);
  if (!m_handle) return Mp3Status::DecodeFailed;
  long rate = 0;
  int channels = 0, encoding = 0;
  if (mpg123_getformat(m_handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0)
    return Mp3Status::NotMpegAudio;
  // Every frame header read once: an exact length, and an index that
  // takes a jump straight to its frame. A stream that cannot be scanned
  // still plays, with the library's guess of its length or none.
  mpg123_scan(m_handle);
  const off_t length = mpg123_length(m_handle);
  if (length > static_cast<off_t>(kMaxDecodedFrames)) return Mp3Status::OutOfMemory;
  // The scan ends in a jump back to the start, after which the decoder
  // rounds a few samples otherwise than when it starts afresh; so it does
  // start afresh, keeping the index.
  off_t* offsets = nullptr;
  off_t step = 0;
  size_t fill = 0;
  std::vector<off_t> index;
  try {
    if (mpg123_index(m_handle, &offsets, &step, &fill) == MPG123_OK && offsets)
      index.assign(offsets, offsets + fill);
  } catch (const std::bad_alloc&) {
    return Mp3Status::OutOfMemory;
  }
  mpg123_close(m_handle);
  m_reader.at = 0;
  if (mpg123_open_handle(m_handle, &m_reader) != MPG123_OK) return Mp3Status::DecodeFailed;
  if (!index.empty()) mpg123_set_index(m_handle, index.data(), step, index.size());
  m_frames = length >= 0 ? static_cast<uint64_t>(length) : kMaxDecodedFrames;
  m_rate = static_cast<int>(rate);
  m_windowStart = m_decodedTo = 0;
  m_positioned = true;
  return Mp3Status::Ok;
}

bool Mp3Decoder::SetWindow(size_t frames) {
  try {
    m_window.assign(frames * 2, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  m_capacity = frames;
  m_windowStart = m_decodedTo;
  return true;
}

bool Mp3Decoder::End() {
  m_frames = m_decodedTo;
  return false;
}

bool Mp3Decoder::Seek(uint64_t frame) {
  const off_t to = mpg123_seek(m_handle, static_cast<off_t>(frame), SEEK_SET);
  if (to < 0 || static_cast<uint64_t>(to) != frame) {
    // The stream does not reach that far.
    m_positioned = false;
    m_frames = std::min(m_frames, frame);
    return false;
  }
  m_windowStart = m_decodedTo = frame;
  m_positioned = true;
  return true;
}

// Appends up to frames frames to the window, which has room for them.
bool Mp3Decoder::Decode(size_t frames) {
  unsigned char* out = reinterpret_cast<unsigned char*>(m_window.data() + (m_decodedTo - m_windowStart) * 2);
  size_t want = frames * 4;
  int idle = 0;
  while (want > 0) {
    size_t got = 0;
    const int ret = mpg123_read(m_handle, out, want, &got);
    got -= got % 4;
    out += got;
    want -= got;
    m_decodedTo += got / 4;
    if (ret == MPG123_NEW_FORMAT) {
      long rate = 0;
      int channels = 0, encoding = 0;
      mpg123_getformat(m_handle, &rate, &channels, &encoding);
      if (rate != m_rate) return End();
    } else if (ret != MPG123_OK) {
      return End();  // done, or an error the decoder cannot pass
    }
    idle = got > 0 ? 0 : idle + 1;
    if (idle > kIdleReads) return End();
  }
  return true;
}

const int16_t* Mp3Decoder::Fetch(uint64_t first, size_t count, size_t* available) {
  *available = 0;
  if (!m_handle || m_capacity == 0 || first >= m_frames) return m_window.data();
  count = static_cast<size_t>(std::min<uint64_t>({count, m_capacity, m_frames - first}));
  // Backwards, or further ahead than a window: a jump. A little ahead
  // (after a small jump) the frames between are decoded and dropped.
  if (!m_positioned || first < m_windowStart || first > m_decodedTo + m_capacity)
    if (!Seek(first)) return m_window.data();
  while (m_decodedTo < first) {
    m_windowStart = m_decodedTo;
    if (!Decode(static_cast<size_t>(std::min<uint64_t>(m_capacity, first - m_decodedTo))))
      return m_window.data();
  }
  // The frames before first make room for those after it.
  if (first + count > m_windowStart + m_capacity) {
    const size_t keep = static_cast<size_t>(m_decodedTo - first);
    std::memmove(m_window.data(), m_window.data() + (first - m_windowStart) * 2,
                 keep * 2 * sizeof(int16_t));
    m_windowStart = first;
  }
  if (m_decodedTo < first + count) Decode(static_cast<size_t>(first + count - m_decodedTo));
  *available = static_cast<size_t>(std::min<uint64_t>(count, m_decodedTo - first));
  return m_window.data() + (first - m_windowStart) * 2;
}
