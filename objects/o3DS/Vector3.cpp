#include "objects/o3DS/Vector3.h"

#include <cmath>

namespace {

// The two thresholds as the single-precision values they are stored as.
constexpr float kUnitBand = 1e-5f;
constexpr float kZeroLength = 9.99999944e-11f;  // bit pattern 0x2EDBE6FE

}  // namespace

Vector3 Difference(const Vector3& first, const Vector3& second) {
  return {first.x - second.x, first.y - second.y, first.z - second.z};
}

void AddTo(Vector3& v, const Vector3& add) {
  v.x += add.x;
  v.y += add.y;
  v.z += add.z;
}

Vector3 DividedBy(const Vector3& v, float t) {
  const float r = 1.0f / t;
  return {v.x * r, v.y * r, v.z * r};
}

void Cross(Vector3* out, const Vector3* a, const Vector3* b) {
  // Each component formed in double and rounded once when it is stored.
  const Vector3 t = {
      static_cast<float>(double{a->y} * b->z - double{a->z} * b->y),
      static_cast<float>(double{a->z} * b->x - double{a->x} * b->z),
      static_cast<float>(double{a->x} * b->y - double{a->y} * b->x)};
  *out = t;
}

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
