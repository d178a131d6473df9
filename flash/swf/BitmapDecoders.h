#pragma once
#include <cstddef>
#include <cstdint>

namespace swf {

class BitmapCharacter;
class JpegTablesDecoder;

// The decoders of the bitmap tags, into the bitmap's image. Each returns 0
// on success and -1 on failure, after which the bitmap holds no image.
// JPEG data is writable: an interchange stream that begins with its end
// marker is put right in place.
int decodeJpeg(BitmapCharacter* bitmap, uint8_t* data, size_t size, bool hasAlpha,
               uint32_t alphaOffset);
int decodeJpegWithTables(BitmapCharacter* bitmap, JpegTablesDecoder* tables, const uint8_t* data,
                         size_t size);
// The alpha plane of a JPEG image already decoded, from zlib data.
int inflateAlpha(BitmapCharacter* bitmap, const uint8_t* data, size_t size);
int decodeLossless(BitmapCharacter* bitmap, const uint8_t* data, size_t size, int width,
                   int height, int format, int tableSize, bool hasAlpha);

}  // namespace swf
