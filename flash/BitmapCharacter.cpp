#include "flash/BitmapCharacter.h"

namespace swf {

bool BitmapCharacter::setImage(int w, int h, int bpl, std::unique_ptr<uint8_t[]> px,
                               std::unique_ptr<RgbaColor[]> map, int count,
                               std::unique_ptr<uint8_t[]> alpha) {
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

}  // namespace swf
