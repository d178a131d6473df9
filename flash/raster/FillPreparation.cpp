/*
 * Turns a shape's fill styles into what drawing uses for one placement. Solid colours pass through
 * the colour transform and become device pixels. Gradients get a 256-entry ramp and a fixed-point
 * matrix from device space back into gradient space. Bitmaps get a transformed colour table, a
 * texel matrix and, when needed, an alpha table. Each prepareFills call overwrites the ramp and
 * table pointers, so releaseFills has to run before the next one.
 */
#include "flash/raster/FillPreparation.h"

#include <new>

#include "flash/raster/BitmapImage.h"
#include "flash/raster/GraphicDevice.h"

namespace swf {

namespace {

RgbaColor Transformed(const RgbaColor& c, const ColorTransform* cxform) {
  return cxform ? cxform->transformColor(c) : c;
}

void PrepareGradient(GraphicDevice* device, const AffineMatrix& m, const ColorTransform* cxform,
                     FillStyle* f) {
  GradientFill& g = f->gradient;
  if (g.count <= 0) {  // no record: nothing to ramp between
    f->type = kFillNone;
    return;
  }
  // The inverse of the placement matrix times the style matrix maps a device pixel back into the
  // fill's own space.
  const AffineMatrix inv = m.multiply(f->styleMatrix).invert();
  FixedMatrix r;
  if (f->type == kFillLinear) {
    // Pixels (x32), 1/128 of the gradient square per entry, 16.16.
    r.a = inv.a * 16384.0f;
    r.b = inv.b * 16384.0f;
    r.c = r.d = 0.0f;
    r.tx = (static_cast<int64_t>(inv.tx) + 16384) * 512;
    r.ty = 0;
  } else {
    // Pixels (x32), units of 64 gradient twips, 16.16.
    r.a = inv.a * 32768.0f;
    r.b = inv.b * 32768.0f;
    r.c = inv.c * 32768.0f;
    r.d = inv.d * 32768.0f;
    r.tx = static_cast<int64_t>(inv.tx) * 1024;
    r.ty = static_cast<int64_t>(inv.ty) * 1024;
  }
  g.rampMatrix = r;
  g.hasAlpha = false;
  // hasAlpha is reset first because buildGradientRamp only ever sets it.
  g.ramp = buildGradientRamp(device, &g, cxform);
  // Without memory for a ramp the fill is turned off.
  if (!g.ramp) f->type = kFillNone;
}

void PrepareBitmap(GraphicDevice* device, const AffineMatrix& m, const ColorTransform* cxform,
                   FillStyle* f) {
  BitmapImage* bm = f->bitmap;
  f->colorTable = device->makeColorTable(bm->colorMap.get(), bm->colorCount, cxform);
  // When the device makes no table the bitmap's own map is used, and releaseFills recognises it by
  // address and does not delete it.
  if (!f->colorTable) f->colorTable = bm->colorMap.get();
  f->colorTableCount = bm->colorCount;
  const AffineMatrix inv = m.multiply(f->styleMatrix).invert();
  FixedMatrix r;
  r.a = inv.a * 2097152.0f;  // pixels (x32) to 16.16 texels
  r.b = inv.b * 2097152.0f;
  r.c = inv.c * 2097152.0f;
  r.d = inv.d * 2097152.0f;
  // The inverse's translation is already whole texels: placements snap to
  // texel steps.
  r.tx = static_cast<int64_t>(inv.tx) * 65536;
  r.ty = static_cast<int64_t>(inv.ty) * 65536;
  f->bitmapMatrix = r;
  f->alphaTable = nullptr;
  // An alpha table is built only when the image has an alpha plane and there is a transform; entry
  // j holds alpha j transformed.
  if (bm->alphaPlane && cxform) {
    f->alphaTable = new (std::nothrow) uint8_t[256];
    if (f->alphaTable)
      for (int j = 0; j < 256; ++j) f->alphaTable[j] = static_cast<uint8_t>(cxform->transformAlpha(j));
  }
}

}  // namespace

GradientRamp* buildGradientRamp(GraphicDevice* device, GradientFill* g,
                                const ColorTransform* cxform) {
  GradientRamp* ramp = new (std::nothrow) GradientRamp;
  if (!ramp) return nullptr;
  // Every entry starts as the first colour, so entries that no pair covers are still filled.
  RgbaColor fill = Transformed(g->colors[0], cxform);
  fill.pixel = device->pixelOf(fill);
  for (RgbaColor& e : ramp->entries) e = fill;

  const int count = g->count < kMaxGradientRecords ? g->count : kMaxGradientRecords;
  const int first = g->ratios[0];
  const int last = g->ratios[count - 1];
  for (int k = 0; k + 1 < count; ++k) {
    const int span = g->ratios[k + 1] - g->ratios[k];
    // Equal ratios span nothing and are skipped, giving a hard colour step.
    if (span == 0) continue;
    const RgbaColor c0 = Transformed(g->colors[k], cxform);
    const RgbaColor c1 = Transformed(g->colors[k + 1], cxform);
    if (c0.alpha != 255 || c1.alpha != 255) g->hasAlpha = true;
    const int from[4] = {c0.red, c0.green, c0.blue, c0.alpha};
    const int to[4] = {c1.red, c1.green, c1.blue, c1.alpha};
    int value[4], delta[4];
    for (int ch = 0; ch < 4; ++ch) {
      // In 16.16 steps, red from 0 to 255 over ratios 0 to 255 gives a delta of 65536, one unit
      // per entry.
      delta[ch] = ((to[ch] - from[ch]) * 65536) / span;
      value[ch] = from[ch] * 65536;
    }
    // Each pair fills both of its end ratios, so the next pair rewrites the shared entry with its
    // own start colour.
    for (int i = g->ratios[k]; i <= g->ratios[k + 1]; ++i) {
      RgbaColor& e = ramp->entries[i];
      e = MakeColor(value[0] >> 16, value[1] >> 16, value[2] >> 16, value[3] >> 16);
      e.pixel = device->pixelOf(e);
      for (int ch = 0; ch < 4; ++ch) value[ch] += delta[ch];
    }
  }
  // Entries before the first ratio copy its colour, and those after the last copy the last colour.
  for (int i = 0; i < first; ++i) ramp->entries[i] = ramp->entries[first];
  for (int i = last; i < 256; ++i) ramp->entries[i] = ramp->entries[last];
  return ramp;
}

void prepareFills(GraphicDevice* device, const AffineMatrix& m, const ColorTransform* cxform,
                  FillStyle* fills, int count) {
  for (int i = 0; i < count; ++i) {
    FillStyle* f = &fills[i];
    switch (f->type) {
      case kFillSolid:
        f->color = Transformed(f->color, cxform);
        f->color.pixel = device->pixelOf(f->color);
        break;
      case kFillLinear:
      case kFillRadial:
        PrepareGradient(device, m, cxform, f);
        break;
      case kFillBitmap:
      case kFillBitmapClipped:
        // A bitmap fill whose image was not found is left as it is.
        if (f->bitmap) PrepareBitmap(device, m, cxform, f);
        break;
      default:
        break;
    }
  }
}

void releaseFills(GraphicDevice*, FillStyle* fills, int count) {
  for (int i = 0; i < count; ++i) {
    FillStyle* f = &fills[i];
    delete f->gradient.ramp;
    f->gradient.ramp = nullptr;
    // Only tables the device made are deleted; a table equal to the bitmap's own map belongs to
    // the image.
    if (f->bitmap && f->colorTable != f->bitmap->colorMap.get()) delete[] f->colorTable;
    f->colorTable = nullptr;
    f->colorTableCount = 0;
    delete[] f->alphaTable;
    f->alphaTable = nullptr;
  }
}

}  // namespace swf
