#pragma once
// Image data for the bitmap tags: JPEG streams made with the installed
// libjpeg's compressor, zlib data, and the inflated layouts of the
// lossless formats.
#include <vector>

#include "tests/support/swf/SwfBytes.h"

namespace swfw {

// Rows of RGBA pixels, top row first.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<Rgba> pixels;

  Rgba& at(int x, int y) { return pixels[static_cast<size_t>(y * width + x)]; }
  const Rgba& at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

Image SolidImage(int w, int h, Rgba c);
// Left half one colour, right half another.
Image SplitImage(int w, int h, Rgba left, Rgba right);

Bytes ZlibCompress(const Bytes& raw, int level = 6);

// One interchange datastream (tables and image); grey writes one channel.
Bytes JpegInterchange(const Image& image, int quality = 90, bool grey = false);
// A tables-only datastream and the abbreviated image that needs it.
struct JpegPair {
  Bytes tables;
  Bytes image;
};
JpegPair JpegAbbreviated(const Image& image, int quality = 90);

// Inflated lossless data, rows padded as the formats want.
// Format 3: the colour table (RGB, or RGBA with alpha) and index rows.
Bytes LosslessColormapped(int w, int h, const std::vector<Rgba>& palette,
                          const std::vector<uint8_t>& indices, bool withAlpha);
// Format 4: 15-bit pixels (the top 5 bits of each channel).
Bytes Lossless15(const Image& image);
// Format 5: alpha (or a reserved 0xFF byte), red, green, blue per pixel.
Bytes Lossless32(const Image& image, bool withAlpha);
// An alpha plane for DefineBitsJpeg3, compressed.
Bytes ZlibAlpha(const Image& image);

}  // namespace swfw
