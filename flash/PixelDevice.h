/*
 * Implements GraphicDevice's drawing slots once for any pixel format, through the Format's kBytes,
 * Source, source, store, blend and pixelOf. Span fillers take x in sub-pixels (32 per pixel), cut
 * the span with clipSpan, then cover pixels x1>>5 up to, but excluding, x2>>5. The smooth filler
 * and opaque gradients weigh partial end pixels by sub-pixel coverage. Gradient and bitmap fillers
 * step 16.16 texture coordinates per pixel, with pixel_detail clamping start and step so a row of
 * steps stays in 64 bits. drawLine clips a Bresenham line to the clip rectangle and viewport
 * before plotting.
 */
#pragma once
// The span fillers, clear and line drawer, written once over a pixel
// format (PixelFormats.h). Per pixel they use only integer steps and table
// lookups; floating point is confined to the set-up of each span.
#include <cstddef>
#include <cstdint>

#include "flash/BitmapCharacter.h"
#include "flash/GraphicDevice.h"
#include "flash/SaturatingCast.h"
#include "flash/SqrtTable.h"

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
  // Does no bounds check, so callers pass clipped coordinates. The ptrdiff_t casts keep
  // y*bytesPerLine out of int overflow. Example: x 10, y 3, bytesPerLine 960, 3 bytes per pixel
  // gives offset 2910.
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
};

namespace pixel_detail {
// 16.16 coordinates are kept within this bound: far outside every table,
// and a whole row of steps from there still fits in 64 bits.
constexpr int64_t kCoordLimit = int64_t(1) << 36;
// Texture coordinate of pixel p on row: p*a + row*b + t, in double, truncated and clamped to plus
// or minus 2^36. Example: a 65536, b 0, t 0, p 5 gives 327680, texel 5.
inline int64_t Start(int p, int row, float a, float b, int64_t t) {
  return ClampInt64(TruncToInt64(static_cast<double>(p) * a + static_cast<double>(row) * b +
                                 static_cast<double>(t)),
                    -kCoordLimit, kCoordLimit);
}
inline int64_t Step(float a) { return ClampInt64(TruncToInt64(a), -kCoordLimit, kCoordLimit); }
inline int RampIndex(int64_t pos) {
  // Keeps the whole part and clamps it to the 256 ramp entries: a negative position gives 0, and
  // position 300<<16 gives 255.
  const int64_t i = pos >> 16;
  return i < 0 ? 0 : (i > 255 ? 255 : static_cast<int>(i));
}
inline int RadialIndex(int64_t u, int64_t v, const uint8_t* roots) {
  const int64_t s = u >> 16;
  const int64_t t = v >> 16;
  // Offsets of 256 or more in either axis take the last entry before squaring. The squared sum is
  // then checked against the table size.
  if (s <= -256 || s >= 256 || t <= -256 || t >= 256) return 255;
  const int64_t q = s * s + t * t;
  return q < 65536 ? roots[q] : 255;
}
}  // namespace pixel_detail

template <class Format>
void PixelDevice<Format>::clearToBackground() {
  // Without a background colour nothing is cleared, and the target's update fields stay as they
  // were.
  if (!backgroundSet) return;
  RgbaColor c = background;
  c.pixel = Format::pixelOf(c);
  const Source s = Format::source(c);
  // Only the clip rectangle is cleared, with exclusive maxima.
  for (int y = clipRect.ymin; y < clipRect.ymax; ++y) {
    uint8_t* p = pixelAt(clipRect.xmin, y);
    for (int x = clipRect.xmin; x < clipRect.xmax; ++x, p += Format::kBytes) Format::store(p, s);
  }
  // Reports the cleared area to the host as the updated region.
  target->updated = 1;
  target->updateX = clipRect.xmin;
  target->updateY = clipRect.ymin;
  target->updateWidth = clipRect.xmax - clipRect.xmin;
  target->updateHeight = clipRect.ymax - clipRect.ymin;
}

template <class Format>
void PixelDevice<Format>::spanSolid(const FillStyle* f, int row, int x1, int x2) {
  // clipSpan may change row, x1 and x2 through references. true drops the span.
  if (clipSpan(row, x1, x2)) return;
  // Sub-pixel remainders are ignored. Example: x1 70, x2 200 fills pixels 2 to 5.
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
  // e1 and e2 are the sub-pixel offsets (0 to 31) within the end pixels.
  const int p2 = x2 >> 5, e1 = x1 & 31, e2 = x2 & 31;
  const Source s = Format::source(f->color);
  const uint32_t a = f->color.alpha;
  if (p1 == p2) {
    // Both ends lie in one pixel, so each covered sub-pixel weighs 8. Example: e1 4, e2 20 gives
    // 128, and alpha 128 scales it to 64.
    const uint32_t w = 8u * static_cast<uint32_t>(e2 - e1);
    put(pixelAt(p1, row), s, a == 255 ? w : (w * a) >> 8);
    return;
  }
  uint8_t* p = pixelAt(p1, row);
  if (e1 != 0) {
    // The left pixel is covered from e1 to its end. Example: e1 8 gives 255-64 = 191.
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
    // p now points at pixel p2, just past the full run. Example: e2 16 gives weight 128.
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
  // Translucent ramps weigh no end coverage. When p1 equals p2 no pixel is drawn.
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
    // Starting the run at k 1 keeps entryAt(k) aligned with the pixel k places right of p1.
    k = 1;
    p += Format::kBytes;
  }
  for (; k < p2 - p1; ++k, p += Format::kBytes) Format::store(p, Format::source(entryAt(k)));
  // Here k equals p2-p1, the entry of pixel p2.
  if (e2 != 0) put(p, Format::source(entryAt(k)), 8u * static_cast<uint32_t>(e2));
}

