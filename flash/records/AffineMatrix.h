#pragma once
#include <cstdint>

namespace swf {

// 2-D affine map: x' = a*x + b*y + tx, y' = c*x + d*y + ty, results
// truncated toward zero. Translation in twips (or whatever unit the target
// space uses).
struct AffineMatrix {
  float a = 1.0f;
  float b = 0.0f;
  float c = 0.0f;
  float d = 1.0f;
  int32_t tx = 0;
  int32_t ty = 0;

  int transformX(int x, int y) const;
  int transformY(int x, int y) const;
  // This matrix applied after m.
  AffineMatrix multiply(const AffineMatrix& m) const;
  // A singular (or non-finite) matrix inverts to all-zero terms, which maps
  // every point to the origin of the fill space.
  AffineMatrix invert() const;
  void print(const char* label) const;
};

}  // namespace swf
