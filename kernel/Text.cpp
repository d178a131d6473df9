/*
 * Bounded text copying, ASCII case handling, and float-to-int conversions that return INT_MIN
 * rather than cast NaN or out-of-range values.
 */
#include "kernel/Text.h"

#include <climits>
#include <cstring>

void CopyText(char* dst, size_t size, const char* src) {
  if (size == 0) return;
  size_t n = 0;
  if (src) {
    while (n + 1 < size && src[n] != '\0') ++n;
    std::memcpy(dst, src, n);
  }
  dst[n] = '\0';
}

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualsIgnoreCase(const char* a, const char* b) {
  if (!a || !b) return false;
  for (;; ++a, ++b) {
    if (AsciiUpper(*a) != AsciiUpper(*b)) return false;
    if (*a == '\0') return true;
  }
}

char* DuplicateText(const char* src) {
  size_t n = src ? std::strlen(src) : 0;
  char* copy = new char[n + 1];
  if (n) std::memcpy(copy, src, n);
  copy[n] = '\0';
  return copy;
}

int TruncToInt(float v) {
  // 2^31 is exactly representable; every float below it truncates into range.
  if (!(v > -2147483904.0f && v < 2147483648.0f)) return INT_MIN;
  return static_cast<int>(v);
}

int TruncDoubleToInt(double v) {
  // The open bounds let -2147483648.9 through, truncating to INT_MIN itself, while -2147483649.0
  // is refused.
  if (!(v > -2147483649.0 && v < 2147483648.0)) return INT_MIN;
  return static_cast<int>(v);
}