template <class Format>
void PixelDevice<Format>::spanLinear(const GradientFill* g, int row, int x1, int x2) {
  if (clipSpan(row, x1, x2) || !g->ramp) return;
  const FixedMatrix& m = g->rampMatrix;
  const int p1 = x1 >> 5;
  // Linear ramps need only one coordinate. The row term b enters the start, never the step.
  const int64_t pos = pixel_detail::Start(p1, row, m.a, m.b, m.tx);
  const int64_t dpos = pixel_detail::Step(m.a);
  const RgbaColor* ramp = g->ramp->entries;
  spanRamp(g->hasAlpha, row, x1, x2, [&](int k) -> const RgbaColor& {
    // Both terms are clamped to 2^36, so pos + k*dpos fits in 64 bits for any row width.
    return ramp[pixel_detail::RampIndex(pos + k * dpos)];
  });
}

template <class Format>
void PixelDevice<Format>::spanRadial(const GradientFill* g, int row, int x1, int x2) {
  if (clipSpan(row, x1, x2) || !g->ramp) return;
  const FixedMatrix& m = g->rampMatrix;
  const int p1 = x1 >> 5;
  // u and v start at the pixel; du and dv step them per pixel. Row terms b and d enter only the
  // start.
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
  const BitmapCharacter* bm = f->bitmap;
  if (!bm) return;
  if (clipSpan(row, x1, x2)) return;
  // Without texels or a colour table nothing is drawn. This check comes after clipSpan.
  if (!bm->pixels || !f->colorTable) return;
  const FixedMatrix& m = f->bitmapMatrix;
  const int p1 = x1 >> 5, p2 = x2 >> 5;
  int64_t u = pixel_detail::Start(p1, row, m.a, m.b, m.tx);
  int64_t v = pixel_detail::Start(p1, row, m.c, m.d, m.ty);
  const int64_t du = pixel_detail::Step(m.a);
  const int64_t dv = pixel_detail::Step(m.c);
  const int64_t w = bm->width, h = bm->height;
  const uint8_t* indices = bm->pixels.get();
  const uint8_t* alpha = bm->alphaPlane.get();
  const uint8_t* alphaTable = f->alphaTable;
  const RgbaColor* colors = f->colorTable;
  const int count = f->colorTableCount;
  uint8_t* p = pixelAt(p1, row);
  for (int x = p1; x < p2; ++x, p += Format::kBytes, u += du, v += dv) {
    // Texels outside the bitmap are skipped with no wrap or clamp, so the destination pixel keeps
    // its colour.
    if (u < 0 || v < 0 || (u >> 16) >= w || (v >> 16) >= h) continue;
    // One index byte per texel: row times bytesPerLine plus column. The alpha plane uses the same
    // offset.
    const ptrdiff_t i = static_cast<ptrdiff_t>(v >> 16) * bm->bytesPerLine +
                        static_cast<ptrdiff_t>(u >> 16);
    const int index = indices[i];
    if (index >= count) continue;  // no colour for it: the pixel stays
    const Source s = Format::source(colors[index]);
    // With no alpha plane the colour is stored. Otherwise the alpha byte, passed through
    // alphaTable when present, is the blend weight.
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
  // Endpoints are reduced to whole pixels and ordered so ay <= by; a level line runs left to
  // right.
  int64_t ax = x1 >> 5, ay = y1 >> 5, bx = x2 >> 5, by = y2 >> 5;
  if (ay > by || (ay == by && ax > bx)) {
    int64_t t = ax;
    ax = bx, bx = t;
    t = ay;
    ay = by, by = t;
  }
  // Lines take the clip's maxima as inclusive, within the viewport.
  const int64_t xmin = clipRect.xmin, ymin = clipRect.ymin;
  // The maxima are the smaller of the clip and the viewport.
  const int64_t xmax = clipRect.xmax < viewport.xmax ? clipRect.xmax : viewport.xmax;
  const int64_t ymax = clipRect.ymax < viewport.ymax ? clipRect.ymax : viewport.ymax;
  if (xmax < xmin || ymax < ymin) return;  // an empty viewport
  // Level lines outside the rows and vertical lines outside the columns are rejected before any
  // interpolation divides by a zero difference.
  if (ay == by && (ay < ymin || ay > ymax)) return;
  if (ax == bx && (ax < xmin || ax > xmax)) return;
  if (ax == bx && ay == by) return;
  if (ay < ymin && ay != by) {
    // Slides the start down the line to ymin, with integer division truncating toward zero.
    // Example: (0,-10) to (100,90) with ymin 0 gives ax 10.
    ax += (bx - ax) * (ymin - ay) / (by - ay);
    ay = ymin;
  }
  if (by > ymax && ay != by) {
    bx -= (bx - ax) * (by - ymax) / (by - ay);
    by = ymax;
  }
  // Because ay <= by, a line going left has ax > bx, so each direction clips its own end.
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
  // A line that passes outside the rectangle is still outside after clipping and is dropped.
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
  // dy is never negative after the ordering. The axis with the larger extent advances every step.
  const bool xMajor = adx >= dy;
  const int64_t major = xMajor ? adx : dy, minor = xMajor ? dy : adx;
  // Bresenham decision term. Example: dx 4, dy 2 starts at 0, steps y when it is positive, and
  // plots 5 pixels.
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
