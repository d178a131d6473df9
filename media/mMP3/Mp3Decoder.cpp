#include "media/mMP3/Mp3Decoder.h"

#include <sys/types.h>

#include <cstring>
#include <mutex>
#include <new>

#include <mpg123.h>

namespace {

// The decoder reads the block in memory through these, so it sees a
// seekable file that ends where the data does.
struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t at;
};

mpg123_ssize_t Read(void* handle, void* buffer, size_t bytes) {
  MemoryReader* r = static_cast<MemoryReader*>(handle);
  const size_t n = bytes < r->size - r->at ? bytes : r->size - r->at;
  std::memcpy(buffer, r->data + r->at, n);
  r->at += n;
  return static_cast<mpg123_ssize_t>(n);
}

off_t Seek(void* handle, off_t offset, int whence) {
  MemoryReader* r = static_cast<MemoryReader*>(handle);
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

struct Handle {
  mpg123_handle* mh = nullptr;
  ~Handle() {
    if (mh) {
      mpg123_close(mh);
      mpg123_delete(mh);
    }
  }
};

}  // namespace

Mp3Status DecodeMp3(const uint8_t* data, size_t size, DecodedSound& out) {
  out.rate = 0;
  out.samples.clear();
  if (!LibraryReady()) return Mp3Status::DecodeFailed;
  Handle h;
  int error = MPG123_OK;
  h.mh = mpg123_new(nullptr, &error);
  if (!h.mh) return Mp3Status::DecodeFailed;
  mpg123_param(h.mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  // Any of the decoder's rates, always stereo 16-bit: mono is doubled.
  mpg123_format_none(h.mh);
  const long* rates = nullptr;
  size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (size_t i = 0; i < rateCount; ++i)
    mpg123_format(h.mh, rates[i], MPG123_STEREO, MPG123_ENC_SIGNED_16);
  MemoryReader reader{data, data ? size : 0, 0};
  if (mpg123_replace_reader_handle(h.mh, &Read, &Seek, nullptr) != MPG123_OK ||
      mpg123_open_handle(h.mh, &reader) != MPG123_OK)
    return Mp3Status::DecodeFailed;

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
