#pragma once
// Number texts of the project document to numbers, as the C library reads
// them in the "C" locale, whatever locale the program runs in. The text is
// `length` bytes long and ends early at a zero byte; what follows a number
// is ignored, and a text without one gives 0.
#include <cstddef>
#include <cstdint>
#include <cstring>

// strtol in base 10, saturated to the int range.
int DecimalToInt(const char* text, size_t length);

// strtof, bit for bit, for any text but the writer's "%1.8f" form.
float OtherDecimalToFloat(const char* text, size_t length);

// The conversion of the writer's "%1.8f" form, inline: documents hold it
// by the hundred thousand.
namespace decimal_text {

// Powers of ten exactly representable as doubles.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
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

}  // namespace decimal_text

// strtof, bit for bit. The forms the writer produces ("%f", "%1.8f") are
// converted exactly without it; exponents, hexadecimal, infinities, NaNs
// and texts of more than 19 significant digits go to strtof_l in the "C"
// locale.
inline float DecimalToFloat(const char* text, size_t length) {
  float f;
  if (decimal_text::EightDecimalsToFloat(reinterpret_cast<const unsigned char*>(text), length, &f))
    return f;
  return OtherDecimalToFloat(text, length);
}
