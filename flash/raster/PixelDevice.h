#pragma once
// The span fillers, clear and line drawer, written once over a pixel
// format (PixelFormats.h). Per pixel they use only integer steps and table
// lookups; floating point is confined to the set-up of each span.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>

#include "flash/raster/BitmapImage.h"
#include "flash/raster/GraphicDevice.h"
#include "flash/raster/SqrtTable.h"
#include "flash/records/SaturatingCast.h"

namespace swf {

template <class Format>
class PixelDevice : public GraphicDevice {
 public:
  using Source = typename Format::Source;
  using GraphicDevice::GraphicDevice;

  void clearToBackground() override;
  int32_t pixelOf(RgbaColor c) override { return Format::pixelOf(c); }
  void spanBitmap(const FillStyle* f, int row, int x1, int x2) override;
  void spanLinear(const GradientFill* g, int row, int x1, int x2) override;
  void spanRadial(const GradientFill* g, int row, int x1, int x2) override;
  void spanSolid(const FillStyle* f, int row, int x1, int x2) override;
  void spanSmooth(const FillStyle* f, int row, int x1, int x2) override;
  void drawLine(int x1, int y1, int x2, int y2, int width) override;

 private:
  uint8_t* pixelAt(int x, int y) const {
    return canvas + static_cast<ptrdiff_t>(y) * bytesPerLine +
           static_cast<ptrdiff_t>(x) * Format::kBytes;
  }
  // The one blend of every filler: a plain 255 stores the colour, since the
  // formula at 255 would not reproduce it.
  static void put(uint8_t* p, const Source& s, uint32_t w) {
    if (w == 255)
      Format::store(p, s);
    else
      Format::blend(p, s, w);
  }
  template <class EntryAt>
  void spanRamp(bool hasAlpha, int row, int x1, int x2, EntryAt entryAt);

