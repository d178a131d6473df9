#pragma once
// The largest image a texture accepts, checked before anything is
// allocated: the side limit of the graphics library measured on our
// machines, and a pixel count that keeps one image's buffers below 512 MB.
#include <cstdint>

constexpr int64_t kMaxImageSide = 16384;
constexpr int64_t kMaxImagePixels = int64_t{1} << 26;

inline bool ImageSizeAllowed(int64_t width, int64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}
