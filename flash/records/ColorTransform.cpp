#include "flash/records/ColorTransform.h"

#include "flash/records/SaturatingCast.h"

namespace swf {

namespace {
// The product is a float one, as the stored multiplier is; the sum is
// truncated, then clamped to a byte.
int Channel(int v, float mul, int32_t add) {
  const float sum = static_cast<float>(v) * mul + static_cast<float>(add);
  const int32_t r = TruncToInt32(sum);
  return r > 255 ? 255 : (r < 0 ? 0 : r);
}
}  // namespace

int ColorTransform::transformRed(int v) const { return Channel(v, rMul, rAdd); }
int ColorTransform::transformGreen(int v) const { return Channel(v, gMul, gAdd); }
int ColorTransform::transformBlue(int v) const { return Channel(v, bMul, bAdd); }
int ColorTransform::transformAlpha(int v) const { return Channel(v, aMul, aAdd); }

RgbaColor ColorTransform::transformColor(const RgbaColor& c) const {
  return MakeColor(transformRed(c.red), transformGreen(c.green), transformBlue(c.blue),
                   transformAlpha(c.alpha));
}

}  // namespace swf
