#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "flash/records/RgbaColor.h"

namespace swf {

// An image as bitmap fills paint it: one colour-index byte per pixel into
// its own map of at most 256 colours, and an optional alpha plane of the
// same layout. Rows are bytesPerLine apart in both planes. Decoded maps
// always have 256 entries; those no decoder set are all zero.
class BitmapImage {
 public:
  static constexpr int kMaxColors = 256;
  // Larger images are refused as malformed before anything is allocated.
  static constexpr uint64_t kMaxPixels = uint64_t(1) << 24;

  // Takes the planes (height * bytesPerLine bytes each; the alpha plane
  // may be null) and the colour map (at least colorCount entries).
  // Refuses a layout whose rows do not hold width pixels.
  bool setImage(int width, int height, int bytesPerLine, std::unique_ptr<uint8_t[]> pixels,
                std::unique_ptr<RgbaColor[]> colorMap, int colorCount,
                std::unique_ptr<uint8_t[]> alphaPlane);

  // New planes of bytesPerLine * height bytes (not cleared) and a cleared
  // 256-entry map; the pixel plane, or null without memory.
  uint8_t* allocatePlanes(int width, int height, int bytesPerLine, bool withAlpha);
  void releaseImage();

  int width = 0;
  int height = 0;
  int bytesPerLine = 0;
  std::unique_ptr<uint8_t[]> pixels;
  std::unique_ptr<RgbaColor[]> colorMap;
  int colorCount = 0;
  std::unique_ptr<uint8_t[]> alphaPlane;
};

// Finds the image a bitmap fill names by its character id; null when the
// id names no bitmap.
class BitmapLookup {
 public:
  virtual BitmapImage* findBitmap(int id) const = 0;

 protected:
  ~BitmapLookup() = default;
};

}  // namespace swf
