#pragma once
#include <cstdint>

#include "flash/records/AffineMatrix.h"
#include "flash/records/RgbaColor.h"

namespace swf {

class BitmapImage;

// Fill types as the span dispatch sees them.
enum FillType {
  kFillSolid = 0,
  kFillLinear = 0x10,
  kFillRadial = 0x12,
  kFillBitmap = 0x40,
  kFillBitmapClipped = 0x41,
  kFillNone = 0x80,  // a gradient left without a ramp: draws nothing
};

constexpr int kMaxGradientRecords = 8;

// Device pixel to fill coordinate, results in 16.16 fixed point. The
// translation is 64-bit: folded into 16.16 it leaves the 32-bit range for
// fills squeezed thin or placed far out.
struct FixedMatrix {
  float a = 1.0f;
  float b = 0.0f;
  float c = 0.0f;
  float d = 1.0f;
  int64_t tx = 0;
  int64_t ty = 0;
};

// 256 colours, index 0 at ratio 0 and 255 at ratio 255, pixels prepared.
struct GradientRamp {
  RgbaColor entries[256];
};

struct GradientFill {
  int count = 0;
  uint8_t ratios[kMaxGradientRecords] = {};
  RgbaColor colors[kMaxGradientRecords];
  GradientRamp* ramp = nullptr;  // owned from preparation to release
  FixedMatrix rampMatrix;
  bool hasAlpha = false;
};

// One fill, as read from a style record and prepared per draw.
struct FillStyle {
  int type = kFillSolid;
  RgbaColor color;
  GradientFill gradient;
  BitmapImage* bitmap = nullptr;
  FixedMatrix bitmapMatrix;
  // Prepared colours of the bitmap: owned, or the bitmap's own map.
  RgbaColor* colorTable = nullptr;
  int colorTableCount = 0;         // indices at or past it draw nothing
  uint8_t* alphaTable = nullptr;   // 256 bytes, owned, or none
  AffineMatrix styleMatrix;        // fill space to shape space
};

struct LineStyle {
  int width = 0;  // twips
  RgbaColor color;
  FillStyle fill;  // solid, colour transformed, pixel prepared
};

}  // namespace swf
