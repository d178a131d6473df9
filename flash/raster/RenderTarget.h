#pragma once
#include <cstdint>

namespace swf {

// The host's pixel buffer. The host owns the pixels; the device writes into
// them on every redraw and reports the area it last cleared.
struct RenderTarget {
  uint8_t* pixels = nullptr;
  int32_t bytesPerLine = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t depth = 0;          // bits per pixel
  int32_t bytesPerPixel = 0;  // selects the device
  int32_t updated = 0;
  int32_t updateX = 0;
  int32_t updateY = 0;
  int32_t updateWidth = 0;
  int32_t updateHeight = 0;
};

// A target over width x height pixels of bytesPerPixel bytes each, lines
// packed one after the other.
inline RenderTarget PackedTarget(uint8_t* pixels, int32_t width, int32_t height,
                                 int32_t bytesPerPixel) {
  RenderTarget t;
  t.pixels = pixels;
  t.bytesPerLine = width * bytesPerPixel;
  t.width = width;
  t.height = height;
  t.depth = 8 * bytesPerPixel;
  t.bytesPerPixel = bytesPerPixel;
  return t;
}

}  // namespace swf
