/*
 * Checks a read-only reader over a caller's bytes. Values are assembled little-endian. Any byte
 * outside the buffer, past the end or below zero, reads as zero while the position still advances,
 * and seeks saturate at the int limit. A reader without data answers zero or null and ignores
 * seeks, and strings come back as new[] buffers the caller deletes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kernel/BaseFile.h"

namespace {

// 42 as a little-endian 32-bit integer, then the byte 7.
const unsigned char kFive[] = {0x2A, 0, 0, 0, 7};

TEST(BaseFile, LittleEndianReadsAndReadsPastTheEnd) {
  BaseFile f(kFive, 5);
  EXPECT_EQ(f.ReadInt32(), 42);
  EXPECT_EQ(f.ReadByte(), 7);
  EXPECT_EQ(f.Tell(), 5);
  EXPECT_EQ(f.ReadByte(), 0);
  EXPECT_EQ(f.Tell(), 6);
  f.Seek(0, 0);
  EXPECT_EQ(f.ReadU16(), 42);
  EXPECT_EQ(f.ReadU16(), 0);
  EXPECT_EQ(f.ReadU16(), 7);
  EXPECT_EQ(f.Tell(), 6);
}

TEST(BaseFile, FloatsAndSignedIntegers) {
  const unsigned char bytes[] = {0x00, 0x00, 0xC0, 0x3F, 0xFE, 0xFF, 0xFF, 0xFF};
  BaseFile f(bytes, sizeof bytes);
  EXPECT_EQ(f.ReadFloat(), 1.5f);
  EXPECT_EQ(f.ReadInt32(), -2);
  // Straddling the end: the missing bytes are zero.
  f.Seek(6, 0);
  // At 6 the reader takes FF FF and then two missing zero bytes, giving 0x0000FFFF rather than -1.
  EXPECT_EQ(f.ReadInt32(), 0xFFFF);
}

struct SeekCase {
  int start, offset, whence, expected;
};

TEST(BaseFile, SeekTable) {
  const unsigned char ten[10] = {};
  // Whence 0 is absolute, 1 is relative to the current position and 2 is relative to the size (10
  // - 2 = 8). An unknown whence (7) leaves the position at 4, and the position may fall below zero
  // (4 - 9 = -5) or lie far past the end.
  const SeekCase cases[] = {{0, 3, 0, 3},  {4, 3, 1, 7}, {4, -2, 2, 8},   {4, 1, 7, 4},
                            {4, -9, 1, -5}, {0, 2147483647, 0, 2147483647}};
  for (const SeekCase& c : cases) {
    BaseFile f(ten, 10);
    f.Seek(c.start, 0);
    f.Seek(c.offset, c.whence);
    EXPECT_EQ(f.Tell(), c.expected) << c.offset << "," << c.whence;
  }
  BaseFile big(ten, 10);
  big.Seek(2147483647, 0);
  big.Seek(100, 1);  // saturates instead of overflowing
  EXPECT_EQ(big.Tell(), 2147483647);
  EXPECT_EQ(big.ReadByte(), 0);
}

TEST(BaseFile, NegativePositionReadsZero) {
  const unsigned char bytes[] = {1, 2, 3, 4};
  BaseFile f(bytes, 4);
  f.Seek(-2, 0);
  EXPECT_EQ(f.ReadByte(), 0);
  EXPECT_EQ(f.Tell(), -1);
  EXPECT_EQ(f.ReadU16(), 0x0100);  // bytes -1 and 0
  f.Seek(-3, 0);
  // From -3, three missing bytes fill the low end and byte 0, value 1, lands in the top byte.
  EXPECT_EQ(f.ReadInt32(), 0x01000000);
}

TEST(BaseFile, FileWithoutDataAnswersZeroAndIgnoresSeeks) {
  BaseFile f(nullptr, "name");
  EXPECT_STREQ(f.GetName(), "name");
  EXPECT_EQ(f.ReadByte(), 0);
  EXPECT_EQ(f.ReadInt32(), 0);
  EXPECT_EQ(f.ReadFloat(), 0.0f);
  EXPECT_EQ(f.ReadString(), nullptr);
  f.Seek(3, 0);
  EXPECT_EQ(f.Tell(), 0);
  EXPECT_EQ(f.Read(4), nullptr);
  std::string longName(300, 'z');
  BaseFile cut(nullptr, longName.c_str());
  EXPECT_EQ(std::strlen(cut.GetName()), 127u);
}

TEST(BaseFile, ReadStringStopsAfterTheZero) {
  const unsigned char bytes[] = {'a', 'b', 0, 'c'};
  BaseFile f(bytes, 4);
  char* s = f.ReadString();
  EXPECT_STREQ(s, "ab");
  EXPECT_EQ(f.Tell(), 3);
  delete[] s;
  s = f.ReadString();  // the end of the data ends the text
  EXPECT_STREQ(s, "c");
  EXPECT_EQ(f.Tell(), 5);
  delete[] s;
}

TEST(BaseFile, LongStringIsCutButConsumedToItsZero) {
  std::string text(300, 'x');
  std::string data = text + std::string(1, '\0') + "next";
  // The size counts the std::string terminator, so "next" ends in a real zero inside the buffer.
  BaseFile f(data.data(), static_cast<int>(data.size() + 1));
  char* s = f.ReadString();
  EXPECT_EQ(std::string(s), std::string(255, 'x'));
  // Only 255 characters come back, but the position passes all 300 and their zero, to 301.
  EXPECT_EQ(f.Tell(), 301);
  delete[] s;
  s = f.ReadString();
  EXPECT_STREQ(s, "next");
  delete[] s;
}

TEST(BaseFile, WritesStoreNothing) {
  BaseFile f(kFive, 5);
  EXPECT_EQ(f.Write(kFive, 5), 0);
  f.WriteByte(3);
  f.WriteString("abc");
  EXPECT_EQ(f.GetSize(), 5);
  EXPECT_EQ(f.Tell(), 0);
  EXPECT_EQ(kFive[0], 0x2A);
}

}  // namespace
