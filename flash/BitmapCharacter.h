#pragma once
#include "flash/BitmapImage.h"
#include "flash/Character.h"

namespace swf {

// An image that shapes paint through bitmap fills, as a definition tag
// made it (the SWF reader's decoders fill it: BitmapDecoders.h).
class BitmapCharacter : public Character, public BitmapImage {
 public:
  explicit BitmapCharacter(int id) : Character(kBitmapType, id) {}

  int sourceDepth = 0;
  int tagVersion = 0;
};

}  // namespace swf
