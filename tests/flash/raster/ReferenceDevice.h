/*
 * Subclasses the pixel device for one pixel format and overrides the background clear and the
 * bitmap span fill with loops that touch one pixel at a time. Both methods use the base class's
 * clip rectangle, canvas and line stride, and reach pixels through the private at() helper, which
 * turns a pixel column and row into a byte address. The clear does nothing until a background
 * colour has been set, and it reports the whole clip rectangle to the target as updated. The
 * bitmap span maps each device pixel to a texel through the fill's fixed-point matrix, and it
 * leaves a pixel untouched when its texel lies outside the image or its index lies past the colour
 * table.
 */
#pragma once
// The bitmap span filler and the background clear written the plain way,
// pixel by pixel, as reference for the fast ones: the benchmark scenes and
// the tests draw through both and compare every byte.
#include <cstddef>
#include <cstdint>

#include "flash/raster/PixelDevice.h"
#include "flash/raster/PixelFormats.h"

namespace flashtest {

template <class Format>
class ReferenceDevice : public swf::PixelDevice<Format> {
 public:
  using Source = typename Format::Source;
  using swf::PixelDevice<Format>::PixelDevice;

  void clearToBackground() override {
    if (!this->backgroundSet) return;
    swf::RgbaColor c = this->background;
    // The colour's pixel field is filled in for this format before the source value is built from
    // the colour.
    c.pixel = Format::pixelOf(c);
    const Source s = Format::source(c);
    const swf::BoundsRect& r = this->clipRect;
    for (int y = r.ymin; y < r.ymax; ++y) {
      uint8_t* p = at(r.xmin, y);
      for (int x = r.xmin; x < r.xmax; ++x, p += Format::kBytes) Format::store(p, s);
    }
    // The update area is the clip rectangle itself: a clip of x 2..10 gives updateX 2 and
    // updateWidth 8.
    this->target->updated = 1;
    this->target->updateX = r.xmin;
    this->target->updateY = r.ymin;
    this->target->updateWidth = r.xmax - r.xmin;
    this->target->updateHeight = r.ymax - r.ymin;
  }

  void spanBitmap(const swf::FillStyle* f, int row, int x1, int x2) override {
    const swf::BitmapImage* bm = f->bitmap;
    if (!bm) return;
    if (this->clipSpan(row, x1, x2)) return;
    if (!bm->pixels || !f->colorTable) return;
    const swf::FixedMatrix& m = f->bitmapMatrix;
    // Shifting by 5 turns the span ends into pixel columns, with p2 excluded, so x1 = 70 and x2 =
    // 200 cover pixels 2 to 5.
    const int p1 = x1 >> 5, p2 = x2 >> 5;
    int64_t u = swf::pixel_detail::Start(p1, row, m.a, m.b, m.tx);
    int64_t v = swf::pixel_detail::Start(p1, row, m.c, m.d, m.ty);
    const int64_t du = swf::pixel_detail::Step(m.a);
    const int64_t dv = swf::pixel_detail::Step(m.c);
    const int64_t w = bm->width, h = bm->height;
    uint8_t* p = at(p1, row);
    for (int x = p1; x < p2; ++x, p += Format::kBytes, u += du, v += dv) {
      // u and v carry the texel position with 16 fraction bits, so u >> 16 is the texel column; a
      // pixel whose texel falls outside the image is skipped rather than clamped or wrapped.
      if (u < 0 || v < 0 || (u >> 16) >= w || (v >> 16) >= h) continue;
      const ptrdiff_t i = static_cast<ptrdiff_t>(v >> 16) * bm->bytesPerLine +
                          static_cast<ptrdiff_t>(u >> 16);
      const int index = bm->pixels.get()[i];
      // An index at or past colorTableCount leaves the pixel as it was.
      if (index >= f->colorTableCount) continue;
      const Source s = Format::source(f->colorTable[index]);
      if (!bm->alphaPlane) {
        Format::store(p, s);
      } else {
        uint32_t weight = bm->alphaPlane.get()[i];
        if (f->alphaTable) weight = f->alphaTable[weight];
        // A weight of 255 stores the colour outright and any lower weight blends it in.
        if (weight == 255)
          Format::store(p, s);
        else
          Format::blend(p, s, weight);
      }
    }
  }

 private:
  uint8_t* at(int x, int y) const {
    return this->canvas + static_cast<ptrdiff_t>(y) * this->bytesPerLine +
           static_cast<ptrdiff_t>(x) * Format::kBytes;
  }
};

}  // namespace flashtest
