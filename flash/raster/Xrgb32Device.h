#pragma once
#include "flash/raster/PixelDevice.h"
#include "flash/raster/PixelFormats.h"

namespace swf {

extern template class PixelDevice<Xrgb32Format>;

// 32-bit targets: words red << 16 | green << 8 | blue, top byte 0.
class Xrgb32Device final : public PixelDevice<Xrgb32Format> {
 public:
  explicit Xrgb32Device(RenderTarget* target) : PixelDevice<Xrgb32Format>(target) {}
};

}  // namespace swf
