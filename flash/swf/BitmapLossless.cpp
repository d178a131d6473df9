// The zlib decodes of the bitmap tags: lossless images and JPEG alpha.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "flash/movie/BitmapCharacter.h"
#include "flash/swf/BitmapDecoders.h"
#include "flash/swf/ZlibInflater.h"
#include "kernel/DebugLog.h"

namespace swf {

namespace {

// Inflated bytes a lossless image may need at most (16 M pixels of 4 bytes).
constexpr uint64_t kMaxInflated = BitmapImage::kMaxPixels * 4;

// Reduced colours to palette indices for the 15- and 32-bit formats. A
// reduced colour is a point of a lattice (4 or 3 bits per channel); its
// key is the three lattice coordinates. The first pixel of each key makes
// its entry. Once 256 are in use, a new key takes the entry nearest to it
// in lattice steps (one step changes one channel by one level), ties going
// to the entry made first: one breadth-first walk from every entry at once
// finds them all.
class PaletteReducer {
 public:
  PaletteReducer(RgbaColor* map, int channelBits) : map(map), bits(channelBits) {
    for (int i = 0; i < (1 << (3 * bits)); ++i) index[i] = -1;
  }
  // The entry for a key; the colour (and alpha) make a new entry.
  uint8_t lookup(int key, int r, int g, int b, int a) {
    const int16_t known = index[key];
    return known >= 0 ? static_cast<uint8_t>(known) : add(key, r, g, b, a);
  }
  int colors() const { return count; }

 private:
  // Rare: kept out of the per-pixel loop.
  __attribute__((noinline)) uint8_t add(int key, int r, int g, int b, int a) {
    if (count < BitmapImage::kMaxColors) {
      const int chosen = count++;
      map[chosen] = MakeColor(r, g, b, a);
      owner[chosen] = static_cast<int16_t>(key);
      index[key] = static_cast<int16_t>(chosen);
      return static_cast<uint8_t>(chosen);
    }
    if (!walked) walkFromEntries();
    index[key] = nearest[key];
    return static_cast<uint8_t>(nearest[key]);
  }

  void walkFromEntries() {
    walked = true;
    const int keys = 1 << (3 * bits), mask = (1 << bits) - 1;
    for (int k = 0; k < keys; ++k) nearest[k] = -1;
    int16_t queue[4096];
    int head = 0, tail = 0;
    for (int e = 0; e < count; ++e) {
      nearest[owner[e]] = static_cast<int16_t>(e);
      queue[tail++] = owner[e];
    }
    const int steps[3] = {2 * bits, bits, 0};
    while (head < tail) {
      const int k = queue[head++];
      for (int s : steps) {
        const int level = (k >> s) & mask;
        for (int dir = -1; dir <= 1; dir += 2) {
          if ((dir < 0 && level == 0) || (dir > 0 && level == mask)) continue;
          const int n = k + dir * (1 << s);
          if (nearest[n] >= 0) continue;
          nearest[n] = nearest[k];
          queue[tail++] = static_cast<int16_t>(n);
        }
      }
    }
  }

