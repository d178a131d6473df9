#pragma once
#include <cstdint>

#include "flash/records/RgbaColor.h"

namespace swf {

// Per channel a float multiplier and an integer addend; alpha comes first.
struct ColorTransform {
  float aMul = 1.0f;
  int32_t aAdd = 0;
  float rMul = 1.0f;
  int32_t rAdd = 0;
  float gMul = 1.0f;
  int32_t gAdd = 0;
  float bMul = 1.0f;
  int32_t bAdd = 0;

  int transformRed(int v) const;
  int transformGreen(int v) const;
  int transformBlue(int v) const;
  int transformAlpha(int v) const;
  // The result's pixel is 0: the caller asks the device for it.
  RgbaColor transformColor(const RgbaColor& c) const;
};

}  // namespace swf
