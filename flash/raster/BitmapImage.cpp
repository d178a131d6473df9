/*
 * Installs or allocates the planes and colour map of an indexed image, and releases them. Both
 * setters leave width, height and bytesPerLine describing the planes they stored.
 */
#include "flash/raster/BitmapImage.h"

#include <new>

namespace swf {

bool BitmapImage::setImage(int w, int h, int bpl, std::unique_ptr<uint8_t[]> px,
                           std::unique_ptr<RgbaColor[]> map, int count,
                           std::unique_ptr<uint8_t[]> alpha) {
  // On refusal nothing changes; the planes passed in are freed when their parameters go out of
  // scope.
  if (w < 0 || h < 0 || bpl < w || !px || !map || count < 0 || count > kMaxColors)
    return false;
  width = w;
  height = h;
  bytesPerLine = bpl;
  pixels = std::move(px);
  colorMap = std::move(map);
  colorCount = count;
  alphaPlane = std::move(alpha);
  return true;
}

uint8_t* BitmapImage::allocatePlanes(int w, int h, int bpl, bool withAlpha) {
  // Released first, so a failed allocation leaves an empty image rather than the old one.
  releaseImage();
  // An image with bytesPerLine 104 and height 50 needs 5200 bytes per plane; a size of zero still
  // gets one byte.
  const size_t n = static_cast<size_t>(bpl) * static_cast<size_t>(h);
  pixels.reset(new (std::nothrow) uint8_t[n > 0 ? n : 1]);
  colorMap.reset(new (std::nothrow) RgbaColor[kMaxColors]);
  if (withAlpha) alphaPlane.reset(new (std::nothrow) uint8_t[n > 0 ? n : 1]);
  if (!pixels || !colorMap || (withAlpha && !alphaPlane)) {
    releaseImage();
    return nullptr;
  }
  for (int i = 0; i < kMaxColors; ++i) colorMap[i] = MakeColor(0, 0, 0, 0);
  width = w;
  height = h;
  bytesPerLine = bpl;
  return pixels.get();
}

void BitmapImage::releaseImage() {
  pixels.reset();
  colorMap.reset();
  alphaPlane.reset();
  colorCount = 0;
  width = height = bytesPerLine = 0;
}

}  // namespace swf
