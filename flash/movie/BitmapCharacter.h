#pragma once
#include "flash/movie/Character.h"
#include "flash/raster/BitmapImage.h"

namespace swf {

// An image that shapes paint through bitmap fills, as a definition tag
// made it (the SWF reader's decoders fill it: swf/BitmapDecoders.h).
class BitmapCharacter : public Character, public BitmapImage {
 public:
  explicit BitmapCharacter(int id) : Character(kBitmapType, id) {}

  int sourceDepth = 0;
  int tagVersion = 0;
};

}  // namespace swf
