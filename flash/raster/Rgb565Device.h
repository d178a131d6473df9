#pragma once
#include "flash/raster/PixelDevice.h"
#include "flash/raster/PixelFormats.h"

namespace swf {

extern template class PixelDevice<Rgb565Format>;

// 16-bit targets: words (red >> 3) << 11 | (green >> 2) << 5 | blue >> 3.
class Rgb565Device final : public PixelDevice<Rgb565Format> {
 public:
  explicit Rgb565Device(RenderTarget* target) : PixelDevice<Rgb565Format>(target) {}
};

}  // namespace swf
