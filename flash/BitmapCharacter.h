#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "flash/BitmapImage.h"
#include "flash/Character.h"

namespace swf {

class JpegTablesDecoder;

// An image that shapes paint through bitmap fills, as a definition tag
// made it.
class BitmapCharacter : public Character, public BitmapImage {
 public:
  explicit BitmapCharacter(int id) : Character(kBitmapType, id) {}

  // Decoders; each returns 0 on success and -1 on failure, after which the
  // bitmap holds no image. data is writable: an interchange stream that
  // begins with its end marker is put right in place.
  int decodeJpeg(uint8_t* data, size_t size, bool hasAlpha, uint32_t alphaOffset);
  int decodeJpegWithTables(JpegTablesDecoder* tables, const uint8_t* data, size_t size);
  int inflateAlpha(const uint8_t* data, size_t size);
  int decodeLossless(const uint8_t* data, size_t size, int width, int height, int format,
                     int tableSize, bool hasAlpha);

  int sourceDepth = 0;
  int tagVersion = 0;

 private:
  bool decodeLosslessPlanes(const uint8_t* data, size_t size, int w, int h, int format,
                            int tableSize, bool hasAlpha);
};

}  // namespace swf
