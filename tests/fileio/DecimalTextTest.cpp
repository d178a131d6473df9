// Number texts against the C library: every float bit for bit as strtof
// gives it, every integer as strtol saturated to the int range, over the
// writer's own forms, extremes, halfway cases and texts no writer makes.
#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fileio/DecimalText.h"

namespace {

uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

float FromBits(uint32_t b) {
  float f;
  std::memcpy(&f, &b, sizeof f);
  return f;
}

// Our conversion of text against strtof's: the same bits (any NaN for a NaN).
::testing::AssertionResult SameAsStrtof(const std::string& text) {
  const float expected = std::strtof(text.c_str(), nullptr);
  const float got = DecimalToFloat(text.data(), text.size());
  if (std::isnan(expected) && std::isnan(got)) return ::testing::AssertionSuccess();
  if (Bits(got) == Bits(expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << '"' << text << "\" gives " << std::hexfloat << got
                                       << ", strtof " << expected;
}

std::string Format(const char* format, double v) {
  char text[512];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

struct Xorshift {
  uint32_t x = 2463534242u;
  uint32_t Next() {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  }
};

// Floats spread over every exponent and sign, plus the kind of values a
// production holds (times, positions, percentages).
std::vector<float> SampleFloats(int n) {
  std::vector<float> v;
  Xorshift r;
  while (static_cast<int>(v.size()) < n) {
    const uint32_t a = r.Next();
    float f = FromBits(a);
    if (!std::isfinite(f)) continue;
    v.push_back(f);
    v.push_back(static_cast<float>(static_cast<int32_t>(r.Next()) % 2000000) /
                static_cast<float>(1 + r.Next() % 10000));
  }
  return v;
}

TEST(DecimalText, WriterFormsOfManyFloatsMatchStrtof) {
  // The document's own forms ("%f" for times and sizes, "%1.8f" for data
  // items) and the shortest form that round-trips.
  int checked = 0;
  for (float f : SampleFloats(150000)) {
    for (const char* format : {"%f", "%1.8f", "%.9g"}) {
      ASSERT_TRUE(SameAsStrtof(Format(format, static_cast<double>(f))));
      ++checked;
    }
  }
  EXPECT_GT(checked, 400000);
}

TEST(DecimalText, EveryDigitCountOfBothPartsMatchesStrtof) {
  // Whole parts of 0 to 20 digits and fractions of 0 to 20 digits, each
  // length crossing the 8-byte steps of the fast paths.
  Xorshift r;
  for (int whole = 0; whole <= 20; ++whole) {
    for (int fraction = 0; fraction <= 20; ++fraction) {
      for (int k = 0; k < 40; ++k) {
        std::string t = (r.Next() & 1) ? "-" : "";
        for (int i = 0; i < whole; ++i) t += static_cast<char>('0' + r.Next() % 10);
        if (fraction > 0 || (r.Next() & 1)) t += '.';
        for (int i = 0; i < fraction; ++i) t += static_cast<char>('0' + r.Next() % 10);
        ASSERT_TRUE(SameAsStrtof(t));
      }
    }
  }
}

TEST(DecimalText, HalfwayCasesRoundAsStrtofDoes) {
  // Texts at and next to the midpoint between two neighbouring floats,
  // where a double rounded to float could round the other way.
  for (float f : SampleFloats(20000)) {
    if (f == 0.0f || std::fabs(f) > 1e30f || std::fabs(f) < 1e-30f) continue;
    const float g = std::nextafter(f, INFINITY);
    const double mid = (static_cast<double>(f) + static_cast<double>(g)) / 2;
    for (const char* format : {"%.17g", "%.25g", "%.40g", "%.9e", "%.12f"}) {
      ASSERT_TRUE(SameAsStrtof(Format(format, mid)));
      ASSERT_TRUE(SameAsStrtof(Format(format, std::nextafter(mid, 0.0))));
      ASSERT_TRUE(SameAsStrtof(Format(format, std::nextafter(mid, 1e300))));
    }
  }
  // Integers halfway between floats above 2^24, whose nearest double is
  // the midpoint itself: ties go to the even float.
  for (const char* t : {"16777217", "16777219.00000000", "-33554434.000000", "16777217.00000001",
                        "9007199791611905", "1099511693312.5"}) {
    EXPECT_TRUE(SameAsStrtof(t));
  }
}

TEST(DecimalText, ExtremesAndSpecialTextsMatchStrtof) {
  const float extremes[] = {FLT_MAX,  -FLT_MAX, FLT_MIN, -FLT_MIN, FLT_TRUE_MIN, 1e-8f,
                            5e-9f,    4.9e-9f,  1e8f,    -1e8f,    16777216.0f,  16777215.0f,
                            0.0f,     -0.0f,    1.0f,    400.0f,   100.0f,       0.1f};
  for (float f : extremes)
    for (const char* format : {"%f", "%1.8f", "%.9g", "%.60f", "%a"})
      EXPECT_TRUE(SameAsStrtof(Format(format, static_cast<double>(f))));
  const char* texts[] = {
      "", " ", "-", "+", ".", "-.", "abc", "1e", "1e5", "1E-3", "-2.5e+3", "0x1p3", "0X1.8P1",
      "0x", "inf", "-INF", "infinity", "nan", "NaN(123)", "  \t\n\v\f\r-12.5", "+7.25", "+-1",
      "--1", "1.2.3", "12abc", "1,5", ".5", "5.", "-0", "-0.00000000", "0.000000", "00000012.5",
      "000000000000000000000000001", "1e39", "-1e39", "3.4028235e38", "3.4028236e38",
      "340282356779733661637539395458142568448", "1e-46", "7e-46", "1.4e-45",
      "123456789012345678901234567890", "0.000000000000000000000000000000000000000000001",
      "100000000.00000000", "-100000000.00000000", "99999999.99999999", "1234567.12345678",
      "12345678.12345678", "123456789.12345678",
  };
  for (const char* t : texts) EXPECT_TRUE(SameAsStrtof(t));
}

TEST(DecimalText, TextEndsAtItsLengthOrItsFirstZeroByte) {
  const char text[] = "12.50000000987";
  EXPECT_EQ(DecimalToFloat(text, 5), 12.5f);
  EXPECT_EQ(DecimalToFloat(text, 0), 0.0f);
  const char withZero[] = "3.25\0" "99";
  EXPECT_EQ(DecimalToFloat(withZero, sizeof withZero - 1), 3.25f);
  EXPECT_EQ(DecimalToInt("42\0" "7", 4), 42);
  EXPECT_EQ(DecimalToInt("429", 2), 42);
}

int Strtol(const std::string& text) {
  errno = 0;
  const long v = std::strtol(text.c_str(), nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

TEST(DecimalText, IntegersMatchSaturatedStrtol) {
  std::vector<std::string> texts = {
      "0", "-0", "+5", "  \t-17", "2147483647", "2147483648", "-2147483648", "-2147483649",
      "99999999999", "-99999999999999999999999", "12abc", "abc", "", "-", "+", "2.50000000",
      "0x1F", "007", "1e3", "--3", " 12 34"};
  Xorshift r;
  for (int i = 0; i < 20000; ++i) {
    texts.push_back(Format("%.0f", static_cast<double>(static_cast<int32_t>(r.Next()))));
    texts.push_back(Format("%.0f", static_cast<double>(r.Next()) * (r.Next() % 1000)));
  }
  for (const std::string& t : texts)
    ASSERT_EQ(DecimalToInt(t.data(), t.size()), Strtol(t)) << '"' << t << '"';
}

}  // namespace
