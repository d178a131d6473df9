/*
 * Applies, composes and inverts 2-D affine maps, computing in double and saturating each result to
 * 32 bits.
 */
#include "flash/records/AffineMatrix.h"

#include <cmath>

#include "flash/records/SaturatingCast.h"
#include "kernel/DebugLog.h"

namespace swf {

namespace {
// INT32_MIN has no positive counterpart, so its negation saturates to INT32_MAX.
int32_t NegateSaturated(int32_t v) { return v == INT32_MIN ? INT32_MAX : -v; }
}  // namespace

int AffineMatrix::transformX(int x, int y) const {
  return TruncToInt32(static_cast<double>(x) * a + static_cast<double>(y) * b + tx);
}

int AffineMatrix::transformY(int x, int y) const {
  return TruncToInt32(static_cast<double>(x) * c + static_cast<double>(y) * d + ty);
}

AffineMatrix AffineMatrix::multiply(const AffineMatrix& m) const {
  AffineMatrix r;
  r.a = m.a * a + m.c * b;
  r.b = m.b * a + m.d * b;
  r.c = m.a * c + m.c * d;
  r.d = m.b * c + m.d * d;
  // The composed translation is m's translation mapped through this matrix, so r applies m first
  // and this matrix second.
  r.tx = transformX(m.tx, m.ty);
  r.ty = transformY(m.tx, m.ty);
  return r;
}

AffineMatrix AffineMatrix::invert() const {
  AffineMatrix r;
  const float det = a * d - b * c;
  // A zero or non-finite determinant leaves the translation at zero as well.
  if (det == 0.0f || !std::isfinite(det)) {
    r.a = r.b = r.c = r.d = 0.0f;
    return r;
  }
  r.a = d / det;
  r.b = -b / det;
  r.c = -c / det;
  r.d = a / det;
  // The inverse translation is the negated old translation mapped through the inverse linear part.
  r.tx = NegateSaturated(TruncToInt32(static_cast<double>(tx) * r.a + static_cast<double>(ty) * r.b));
  r.ty = NegateSaturated(TruncToInt32(static_cast<double>(tx) * r.c + static_cast<double>(ty) * r.d));
  return r;
}

void AffineMatrix::print(const char* label) const {
  DebugLog("matrix[ %1.1f %1.1f     // %s\n", a, b, label);
  DebugLog("        %1.1f %1.1f ]\n", c, d);
}

}  // namespace swf
