#pragma once
#include "flash/raster/PixelDevice.h"
#include "flash/raster/PixelFormats.h"

namespace swf {

extern template class PixelDevice<Bgr24Format>;

// 24-bit targets: bytes blue, green, red; no packed pixel value.
class Bgr24Device final : public PixelDevice<Bgr24Format> {
 public:
  explicit Bgr24Device(RenderTarget* target) : PixelDevice<Bgr24Format>(target) {}
};

}  // namespace swf
