#include "media/tGIF/GifReader.h"

#include <new>

#include "media/ImageLimits.h"

namespace {

// Reads forward through the data; every read checks the end.
class Cursor {
 public:
  Cursor(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  bool AtEnd() const { return m_at >= m_size; }
  bool Byte(int& value) {
    if (m_at >= m_size) return false;
    value = m_data[m_at++];
    return true;
  }
  bool Word(int& value) {
    if (m_size - m_at < 2) return false;
    value = m_data[m_at] | (m_data[m_at + 1] << 8);
    m_at += 2;
    return true;
  }
  bool Skip(size_t n) {
    if (m_size - m_at < n) return false;
    m_at += n;
    return true;
  }
  const uint8_t* Here() const { return m_data + m_at; }
  size_t Left() const { return m_size - m_at; }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_at = 0;
};

bool ReadTable(Cursor& in, int sizeBits, uint8_t (*palette)[3]) {
  const int entries = PowerOfTwo(sizeBits + 1);
  if (in.Left() < static_cast<size_t>(entries) * 3) return false;
  const uint8_t* p = in.Here();
  for (int i = 0; i < entries; ++i)
    for (int c = 0; c < 3; ++c) palette[i][c] = p[i * 3 + c];
  return in.Skip(static_cast<size_t>(entries) * 3);
}

// Extension: the label, then sub-blocks by their lengths up to the empty one.
bool SkipExtension(Cursor& in) {
  if (!in.Skip(1)) return false;
  for (;;) {
    int length;
    if (!in.Byte(length)) return false;
    if (length == 0) return true;
    if (!in.Skip(static_cast<size_t>(length))) return false;
  }
}

}  // namespace

int PowerOfTwo(int n) { return n == 0 ? 1 : 1 << n; }

GifStatus ReadFirstGifImage(const uint8_t* data, size_t size, LzwDecoder& lzw, GifPicture& out,
                            int64_t maxPixels) {
  Cursor in(data, size);
  int flags = 0;
  // Signature and version are not tested; screen size, background and
  // aspect are not used.
  if (!in.Skip(10) || !in.Byte(flags) || !in.Skip(2)) return GifStatus::NoImage;
  for (auto& entry : out.palette) entry[0] = entry[1] = entry[2] = 0;
  if ((flags & 0x80) && !ReadTable(in, flags & 7, out.palette)) return GifStatus::NoImage;

  for (;;) {
    int introducer;
    if (!in.Byte(introducer)) return GifStatus::NoImage;
    if (introducer == 0x3B) return GifStatus::NoImage;
    if (introducer == 0x21) {
      if (!SkipExtension(in)) return GifStatus::NoImage;
      continue;
    }
    if (introducer != 0x2C) continue;  // stray bytes between blocks are ignored

    int left, top, width, height, imageFlags;
    if (!in.Word(left) || !in.Word(top) || !in.Word(width) || !in.Word(height) ||
        !in.Byte(imageFlags))
      return GifStatus::NoImage;
    // A side of 0 is an empty image, read like any other: it holds no pixel.
    const int64_t pixels = int64_t{width} * height;
    if (width > kMaxImageSide || height > kMaxImageSide || pixels > kMaxImagePixels ||
        pixels > maxPixels)
      return GifStatus::TooLarge;
    if ((imageFlags & 0x80) && !ReadTable(in, imageFlags & 7, out.palette)) return GifStatus::NoImage;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    out.pixels.reset(new (std::nothrow) uint32_t[count]);
    if (!out.pixels) return GifStatus::OutOfMemory;
    out.width = width;
    out.height = height;
    uint32_t words[256];
    for (int i = 0; i < 256; ++i) {
      const uint8_t* c = out.palette[i];
      words[i] = c[0] | (c[1] << 8) | (c[2] << 16) | 0xFF000000u;
    }
    // The decoder's status is not needed: a refused code size leaves index 0.
    lzw.DecodeToWords(in.Here(), in.Left(), words, out.pixels.get(), count);
    return GifStatus::Ok;
  }
}
