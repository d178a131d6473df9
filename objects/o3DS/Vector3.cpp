#include "objects/o3DS/Vector3.h"

#include <cmath>

namespace {

// The two thresholds as the single-precision values they are stored as.
constexpr float kUnitBand = 1e-5f;
constexpr float kZeroLength = 9.99999944e-11f;  // bit pattern 0x2EDBE6FE

}  // namespace

Vector3* NormalizeVector(Vector3* out, const Vector3* in) {
  const double x = in->x, y = in->y, z = in->z;
  // Summed in double: in single precision (1e-5, 0, 0) would fall on the
  // zero threshold.
  const double s = x * x + y * y + z * z;
  const double e = kUnitBand;
  if (-e <= s - 1.0 && s - 1.0 <= e) {
    if (out != in) *out = *in;
  } else if (s > double{kZeroLength}) {
    const double r = 1.0 / std::sqrt(s);
    *out = {static_cast<float>(x * r), static_cast<float>(y * r), static_cast<float>(z * r)};
  } else {
    *out = {0.0f, 0.0f, 0.0f};
  }
  return out;
}
