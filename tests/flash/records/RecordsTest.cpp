// Value records and the bounded bit reader.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "flash/records/BitReader.h"
#include "flash/records/SaturatingCast.h"
#include "tests/support/swf/SwfBytes.h"

namespace {

using swf::BitReader;
using swfw::SwfBytes;

// Checks the bounded bit reader and the value records read through it. BitReader takes fields most
// significant bit first, whole little-endian integers from the next whole byte, and C strings.
// Reads past the buffer give zeros, set hasOverrun and leave the position at the buffer's end. The
// record tests write bytes with SwfBytes, read a rect, matrix or colour transform, and then read
// one more byte to show the reader stopped on the byte after the record. The later tests pin the
// arithmetic of ColorTransform, AffineMatrix, the saturating casts and box extension.
struct BitCase {
  const char* name;
  std::vector<uint8_t> data;
  int skip;  // bits read first
  int n;
  bool isSigned;
  int64_t expected;
};

class BitFieldTest : public ::testing::TestWithParam<BitCase> {};

// Each case first consumes skip bits so that a field can start inside a byte. Every case fits
// inside its data, so hasOverrun must stay false, even for the 48-bit read that uses all six
// bytes.
TEST_P(BitFieldTest, ReadsField) {
  const BitCase& c = GetParam();
  BitReader r(c.data.data(), c.data.size());
  r.readBits(c.skip);
  // readBits gives an unsigned value, so it is widened before the compare; 0x80000001 then stays
  // positive instead of wrapping to a negative int64_t.
  const int64_t v = c.isSigned ? r.readSignedBits(c.n) : static_cast<int64_t>(r.readBits(c.n));
  EXPECT_EQ(v, c.expected);
  EXPECT_FALSE(r.hasOverrun());
}

// Worked cases: 0x80 read as five bits is 10000, which is 16 unsigned and -16 when the top bit is
// the sign. "signed across" skips seven bits of 0x01 0x80 and reads the two set bits 11, which is
// -1. The 48-bit read of FF 00 00 00 00 01 keeps only the low 32 bits, which is 1.
INSTANTIATE_TEST_SUITE_P(
    Fields, BitFieldTest,
    ::testing::Values(BitCase{"unsigned10000", {0x80}, 0, 5, false, 16},
                      BitCase{"signed10000", {0x80}, 0, 5, true, -16},
                      BitCase{"signed01111", {0x78}, 0, 5, true, 15},
                      BitCase{"zeroWidthSigned", {0xFF}, 0, 0, true, 0},
                      BitCase{"zeroWidthUnsigned", {0xFF}, 0, 0, false, 0},
                      BitCase{"thirtyOneOnes", {0xFF, 0xFF, 0xFF, 0xFF}, 0, 31, false, 0x7FFFFFFF},
                      BitCase{"full32Unsigned", {0x80, 0, 0, 1}, 0, 32, false, 0x80000001LL},
                      BitCase{"full32Signed", {0xFF, 0xFF, 0xFF, 0xFE}, 0, 32, true, -2},
                      BitCase{"across bytes", {0x0F, 0xF0}, 4, 8, false, 0xFF},
                      BitCase{"signed across", {0x01, 0x80}, 7, 2, true, -1},
                      BitCase{"wider than 32 keeps low bits", {0xFF, 0, 0, 0, 0, 0x01}, 0, 48,
                              false, 0x00000001}),
    [](const ::testing::TestParamInfo<BitCase>& i) {
      // gtest accepts only letters, digits and '_' in parameter names, so "across bytes" becomes
      // across_bytes.
      std::string s = i.param.name;
      for (char& ch : s)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

// 0xA0 is 10100000. A zero-width signed read must not move the bit position, so the next three
// bits are still 101, which is 5.
TEST(BitReaderTest, ZeroWidthSignedConsumesNothing) {
  const uint8_t data[] = {0xA0};
  BitReader r(data, 1);
  EXPECT_EQ(r.readSignedBits(0), 0);
  EXPECT_EQ(r.readBits(3), 5u);
}

// 0xE0 starts with 111, so the first read gives 7. readU8 then drops the rest of that byte and
// takes 0x42. readU16 finds only 0x43 left, so the missing high byte reads as zero.
TEST(BitReaderTest, ByteReadAfterBitsTakesNextWholeByte) {
  const uint8_t data[] = {0xE0, 0x42, 0x43};
  BitReader r(data, 3);
  EXPECT_EQ(r.readBits(3), 7u);
  EXPECT_EQ(r.readU8(), 0x42);
  EXPECT_EQ(r.readU16(), 0x0043);  // past the end: the high byte is 0
  EXPECT_TRUE(r.hasOverrun());
}

// Six bytes hold exactly a u16 and a u32, low byte first, so the reads end on the last byte with
// no overrun.
TEST(BitReaderTest, LittleEndianIntegers) {
  const uint8_t data[] = {0x34, 0x12, 0x78, 0x56, 0x34, 0x12};
  BitReader r(data, sizeof data);
  EXPECT_EQ(r.readU16(), 0x1234);
  EXPECT_EQ(r.readU32(), 0x12345678u);
  EXPECT_FALSE(r.hasOverrun());
}

TEST(BitReaderTest, ReadsPastEndGiveZerosAndStayInBounds) {
  // A RECT claiming 31-bit fields in 3 bytes: 129 bits wanted.
  std::vector<uint8_t> data = {0xFF, 0xFF, 0xFF};
  BitReader r(data.data(), data.size());
  // The 5-bit count 11111 asks for four 31-bit fields. Only 19 bits of xmin exist, so the later
  // fields, ymax included, are all zero bits.
  const swf::BoundsRect b = r.readRectRecord();
  EXPECT_TRUE(r.hasOverrun());
  EXPECT_EQ(b.ymax, 0);
  EXPECT_EQ(r.readU8(), 0);
  // The position is held at the data size, 3, even though the rect asked for 129 bits, which is
  // more than 16 bytes.
  EXPECT_EQ(r.getPosition(), 3u);
}

TEST(BitReaderTest, StringWithoutTerminatorGivesEmptyText) {
  const uint8_t data[] = {'a', 'b', 0, 'c', 'd'};
  BitReader r(data, sizeof data);
  // The first string stops at its terminator. The second, "cd", has no terminator before the end,
  // so the reader returns empty text and stops at the end instead of returning the two loose
  // bytes.
  EXPECT_STREQ(r.readCString(), "ab");
  EXPECT_STREQ(r.readCString(), "");
  EXPECT_TRUE(r.hasOverrun());
  EXPECT_EQ(r.getPosition(), 5u);
}

TEST(RecordTest, StageRectIsNineBytes) {
  SwfBytes w;
  // A field count of 15 gives 5 + 4 * 15 = 65 bits, which fills nine bytes with 7 bits of padding;
  // the extra u8 brings the size to ten.
  w.bits(15, 5);
  w.sbits(0, 15);
  w.sbits(11000, 15);
  w.sbits(0, 15);
  w.sbits(8000, 15);
  w.u8(0x77);
  ASSERT_EQ(w.size(), 10u);
  BitReader r(w.data().data(), w.size());
  const swf::BoundsRect b = r.readRectRecord();
  EXPECT_EQ(b.xmin, 0);
  EXPECT_EQ(b.xmax, 11000);
  EXPECT_EQ(b.ymin, 0);
  EXPECT_EQ(b.ymax, 8000);
  // 0x77 comes back as the next byte, so the rect reader skipped the padding bits of its last
  // byte.
  EXPECT_EQ(r.readU8(), 0x77);
}

TEST(RecordTest, IdentityMatrixIsOneByte) {
  // One zero byte clears the scale and rotate flags and sets a translate field width of 0, which
  // is 7 bits in all. The reader then gives the identity with a and d at 1.0.
  const uint8_t data[] = {0x00, 0x55};
  BitReader r(data, 2);
  const swf::AffineMatrix m = r.readMatrixRecord();
  EXPECT_EQ(m.a, 1.0f);
  EXPECT_EQ(m.d, 1.0f);
  EXPECT_EQ(m.b, 0.0f);
  EXPECT_EQ(m.c, 0.0f);
  EXPECT_EQ(m.tx, 0);
  EXPECT_EQ(m.ty, 0);
  EXPECT_EQ(r.readU8(), 0x55);
}

TEST(RecordTest, MatrixFieldsAndRotateOrder) {
  SwfBytes w;
  // hand-made: scale 1.0 and 0.5, RotateSkew0 = 0.25 (c), RotateSkew1 = -1 (b)
  swfw::Matrix written = swfw::Matrix::Scale(65536, 32768, -40, 100);
  written.hasRotate = true;
  written.rotate0 = 16384;
  written.rotate1 = -65536;
  w.matrix(written);
  BitReader r(w.data().data(), w.size());
  const swf::AffineMatrix m = r.readMatrixRecord();
  EXPECT_EQ(m.a, 1.0f);
  EXPECT_EQ(m.d, 0.5f);
  // The first rotate value must land in c and the second in b; swapping them would still pass the
  // scale checks but not these two.
  EXPECT_EQ(m.c, 0.25f);
  EXPECT_EQ(m.b, -1.0f);
  EXPECT_EQ(m.tx, -40);
  EXPECT_EQ(m.ty, 100);
}

struct CxCase {
  const char* name;
  bool withAlpha;
  bool mul, add;
  // Written in the order r, g, b and then a when withAlpha is set, first all multipliers and then
  // all addends, as 10-bit signed fields.
  std::vector<int> values;  // multipliers then addends, as written
  swf::ColorTransform expected;
};

// Arguments go in pairs of multiplier and addend, alpha first and then red, green and blue, so the
// expected values read as (aMul, aAdd, rMul, rAdd, ...).
swf::ColorTransform Cx(float a, int aa, float r, int ra, float g, int ga, float b, int ba) {
  swf::ColorTransform c;
  c.aMul = a, c.aAdd = aa, c.rMul = r, c.rAdd = ra, c.gMul = g, c.gAdd = ga, c.bMul = b,
  c.bAdd = ba;
  return c;
}

class CxformTest : public ::testing::TestWithParam<CxCase> {};

TEST_P(CxformTest, Reads) {
  const CxCase& c = GetParam();
  SwfBytes w;
  // The header puts the add flag before the multiply flag, then a 4-bit field width of 10.
  w.bits(c.add ? 1 : 0, 1);
  w.bits(c.mul ? 1 : 0, 1);
  w.bits(10, 4);
  for (int v : c.values) w.sbits(v, 10);
  w.u8(0x99);
  BitReader r(w.data().data(), w.size());
  swf::ColorTransform out;
  r.readColorTransformRecord(&out, c.withAlpha);
  EXPECT_EQ(out.aMul, c.expected.aMul);
  EXPECT_EQ(out.aAdd, c.expected.aAdd);
  EXPECT_EQ(out.rMul, c.expected.rMul);
  EXPECT_EQ(out.rAdd, c.expected.rAdd);
  EXPECT_EQ(out.gMul, c.expected.gMul);
  EXPECT_EQ(out.gAdd, c.expected.gAdd);
  EXPECT_EQ(out.bMul, c.expected.bMul);
  EXPECT_EQ(out.bAdd, c.expected.bAdd);
  // The byte after the record reads back as 0x99, so the reader skipped the record's padding bits.
  EXPECT_EQ(r.readU8(), 0x99);
}

// Multipliers are 8.8 fixed point: 128 is 0.5, -256 is -1.0, 256 is 1.0, 64 is 0.25 and 192 is
// 0.75. A channel with no multiplier stays at 1.0, one with no addend stays at 0, and alpha keeps
// 1.0 and 0 when withAlpha is false.
INSTANTIATE_TEST_SUITE_P(
    Records, CxformTest,
    ::testing::Values(
        CxCase{"both", false, true, true, {128, -256, 256, 10, -20, 30},
               Cx(1.0f, 0, 0.5f, 10, -1.0f, -20, 1.0f, 30)},
        CxCase{"bothAlpha", true, true, true, {128, 256, 256, 64, 1, 2, 3, -4},
               Cx(0.25f, -4, 0.5f, 1, 1.0f, 2, 1.0f, 3)},
        CxCase{"addOnly", true, false, true, {5, 6, 7, 8}, Cx(1.0f, 8, 1.0f, 5, 1.0f, 6, 1.0f, 7)},
        CxCase{"mulOnly", false, true, false, {64, 128, 192},
               Cx(1.0f, 0, 0.25f, 0, 0.5f, 0, 0.75f, 0)}),
    [](const ::testing::TestParamInfo<CxCase>& i) { return std::string(i.param.name); });

TEST(ColorTransformTest, ChannelArithmetic) {
  struct Case {
    int v;
    float mul;
    int add;
    int expected;
  } cases[] = {{200, 1.5f, 0, 255}, {200, 1.0f, -300, 0}, {255, 0.5f, 0, 127},
               {100, 0.5f, 10, 60}, {255, 1e30f, 0, 255}, {-1, 1e30f, 0, 0}};
  for (const Case& c : cases) {
    swf::ColorTransform t;
    t.rMul = c.mul;
    t.rAdd = c.add;
    EXPECT_EQ(t.transformRed(c.v), c.expected) << c.v << " " << c.mul << " " << c.add;
  }
}

TEST(AffineMatrixTest, TransformTruncatesTowardZero) {
  swf::AffineMatrix m;
  m.a = 0.5f;
  // 3 * 0.5 = 1.5 gives 1, and -3 * 0.5 = -1.5 gives -1: truncation goes toward zero, not toward
  // negative infinity.
  EXPECT_EQ(m.transformX(3, 0), 1);
  EXPECT_EQ(m.transformX(-3, 0), -1);
}

TEST(AffineMatrixTest, TransformSaturates) {
  swf::AffineMatrix m;
  m.a = 16384.0f;
  // 16384 * 2^30 is 2^44, which is far outside int, so the result clamps to INT_MAX or INT_MIN
  // instead of wrapping.
  EXPECT_EQ(m.transformX(1 << 30, 0), INT_MAX);
  EXPECT_EQ(m.transformX(-(1 << 30), 0), INT_MIN);
}

TEST(AffineMatrixTest, MultiplyAppliesArgumentFirst) {
  swf::AffineMatrix scale;
  scale.a = scale.d = 2.0f;
  swf::AffineMatrix move;
  move.tx = 10;
  move.ty = -5;
  // scale after move: (x + 10) * 2
  const swf::AffineMatrix sm = scale.multiply(move);
  EXPECT_EQ(sm.transformX(1, 0), 22);
  EXPECT_EQ(sm.tx, 20);
  EXPECT_EQ(sm.ty, -10);
  // move after scale: x * 2 + 10
  const swf::AffineMatrix ms = move.multiply(scale);
  EXPECT_EQ(ms.transformX(1, 0), 12);
  swf::AffineMatrix shear;
  shear.b = 1.0f;  // x' = x + y
  const swf::AffineMatrix r = shear.multiply(scale);
  // Scale first turns (1, 1) into (2, 2). The shear's b adds y into x, so x becomes 4 and y stays
  // 2.
  EXPECT_EQ(r.transformX(1, 1), 4);
  EXPECT_EQ(r.transformY(1, 1), 2);
}

TEST(AffineMatrixTest, InverseUndoesWithTruncatedTranslation) {
  swf::AffineMatrix m;
  m.a = 2.0f;
  m.b = 0.5f;
  m.c = -0.25f;
  m.d = 1.5f;
  m.tx = 101;
  m.ty = -33;
  const swf::AffineMatrix inv = m.invert();
  // Only the linear part of m times its inverse is close to the identity. The inverse's
  // translation is truncated to whole units, so the test checks it against worked values instead.
  const swf::AffineMatrix id = m.multiply(inv);
  EXPECT_NEAR(id.a, 1.0f, 1e-5);
  EXPECT_NEAR(id.b, 0.0f, 1e-5);
  EXPECT_NEAR(id.c, 0.0f, 1e-5);
  EXPECT_NEAR(id.d, 1.0f, 1e-5);
  // det = 3.125; inv.tx = -trunc(101 * 0.48 + -33 * -0.16) = -trunc(53.76)
  EXPECT_EQ(inv.tx, -53);
  EXPECT_EQ(inv.ty, 13);  // -trunc(101 * 0.08 + -33 * 0.64) = -trunc(-13.04)
}

TEST(AffineMatrixTest, SingularInverseIsFinite) {
  swf::AffineMatrix m;
  m.a = 1.0f;
  m.b = 2.0f;
  m.c = 2.0f;
  m.d = 4.0f;
  m.tx = 50;
  const swf::AffineMatrix inv = m.invert();
  EXPECT_TRUE(std::isfinite(inv.a) && std::isfinite(inv.b) && std::isfinite(inv.c) &&
              std::isfinite(inv.d));
  // The determinant 1 * 4 - 2 * 2 is zero. The inverse still has finite entries, and it sends
  // (1000, 1000) to x = 0 although m has tx 50.
  EXPECT_EQ(inv.transformX(1000, 1000), 0);
}

TEST(SaturatingCastTest, Table) {
  EXPECT_EQ(swf::TruncToInt32(1e20), INT_MAX);
  EXPECT_EQ(swf::TruncToInt32(-1e20), INT_MIN);
  // NaN has no integer value, so it maps to 0.
  EXPECT_EQ(swf::TruncToInt32(std::nan("")), 0);
  EXPECT_EQ(swf::TruncToInt32(-2.9), -2);
  // A value just below INT_MAX is truncated, not clamped.
  EXPECT_EQ(swf::TruncToInt32(2147483646.5), 2147483646);
  EXPECT_EQ(swf::TruncToInt64(1e300), INT64_MAX);
}

TEST(BoundsRectTest, ExtendByTransform) {
  swf::BoundsRect box;
  const swf::BoundsRect other = swf::MakeBounds(0, 100, 0, 50);
  swf::AffineMatrix m;
  m.a = -1.0f;
  m.ty = 10;
  // The flip a = -1 maps x 0..100 onto -100..0, and ty 10 moves y 0..50 to 10..60. The last
  // argument set to 1 replaces the box instead of growing it.
  swf::extendBoxByTransform(&box, &m, &other, 1);
  EXPECT_EQ(box.xmin, -100);
  EXPECT_EQ(box.xmax, 0);
  EXPECT_EQ(box.ymin, 10);
  EXPECT_EQ(box.ymax, 60);
  const swf::BoundsRect empty;
  // Extending by an empty rect with 0 leaves the box as it was. With 1 the box is replaced, so it
  // ends up empty.
  swf::extendBoxByTransform(&box, nullptr, &empty, 0);
  EXPECT_EQ(box.xmin, -100);
  swf::extendBoxByTransform(&box, nullptr, &empty, 1);
  EXPECT_TRUE(box.isEmpty());
}

}  // namespace
