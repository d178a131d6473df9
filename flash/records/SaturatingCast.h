#pragma once
// Movie data can drive float results far outside the integer range, and
// converting such a value is undefined in C++. Every float-to-int step of
// the engine goes through these: truncation toward zero, saturation at the
// type's limits, NaN gives 0. In-range values convert exactly as a cast.
#include <cstdint>

namespace swf {

inline int32_t TruncToInt32(double v) {
  if (v != v) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

inline int64_t TruncToInt64(double v) {
  if (v != v) return 0;
  if (v >= 9223372036854775807.0) return INT64_MAX;
  if (v <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(v);
}

inline int32_t ClampToInt32(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

inline int64_t ClampInt64(int64_t v, int64_t lo, int64_t hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace swf
