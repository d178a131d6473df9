#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "flash/Character.h"
#include "flash/RgbaColor.h"

namespace swf {

class JpegTablesDecoder;

// An image painted through bitmap fills: one colour-index byte per pixel
// into its own map of at most 256 colours, and an optional alpha plane of
// the same layout. Rows are bytesPerLine apart in both planes. Decoded
// maps always have 256 entries; those no decoder set are all zero.
class BitmapCharacter : public Character {
 public:
  static constexpr int kMaxColors = 256;
  // Larger images are refused as malformed before anything is allocated.
  static constexpr uint64_t kMaxPixels = uint64_t(1) << 24;

  explicit BitmapCharacter(int id) : Character(kBitmapType, id) {}

  // Takes the planes (height * bytesPerLine bytes each; the alpha plane
  // may be null) and the colour map (at least colorCount entries).
  // Refuses a layout whose rows do not hold width pixels.
  bool setImage(int width, int height, int bytesPerLine, std::unique_ptr<uint8_t[]> pixels,
                std::unique_ptr<RgbaColor[]> colorMap, int colorCount,
                std::unique_ptr<uint8_t[]> alphaPlane);

  // Decoders; each returns 0 on success and -1 on failure, after which the
  // bitmap holds no image. data is writable: an interchange stream that
  // begins with its end marker is put right in place.
  int decodeJpeg(uint8_t* data, size_t size, bool hasAlpha, uint32_t alphaOffset);
  int decodeJpegWithTables(JpegTablesDecoder* tables, const uint8_t* data, size_t size);
  int inflateAlpha(const uint8_t* data, size_t size);
  int decodeLossless(const uint8_t* data, size_t size, int width, int height, int format,
                     int tableSize, bool hasAlpha);

  // New planes of bytesPerLine * height bytes (not cleared) and a cleared
  // 256-entry map; the pixel plane, or null without memory.
  uint8_t* allocatePlanes(int width, int height, int bytesPerLine, bool withAlpha);
  void releaseImage();

  int width = 0;
  int height = 0;
  int bytesPerLine = 0;
  int sourceDepth = 0;
  std::unique_ptr<uint8_t[]> pixels;
  std::unique_ptr<RgbaColor[]> colorMap;
  int colorCount = 0;
  std::unique_ptr<uint8_t[]> alphaPlane;
  int tagVersion = 0;

 private:
  bool decodeLosslessPlanes(const uint8_t* data, size_t size, int w, int h, int format,
                            int tableSize, bool hasAlpha);
};

}  // namespace swf
