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

float DecimalToFloat(const char* text, size_t length) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* end = p + length;
  while (p < end && IsSpace(*p)) ++p;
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
  if (w >= kExactInDouble || exponent < -kMaxPow10 || exponent > kMaxPow10)
    return SlowDecimalToFloat(text, length);

  // One correctly rounded operation on exact operands gives the double
  // nearest the text. Rounding that double to float gives the float nearest
  // the text unless the double lies exactly halfway between two floats;
  // those rare texts go to strtof_l. (Operands here stay far from the float
  // subnormal and overflow ranges.)
  const double exactW = static_cast<double>(w);
  const double d = exponent < 0 ? exactW / kPow10[-exponent] : exactW * kPow10[exponent];
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  if ((bits & 0x1FFFFFFFu) == 0x10000000u) return SlowDecimalToFloat(text, length);
  const float f = static_cast<float>(d);
  return negative ? -f : f;
}
