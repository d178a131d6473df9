#pragma once
#include <cstdint>

namespace swf {

// A colour as read from a movie, plus its value in the pixel format of the
// current graphic device (filled by the device, meaningless until then).
struct RgbaColor {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t alpha = 255;
  int32_t pixel = 0;
};

inline RgbaColor MakeColor(int r, int g, int b, int a = 255) {
  RgbaColor c;
  c.red = static_cast<uint8_t>(r);
  c.green = static_cast<uint8_t>(g);
  c.blue = static_cast<uint8_t>(b);
  c.alpha = static_cast<uint8_t>(a);
  return c;
}

}  // namespace swf
