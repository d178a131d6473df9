#include "fileio/DecimalText.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

namespace {

bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Powers of ten exactly representable as doubles.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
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

// The value of eight digit bytes, the first one highest.
inline uint32_t EightDigitsValue(uint64_t v) {
  v -= 0x3030303030303030u;
  // Each even byte becomes the value of its digit pair; no byte carries.
  v = v * 10 + (v >> 8);
  // The earlier of two neighbours is the higher part: pairs into 16-bit
  // lanes of four digits, those into one value.
  const uint64_t pairs = v & 0x00FF00FF00FF00FFu;
  const uint64_t quads = (pairs * (1 + (uint64_t{100} << 16))) >> 16 & 0x0000FFFF0000FFFFu;
  return static_cast<uint32_t>((quads * (1 + (uint64_t{10000} << 32))) >> 32);
}

constexpr uint64_t kPow10Int[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

constexpr uint64_t kZeros = 0x3030303030303030u;

template <class T>
T Load(const unsigned char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Bit 7 of each of the eight bytes that is not a digit (no byte carries
// into the next).
inline uint64_t NonDigits(uint64_t v) {
  const uint64_t x = v ^ kZeros;  // digits become 0 to 9
  return (((x & 0x7F7F7F7F7F7F7F7Fu) + 0x7676767676767676u) | x) & 0x8080808080808080u;
}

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

// The double nearest w * 10^exponent (w below 2^53, |exponent| <= 22) as a
// float, or false when that double lies exactly halfway between two floats
// and so might round differently from the text.
inline bool NearestFloat(uint64_t w, int exponent, float* out) {
  // One correctly rounded operation on exact operands gives the double
  // nearest the text. Rounding that double to float gives the float
  // nearest the text unless it lies halfway between two floats. (Operands
  // here stay far from the float subnormal and overflow ranges.)
  const double exactW = static_cast<double>(static_cast<int64_t>(w));  // exact: w < 2^53
  const double d = exponent < 0 ? exactW / kPow10[-exponent] : exactW * kPow10[exponent];
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  if ((bits & 0x1FFFFFFFu) == 0x10000000u) return false;
  *out = static_cast<float>(d);
  return true;
}

// The writer's "%1.8f" form exactly, [-]d.dddddddd with 1 to 7 digits
// before the point and nothing after the eighth decimal; false for
// anything else.
inline bool EightDecimalsToFloat(const unsigned char* p, size_t length, float* out) {
  const bool negative = length > 0 && *p == '-';
  p += negative;
  length -= negative;
  if (length < 10 || length > 16 || p[length - 9] != '.') return false;
  const int whole = static_cast<int>(length) - 9;
  const uint64_t head = Load<uint64_t>(p);
  const uint64_t fraction = Load<uint64_t>(p + length - 8);
  if ((NonDigits(head) & ((uint64_t{1} << (8 * whole)) - 1)) != 0 || NonDigits(fraction) != 0)
    return false;
  const int shift = 8 * (8 - whole);  // the digits moved up to the last places
  const uint64_t wholeValue = EightDigitsValue((head << shift) | (kZeros & ((uint64_t{1} << shift) - 1)));
  const uint64_t w = wholeValue * 100000000u + EightDigitsValue(fraction);
  float f = 0.0f;
  if (w != 0 && !NearestFloat(w, -8, &f)) return false;
  *out = negative ? -f : f;
  return true;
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

// Every other text, away from the common path.
static __attribute__((noinline)) float OtherDecimalToFloat(const char* text, size_t length) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* end = p + length;
  float common;
  while (p < end && IsSpace(*p)) ++p;
  if (CommonDecimalToFloat(p, end, &common)) return common;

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

float DecimalToFloat(const char* text, size_t length) {
  float f;
  if (EightDecimalsToFloat(reinterpret_cast<const unsigned char*>(text), length, &f)) return f;
  return OtherDecimalToFloat(text, length);
}