  // The pixels of the last unrotated bitmap span, kept when the next row
  // samples the same texels (an enlarged bitmap repeats each texel row):
  // that row is then a copy. Only spans where every texel had a colour.
  struct BitmapRow {
    uint32_t serial = 0;
    const FillStyle* fill = nullptr;
    const uint8_t* texels = nullptr;
    int row = -2;
    int p1 = 0;
    int64_t n = 0;
    int64_t u = 0;
    bool valid = false;
  };
  BitmapRow lastBitmapRow;
  std::unique_ptr<uint8_t[]> bitmapRowPixels;  // targetWidth pixels, made on first use
};

namespace pixel_detail {
// 16.16 coordinates are kept within this bound: far outside every table,
// and a whole row of steps from there still fits in 64 bits.
constexpr int64_t kCoordLimit = int64_t(1) << 36;
inline int64_t Start(int p, int row, float a, float b, int64_t t) {
  return ClampInt64(TruncToInt64(static_cast<double>(p) * a + static_cast<double>(row) * b +
                                 static_cast<double>(t)),
                    -kCoordLimit, kCoordLimit);
}
inline int64_t Step(float a) { return ClampInt64(TruncToInt64(a), -kCoordLimit, kCoordLimit); }
inline int RampIndex(int64_t pos) {
  const int64_t i = pos >> 16;
  return i < 0 ? 0 : (i > 255 ? 255 : static_cast<int>(i));
}
// Whether rows of 2- or 4-byte pixels from p on can be filled by aligned
// 32-bit words (a 24-bit target never is).
template <int Bytes>
inline bool FillsByWords(const uint8_t* p, ptrdiff_t bytesPerLine) {
  if (Bytes != 2 && Bytes != 4) return false;
  return reinterpret_cast<uintptr_t>(p) % Bytes == 0 && bytesPerLine % Bytes == 0;
}
// count pixels from p (aligned to its pixel size) with the pixel pattern of
// word. The C library's wide-character fill is its fastest word fill.
template <int Bytes>
inline void FillPixels(uint8_t* p, size_t count, uint32_t word) {
  if (Bytes == 2 && count > 0 && reinterpret_cast<uintptr_t>(p) % 4 != 0) {
    std::memcpy(p, &word, 2);
    p += 2;
    --count;
  }
  const size_t words = Bytes == 2 ? count / 2 : count;
  if constexpr (sizeof(wchar_t) == 4) {
    wchar_t wide;
    std::memcpy(&wide, &word, 4);
    std::wmemset(reinterpret_cast<wchar_t*>(p), wide, words);
  } else {
    for (size_t i = 0; i < words; ++i) std::memcpy(p + 4 * i, &word, 4);
  }
  if (Bytes == 2 && count % 2) std::memcpy(p + 4 * words, &word, 2);
}

// Narrows [k0, k1) to the steps k where 0 <= a + k * d < limit. The
// values stay far inside 64 bits: |a| and |d| are within kCoordLimit and k
// within a row.
inline void KeepInside(int64_t a, int64_t d, int64_t limit, int64_t* k0, int64_t* k1) {
  int64_t lo, hi;  // inclusive
  if (d == 0) {
    if (a < 0 || a >= limit) *k1 = *k0;
    return;
  }
  if (d > 0) {
    if (a >= limit) {
      *k1 = *k0;
      return;
    }
    lo = a >= 0 ? 0 : (-a + d - 1) / d;
    hi = (limit - 1 - a) / d;
  } else {
    if (a < 0) {
      *k1 = *k0;
      return;
    }
    lo = a < limit ? 0 : (a - (limit - 1) + (-d) - 1) / (-d);
    hi = a / (-d);
  }
  if (lo > *k0) *k0 = lo;
  if (hi + 1 < *k1) *k1 = hi + 1;
}
inline int RadialIndex(int64_t u, int64_t v, const uint8_t* roots) {
  const int64_t s = u >> 16;
  const int64_t t = v >> 16;
  if (s <= -256 || s >= 256 || t <= -256 || t >= 256) return 255;
  const int64_t q = s * s + t * t;
  return q < 65536 ? roots[q] : 255;
}
}  // namespace pixel_detail

template <class Format>
void PixelDevice<Format>::clearToBackground() {
  if (!backgroundSet) return;
  RgbaColor c = background;
  c.pixel = Format::pixelOf(c);
  const Source s = Format::source(c);
  const int w = clipRect.xmax - clipRect.xmin;
  const int rows = clipRect.ymax - clipRect.ymin;
  if (w > 0 && rows > 0) {
    // Block fills of the C library: rows that follow one another in
    // memory are one block.
    uint8_t* first = pixelAt(clipRect.xmin, clipRect.ymin);
    const size_t rowBytes = static_cast<size_t>(w) * Format::kBytes;
    const bool contiguous = static_cast<ptrdiff_t>(rowBytes) == bytesPerLine;
    const size_t block = contiguous ? rowBytes * static_cast<size_t>(rows) : rowBytes;
    const int blocks = contiguous ? 1 : rows;
    uint8_t one[Format::kBytes];
    Format::store(one, s);
    if (pixel_detail::FillsByWords<Format::kBytes>(first, bytesPerLine)) {
      uint32_t word;  // two 16-bit pixels, or one 32-bit pixel, as in memory
      std::memcpy(&word, one, Format::kBytes);
      if (Format::kBytes == 2) std::memcpy(reinterpret_cast<uint8_t*>(&word) + 2, one, 2);
      for (int i = 0; i < blocks; ++i)
        pixel_detail::FillPixels<Format::kBytes>(first + static_cast<ptrdiff_t>(i) * bytesPerLine,
                                                 block / Format::kBytes, word);
    } else {
      // A colour whose bytes are all alike is a memset; any other is one
      // pixel doubled by copies.
      bool alike = true;
      for (int i = 1; i < Format::kBytes; ++i) alike = alike && one[i] == one[0];
      if (alike) {
        std::memset(first, one[0], block);
      } else {
        std::memcpy(first, one, Format::kBytes);
        for (size_t done = Format::kBytes; done < block;) {
          const size_t n = done < block - done ? done : block - done;
          std::memcpy(first + done, first, n);
          done += n;
        }
      }
      for (int i = 1; i < blocks; ++i) {
        uint8_t* row = first + static_cast<ptrdiff_t>(i) * bytesPerLine;
        if (alike)
          std::memset(row, one[0], rowBytes);
        else
          std::memcpy(row, first, rowBytes);
      }
    }
  }
  target->updated = 1;
  target->updateX = clipRect.xmin;
  target->updateY = clipRect.ymin;
  target->updateWidth = clipRect.xmax - clipRect.xmin;
  target->updateHeight = clipRect.ymax - clipRect.ymin;
}

template <class Format>
void PixelDevice<Format>::spanSolid(const FillStyle* f, int row, int x1, int x2) {
  if (clipSpan(row, x1, x2)) return;
  const int p1 = x1 >> 5, p2 = x2 >> 5;
  const Source s = Format::source(f->color);
  const uint32_t a = f->color.alpha;
  uint8_t* p = pixelAt(p1, row);
  if (a == 255) {
    for (int x = p1; x < p2; ++x, p += Format::kBytes) Format::store(p, s);
  } else {
    for (int x = p1; x < p2; ++x, p += Format::kBytes) Format::blend(p, s, a);
  }
}

template <class Format>
void PixelDevice<Format>::spanSmooth(const FillStyle* f, int row, int x1, int x2) {
  if (clipSpan(row, x1, x2)) return;
  int p1 = x1 >> 5;
  const int p2 = x2 >> 5, e1 = x1 & 31, e2 = x2 & 31;
  const Source s = Format::source(f->color);
  const uint32_t a = f->color.alpha;
  if (p1 == p2) {
    const uint32_t w = 8u * static_cast<uint32_t>(e2 - e1);
    put(pixelAt(p1, row), s, a == 255 ? w : (w * a) >> 8);
    return;
  }
  uint8_t* p = pixelAt(p1, row);
  if (e1 != 0) {
    const uint32_t w = 255u - 8u * static_cast<uint32_t>(e1);
    put(p, s, a == 255 ? w : (w * a) >> 8);
    ++p1;
    p += Format::kBytes;
  }
  if (a == 255) {
    for (int x = p1; x < p2; ++x, p += Format::kBytes) Format::store(p, s);
  } else {
    for (int x = p1; x < p2; ++x, p += Format::kBytes) Format::blend(p, s, a);
  }
  if (e2 != 0) {
    const uint32_t w = 8u * static_cast<uint32_t>(e2);
    put(p, s, a == 255 ? w : (w * a) >> 8);
  }
}

// Shared by both gradients: entryAt(k) gives the ramp colour of the k-th
// pixel from p1. Opaque ramps get end coverage; ramps with alpha blend each
// whole pixel at its entry's alpha.
template <class Format>
template <class EntryAt>
void PixelDevice<Format>::spanRamp(bool hasAlpha, int row, int x1, int x2, EntryAt entryAt) {
  const int p1 = x1 >> 5, p2 = x2 >> 5, e1 = x1 & 31, e2 = x2 & 31;
  uint8_t* p = pixelAt(p1, row);
  if (hasAlpha) {
    for (int k = 0; k < p2 - p1; ++k, p += Format::kBytes) {
      const RgbaColor& c = entryAt(k);
      put(p, Format::source(c), c.alpha);
    }
    return;
  }
  if (p1 == p2) {
    put(p, Format::source(entryAt(0)), 8u * static_cast<uint32_t>(e2 - e1));
    return;
  }
  int k = 0;
  if (e1 != 0) {
    put(p, Format::source(entryAt(0)), 255u - 8u * static_cast<uint32_t>(e1));
    k = 1;
    p += Format::kBytes;
  }
  for (; k < p2 - p1; ++k, p += Format::kBytes) Format::store(p, Format::source(entryAt(k)));
  if (e2 != 0) put(p, Format::source(entryAt(k)), 8u * static_cast<uint32_t>(e2));
}

template <class Format>
void PixelDevice<Format>::spanLinear(const GradientFill* g, int row, int x1, int x2) {
  if (clipSpan(row, x1, x2) || !g->ramp) return;
  const FixedMatrix& m = g->rampMatrix;
  const int p1 = x1 >> 5;
  const int64_t pos = pixel_detail::Start(p1, row, m.a, m.b, m.tx);
  const int64_t dpos = pixel_detail::Step(m.a);
  const RgbaColor* ramp = g->ramp->entries;
  spanRamp(g->hasAlpha, row, x1, x2, [&](int k) -> const RgbaColor& {
    return ramp[pixel_detail::RampIndex(pos + k * dpos)];
  });
}

template <class Format>
void PixelDevice<Format>::spanRadial(const GradientFill* g, int row, int x1, int x2) {
  if (clipSpan(row, x1, x2) || !g->ramp) return;
  const FixedMatrix& m = g->rampMatrix;
  const int p1 = x1 >> 5;
  const int64_t u = pixel_detail::Start(p1, row, m.a, m.b, m.tx);
  const int64_t v = pixel_detail::Start(p1, row, m.c, m.d, m.ty);
  const int64_t du = pixel_detail::Step(m.a);
  const int64_t dv = pixel_detail::Step(m.c);
  const RgbaColor* ramp = g->ramp->entries;
  const uint8_t* roots = SqrtTable();
  spanRamp(g->hasAlpha, row, x1, x2, [&](int k) -> const RgbaColor& {
    return ramp[pixel_detail::RadialIndex(u + k * du, v + k * dv, roots)];
  });
}

template <class Format>
void PixelDevice<Format>::spanBitmap(const FillStyle* f, int row, int x1, int x2) {
  const BitmapImage* bm = f->bitmap;
  if (!bm) return;
  if (clipSpan(row, x1, x2)) return;
  if (!bm->pixels || !f->colorTable) return;
  const FixedMatrix& m = f->bitmapMatrix;
  const int p1 = x1 >> 5, p2 = x2 >> 5;
  int64_t u = pixel_detail::Start(p1, row, m.a, m.b, m.tx);
  int64_t v = pixel_detail::Start(p1, row, m.c, m.d, m.ty);
  const int64_t du = pixel_detail::Step(m.a);
  const int64_t dv = pixel_detail::Step(m.c);
  // The texel coordinates are linear along the span: the columns that
  // sample inside the bitmap are one run, found up front, and the loops
  // below test nothing per pixel but the colour index.
  int64_t k0 = 0, k1 = p2 - p1;
  pixel_detail::KeepInside(u, du, static_cast<int64_t>(bm->width) << 16, &k0, &k1);
  pixel_detail::KeepInside(v, dv, static_cast<int64_t>(bm->height) << 16, &k0, &k1);
  if (k0 >= k1) return;
  u += k0 * du;
  v += k0 * dv;
  const int64_t n = k1 - k0;
  const ptrdiff_t line = bm->bytesPerLine;
  const uint8_t* indices = bm->pixels.get();
  const uint8_t* alpha = bm->alphaPlane.get();
  const uint8_t* alphaTable = f->alphaTable;
  const RgbaColor* colors = f->colorTable;
  const int count = f->colorTableCount;
  uint8_t* p = pixelAt(p1 + static_cast<int>(k0), row);
  if (!alpha && dv == 0) {  // one texel row: the common unrotated fill
    const uint8_t* texels = indices + static_cast<ptrdiff_t>(v >> 16) * line;
    const size_t bytes = static_cast<size_t>(n) * Format::kBytes;
    BitmapRow& last = lastBitmapRow;
    if (last.valid && last.serial == scanSerial && last.fill == f && last.texels == texels &&
        last.row + 1 == row && last.p1 == p1 && last.n == n && last.u == u) {
      std::memcpy(p, bitmapRowPixels.get(), bytes);
      last.row = row;
      return;
    }
    last.valid = false;
    const int64_t u0 = u;
    uint8_t* const start = p;
    bool allColoured = true;
    for (int64_t k = 0; k < n; ++k, p += Format::kBytes, u += du) {
      const int index = texels[u >> 16];
      if (index < count)
        Format::store(p, Format::source(colors[index]));
      else
        allColoured = false;
    }
    // Kept only when the next row starts at the same texel and stays in
    // the same texel row.
    if (!allColoured || m.b != 0.0f) return;
    const int64_t vNext = pixel_detail::Start(p1, row + 1, m.c, m.d, m.ty);
    if (vNext < 0 || (vNext >> 16) != (v >> 16)) return;
    if (!bitmapRowPixels) {
      bitmapRowPixels.reset(new (std::nothrow)
                                uint8_t[static_cast<size_t>(targetWidth) * Format::kBytes]);
      if (!bitmapRowPixels) return;
    }
    std::memcpy(bitmapRowPixels.get(), start, bytes);
    last.serial = scanSerial;
    last.fill = f;
    last.texels = texels;
    last.row = row;
    last.p1 = p1;
    last.n = n;
    last.u = u0;
    last.valid = true;
    return;
  }
  for (int64_t k = 0; k < n; ++k, p += Format::kBytes, u += du, v += dv) {
    const ptrdiff_t i = static_cast<ptrdiff_t>(v >> 16) * line + static_cast<ptrdiff_t>(u >> 16);
    const int index = indices[i];
    if (index >= count) continue;  // no colour for it: the pixel stays
    const Source s = Format::source(colors[index]);
    if (!alpha) {
      Format::store(p, s);
    } else {
      uint32_t weight = alpha[i];
      if (alphaTable) weight = alphaTable[weight];
      put(p, s, weight);
    }
  }
}

template <class Format>
void PixelDevice<Format>::drawLine(int x1, int y1, int x2, int y2, int) {
  int64_t ax = x1 >> 5, ay = y1 >> 5, bx = x2 >> 5, by = y2 >> 5;
  if (ay > by || (ay == by && ax > bx)) {
    int64_t t = ax;
    ax = bx, bx = t;
    t = ay;
    ay = by, by = t;
  }
  // Lines take the clip's maxima as inclusive, within the viewport.
  const int64_t xmin = clipRect.xmin, ymin = clipRect.ymin;
  const int64_t xmax = clipRect.xmax < viewport.xmax ? clipRect.xmax : viewport.xmax;
  const int64_t ymax = clipRect.ymax < viewport.ymax ? clipRect.ymax : viewport.ymax;
  if (xmax < xmin || ymax < ymin) return;  // an empty viewport
  if (ay == by && (ay < ymin || ay > ymax)) return;
  if (ax == bx && (ax < xmin || ax > xmax)) return;
  if (ax == bx && ay == by) return;
  if (ay < ymin && ay != by) {
    ax += (bx - ax) * (ymin - ay) / (by - ay);
    ay = ymin;
  }
  if (by > ymax && ay != by) {
    bx -= (bx - ax) * (by - ymax) / (by - ay);
    by = ymax;
  }
  if (ax < bx) {
    if (ax < xmin) {
      ay += (by - ay) * (xmin - ax) / (bx - ax);
      ax = xmin;
    }
    if (bx > xmax) {
      by -= (by - ay) * (bx - xmax) / (bx - ax);
      bx = xmax;
    }
  } else if (ax > bx) {
    if (bx < xmin) {
      by -= (by - ay) * (xmin - bx) / (ax - bx);
      bx = xmin;
    }
    if (ax > xmax) {
      ay += (by - ay) * (ax - xmax) / (ax - bx);
      ax = xmax;
    }
  }
  if (ax == bx && ay == by) return;
  if (ax < xmin || ax > xmax || bx < xmin || bx > xmax) return;
  if (ay < ymin || ay > ymax || by < ymin || by > ymax) return;
  // Inclusive clip maxima may name the last column and row; stay inside.
  if (ax < 0 || bx < 0 || ay < 0 || by < 0) return;
  if (ax >= targetWidth || bx >= targetWidth || ay >= targetHeight || by >= targetHeight) return;

  RgbaColor c = foreground;
  c.pixel = Format::pixelOf(c);
  const Source s = Format::source(c);
  const uint32_t a = foreground.alpha;
  const int64_t dx = bx - ax, dy = by - ay;
  const int64_t sx = dx < 0 ? -1 : 1;
  const int64_t adx = dx < 0 ? -dx : dx;
  int64_t x = ax, y = ay;
  const bool xMajor = adx >= dy;
  const int64_t major = xMajor ? adx : dy, minor = xMajor ? dy : adx;
  int64_t decision = 2 * minor - major;
  for (int64_t i = 0; i <= major; ++i) {
    put(pixelAt(static_cast<int>(x), static_cast<int>(y)), s, a);
    if (decision > 0) {
      if (xMajor)
        y += 1;
      else
        x += sx;
      decision -= 2 * major - 2 * minor;
    } else {
      decision += 2 * minor;
    }
    if (xMajor)
      x += sx;
    else
      y += 1;
  }
}

}  // namespace swf
