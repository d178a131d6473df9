#pragma once
#include <cstdint>
#include <memory>

#include "flash/Character.h"
#include "flash/RgbaColor.h"

namespace swf {

// An image painted through bitmap fills: one colour-index byte per pixel
// into its own map of at most 256 colours, and an optional alpha plane of
// the same layout. Rows are bytesPerLine apart in both planes.
class BitmapCharacter : public Character {
 public:
  static constexpr int kMaxColors = 256;

  explicit BitmapCharacter(int id) : Character(kBitmapType, id) {}

  // Takes the planes (height * bytesPerLine bytes each; the alpha plane
  // may be null) and the colour map (at least colorCount entries).
  // Refuses a layout whose rows do not hold width pixels.
  bool setImage(int width, int height, int bytesPerLine, std::unique_ptr<uint8_t[]> pixels,
                std::unique_ptr<RgbaColor[]> colorMap, int colorCount,
                std::unique_ptr<uint8_t[]> alphaPlane);

  int width = 0;
  int height = 0;
  int bytesPerLine = 0;
  int sourceDepth = 0;
  std::unique_ptr<uint8_t[]> pixels;
  std::unique_ptr<RgbaColor[]> colorMap;
  int colorCount = 0;
  std::unique_ptr<uint8_t[]> alphaPlane;
  int tagVersion = 0;
};

}  // namespace swf