  RgbaColor* map;
  int bits;
  int count = 0;
  bool walked = false;
  int16_t owner[BitmapImage::kMaxColors];  // the key that made each entry
  int16_t index[4096];
  int16_t nearest[4096];
};

void ZeroTail(uint8_t* buffer, size_t size, size_t written) {
  if (written < size) std::memset(buffer + written, 0, size - written);
}

// The planes of a lossless image; false leaves whatever was made for the
// caller to release.
bool DecodeLosslessPlanes(BitmapCharacter* bm, const uint8_t* data, size_t size, int w, int h,
                          int format, int tableSize, bool hasAlpha) {
  int rowWidth;  // W: pixels per row of the source, padding included
  if (format == 3) {
    rowWidth = (w + 3) / 4 * 4;
    bm->sourceDepth = 1;
  } else if (format == 4) {
    rowWidth = (w + 1) / 2 * 2;
    bm->sourceDepth = 2;
  } else if (format == 5) {
    rowWidth = w;
    bm->sourceDepth = 4;
  } else {
    return false;
  }
  const uint64_t area = static_cast<uint64_t>(rowWidth) * static_cast<uint64_t>(h);
  const uint64_t inflated = area * static_cast<uint64_t>(bm->sourceDepth);
  // No rows or no columns is an empty image, not a failure; its stream
  // must still end where the (empty) pixel data does.
  if (w < 0 || h < 0 || area > BitmapImage::kMaxPixels || inflated > kMaxInflated) return false;
  const int pixelWidth = format == 3 ? rowWidth : w;
  uint8_t* px = bm->allocatePlanes(pixelWidth, h, rowWidth, format == 3 && hasAlpha);
  if (!px) return false;
  const size_t n = static_cast<size_t>(area);

  ZlibInflater z(data, size);
  if (!z.isOpen()) return false;
  size_t written = 0;
  if (format == 3) {
    const int entry = hasAlpha ? 4 : 3;
    const int colors = tableSize + 1;
    uint8_t table[256 * 4] = {};
    const int r = z.inflateInto(table, static_cast<size_t>(colors * entry), false, &written);
    if (r != Z_OK && r != Z_STREAM_END) {
      DebugLog("Zlib cmap error : %s\n", z.message(r));
      return false;
    }
    for (int i = 0; i < colors; ++i) {
      const uint8_t* e = table + i * entry;
      bm->colorMap[i] = MakeColor(e[0], e[1], e[2], hasAlpha ? e[3] : 0);
    }
    bm->colorCount = colors;
    // The indices are the pixels: inflate straight into the plane. A
    // stream that ended within the table leaves every index 0.
    int d = r;
    written = 0;
    if (r != Z_STREAM_END) d = z.inflateInto(px, n, true, &written);
    if (d != Z_STREAM_END) {
      DebugLog("Zlib data error : %s\n", z.message(d));
      return false;
    }
    ZeroTail(px, n, written);
    if (hasAlpha) {
      uint8_t alphaOf[256];
      for (int i = 0; i < 256; ++i) alphaOf[i] = bm->colorMap[i].alpha;  // 0 past the table
      uint8_t* a = bm->alphaPlane.get();
      for (size_t i = 0; i < n; ++i) a[i] = alphaOf[px[i]];
    }
    return true;
  }

  const size_t bytes = static_cast<size_t>(inflated);
  std::unique_ptr<uint8_t[]> source(new (std::nothrow) uint8_t[bytes]);
  if (!source) return false;
  const int r = z.inflateInto(source.get(), bytes, true, &written);
  if (r != Z_STREAM_END) {
    DebugLog("Zlib data error : %s\n", z.message(r));
    return false;
  }
  ZeroTail(source.get(), bytes, written);
  std::unique_ptr<PaletteReducer> reducer(
      new (std::nothrow) PaletteReducer(bm->colorMap.get(), format == 4 ? 4 : 3));
  if (!reducer) return false;
  const uint8_t* s = source.get();
  if (format == 4) {
    for (size_t i = 0; i < n; ++i, s += 2) {
      const int b0 = s[0], b1 = s[1];
      const int red = (b0 & 0x78) << 1;
      const int green = ((b0 & 0x03) << 6) | ((b1 & 0xC0) >> 2);
      const int blue = (b1 & 0x1E) << 3;
      px[i] = reducer->lookup((red << 4) | green | (blue >> 4), red, green, blue, 1);
    }
  } else {
    for (size_t i = 0; i < n; ++i, s += 4) {
      const int red = s[1] & 0xE0, green = s[2] & 0xE0, blue = s[3] & 0xE0;
      px[i] = reducer->lookup((red << 1) | (green >> 2) | (blue >> 5), red, green, blue, s[0]);
    }
  }
  bm->colorCount = reducer->colors();
  return true;
}

}  // namespace

int inflateAlpha(BitmapCharacter* bm, const uint8_t* data, size_t size) {
  const size_t n = static_cast<size_t>(bm->width) * static_cast<size_t>(bm->height);
  std::unique_ptr<uint8_t[]> plane(new (std::nothrow) uint8_t[n > 0 ? n : 1]);
  if (!plane) return -1;
  ZlibInflater z(data, size);
  if (!z.isOpen()) return -1;
  size_t written = 0;
  const int r = z.inflateInto(plane.get(), n, true, &written);
  if (r != Z_STREAM_END) {
    DebugLog("Zlib data error : %s\n", z.message(r));
    return -1;
  }
  ZeroTail(plane.get(), n, written);  // a short stream leaves no stale bytes
  bm->alphaPlane = std::move(plane);
  return 0;
}

int decodeLossless(BitmapCharacter* bm, const uint8_t* data, size_t size, int w, int h, int format,
                   int tableSize, bool hasAlpha) {
  DebugLog("flash: loading with zlib\n");
  if (DecodeLosslessPlanes(bm, data, size, w, h, format, tableSize, hasAlpha)) return 0;
  bm->releaseImage();
  return -1;
}

}  // namespace swf
