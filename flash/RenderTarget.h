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

}  // namespace swf
