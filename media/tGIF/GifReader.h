#pragma once
// The GIF block structure as a still texture needs it: the header, the
// global colour table, and the first image with its local table and LZW
// data. Animation, transparency and interlace order are not read.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "media/ImageLimits.h"
#include "media/tGIF/LzwDecoder.h"

struct GifPicture {
  int width = 0;
  int height = 0;
  uint8_t palette[256][3] = {};  // black where no table sets an entry
  // width * height pixels, words with red in the lowest byte and alpha 255;
  // palette entry 0 where the data gives no index. An empty image of a
  // side 0 has a buffer of no pixels.
  std::unique_ptr<uint32_t[]> pixels;
};

enum class GifStatus {
  Ok,
  NoImage,      // the data or the trailer came before an image
  TooLarge,     // a side or the pixel count above what a texture accepts
  OutOfMemory,
};

// Decodes the first image of the GIF in data. Images of more than
// maxPixels (at most what a texture accepts) are TooLarge.
GifStatus ReadFirstGifImage(const uint8_t* data, size_t size, LzwDecoder& lzw, GifPicture& out,
                            int64_t maxPixels = kMaxImagePixels);

// 1 for n = 0, otherwise 2^n: colour table sizes.
int PowerOfTwo(int n);
