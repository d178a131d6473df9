#pragma once
// Ready-made movies for tests, fuzz seeds and benchmarks.
#include <cstddef>

#include "tests/support/swf/SwfBytes.h"

namespace swfw {

// Every tag the engine reads (and those it skips), three frames on the
// main timeline, a sprite inside a sprite, every kind of bitmap, a raw and
// an ADPCM sound. The ids it defines are listed in RichIds.
Bytes RichMovie();

struct RichIds {
  enum {
    kSquare = 1, kGradientShape = 2, kBitmapShape = 3, kLineShape = 4,
    kFont = 10, kFont2 = 11, kText = 12, kText2 = 13, kButton = 14, kButton2 = 15,
    kJpegBits = 20, kJpeg2Pair = 21, kJpeg2Single = 22, kJpeg3 = 23, kLossless3 = 24,
    kLossless4 = 25, kLossless5 = 26, kLossless2Mapped = 27, kLossless2Argb = 28,
    kRawSound = 30, kAdpcmSound = 31, kOuterSprite = 40, kInnerSprite = 41,
  };
};

// A movie of about targetBytes of many shapes, texts and bitmaps (mostly
// lossless, in all three formats), one frame per group; deterministic.
Bytes LargeMovie(size_t targetBytes);

}  // namespace swfw
