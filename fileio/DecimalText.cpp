#include "fileio/DecimalText.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

using namespace decimal_text;

namespace {

bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

constexpr int kMaxPow10 = 22;
constexpr uint64_t kExactInDouble = uint64_t{1} << 53;
constexpr int kMaxDigits = 19;  // significant digits that fit a uint64_t

float SlowDecimalToFloat(const char* text, size_t length) {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  std::string copy(text, length);  // terminated, as strtof needs
  const char* s = copy.c_str();
  return c_locale ? strtof_l(s, nullptr, c_locale) : std::strtof(s, nullptr);
}

}  // namespace

int DecimalToInt(const char* text, size_t length) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* end = p + length;
  while (p < end && IsSpace(*p)) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  // Past the int range the value only has to stay past it.
  constexpr int64_t kCap = int64_t{1} << 40;
  int64_t v = 0;
  for (; p < end && IsDigit(*p); ++p)
    if (v < kCap) v = v * 10 + (*p - '0');
  if (negative) v = -v;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

namespace {

constexpr uint64_t kPow10Int[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The digits that lead the eight bytes at p (up to all eight): their
// count, and their value in *value. Without a loop over the digits, so
// that texts of varying length cost no mispredicted branches.
inline int LeadingDigits(const unsigned char* p, uint32_t* value) {
  const uint64_t v = Load<uint64_t>(p);
  const uint64_t other = NonDigits(v);
  const int n = other ? __builtin_ctzll(other) >> 3 : 8;
  *value = 0;
  if (n == 0) return 0;
  // The digits moved up to the last places, '0's before them.
  const int shift = 8 * (8 - n);
  const uint64_t aligned = (v << shift) | (kZeros & ((uint64_t{1} << shift) - 1));
  *value = EightDigitsValue(aligned);
  return n;
}

// The writer's own forms: [-]digits[.digits] with at most 11 digits
// before the point and at most 8 after it, eight bytes or more after the
// sign; false for anything else. No loop over the digits, so texts of
// varying length cost no mispredicted branches.
inline bool CommonDecimalToFloat(const unsigned char* p, const unsigned char* end, float* out) {
  const bool negative = p < end && *p == '-';
  p += negative;
  if (end - p < 8) return false;
  uint32_t part;
  int n = LeadingDigits(p, &part);
  if (n == 0) return false;
  p += n;
  uint64_t w = part;
  if (n == 8) {  // a longer whole part, such as a range of 100000000
    if (end - p < 8) return false;
    const int more = LeadingDigits(p, &part);
    if (more > 3) return false;
    w = w * kPow10Int[more] + part;
    p += more;
  }
  int exponent = 0;
  if (p < end && *p == '.') {
    ++p;
    if (end - p >= 8) {
      const int m = LeadingDigits(p, &part);
      w = w * kPow10Int[m] + part;
      p += m;
      exponent = -m;
    } else {
      for (; p < end && IsDigit(*p); ++p, --exponent) w = w * 10 + static_cast<uint64_t>(*p - '0');
    }
  }
  if (p < end && (IsDigit(*p) || *p == 'e' || *p == 'E' || *p == 'x' || *p == 'X')) return false;
  // Trailing zeros only scale (at most 19 digits here: w fits).
  while (w >= kExactInDouble && w % 10 == 0) {
    w /= 10;
    ++exponent;
  }
  if (w >= kExactInDouble) return false;
  float f = 0.0f;
  if (w != 0 && !NearestFloat(w, exponent, &f)) return false;
  *out = negative ? -f : f;
  return true;
}

}  // namespace

namespace {

// Any text the common forms do not cover: blanks skipped up to p.
float GeneralDecimalToFloat(const char* text, size_t length, const unsigned char* p,
                            const unsigned char* end) {
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';

  // The value is w * 10^exponent; digits past the first 19 significant
  // ones must be zeros for that to be exact.
  uint64_t w = 0;
  int digits = 0;
  int exponent = 0;
  bool anyDigit = false;
  bool exact = true;
  for (; p < end && IsDigit(*p); ++p) {
    anyDigit = true;
    const int d = *p - '0';
    if (w == 0 && d == 0) continue;
    if (digits < kMaxDigits) {
      w = w * 10 + static_cast<uint64_t>(d);
      ++digits;
    } else {
      ++exponent;
      exact = exact && d == 0;
    }
  }
  if (p < end && *p == '.') {
    for (++p; p < end && IsDigit(*p); ++p) {
      anyDigit = true;
      const int d = *p - '0';
      if (w == 0 && d == 0) {
        --exponent;
      } else if (digits < kMaxDigits) {
        w = w * 10 + static_cast<uint64_t>(d);
        ++digits;
        --exponent;
      } else {
        exact = exact && d == 0;
      }
    }
  }
  // Exponents and hexadecimal texts continue where the digits stop; texts
  // without digits may name an infinity or a NaN.
  const bool more = p < end && (*p == 'e' || *p == 'E' || *p == 'x' || *p == 'X');
  if (!anyDigit || more || !exact) return SlowDecimalToFloat(text, length);
  if (w == 0) return negative ? -0.0f : 0.0f;
  while (w >= kExactInDouble && w % 10 == 0) {
    w /= 10;
    ++exponent;
  }
  float f;
  if (w >= kExactInDouble || exponent < -kMaxPow10 || exponent > kMaxPow10 ||
      !NearestFloat(w, exponent, &f))
    return SlowDecimalToFloat(text, length);
  return negative ? -f : f;
}

}  // namespace

float OtherDecimalToFloat(const char* text, size_t length) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* end = p + length;
  float common;
  while (p < end && IsSpace(*p)) ++p;
  if (CommonDecimalToFloat(p, end, &common)) return common;
  return GeneralDecimalToFloat(text, length, p, end);
}
