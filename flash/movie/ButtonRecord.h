#pragma once
#include <memory>

#include "flash/records/AffineMatrix.h"
#include "flash/records/ColorTransform.h"

namespace swf {

class Character;

// State masks of a button record (any combination).
enum ButtonStateBits {
  kButtonUp = 1,
  kButtonOver = 2,
  kButtonDown = 4,
  kButtonHit = 8,
};

// What a button shows in the states of its mask. Records draw in tag
// order; the depth is stored only.
struct ButtonRecord {
  int stateMask = 0;
  Character* character = nullptr;  // not owned
  int depth = 0;
  AffineMatrix matrix;
  std::unique_ptr<ColorTransform> cxform;  // none: no transform of its own
  ButtonRecord* next = nullptr;
};

}  // namespace swf
