/*
 * Decodes movie records from a bounded byte block: little-endian integers, zero-terminated
 * strings, and most-significant-bit-first bit fields that build the rectangle, matrix and
 * colour-transform records. Byte reads advance position directly. Bit reads pull whole bytes
 * through readU8 into a small buffer, so both kinds share position and the same overrun flag. Each
 * record reader calls alignBits first, dropping leftover bits so the record starts at the next
 * unread byte.
 */
#include "flash/records/BitReader.h"

namespace swf {

void BitReader::reset(const uint8_t* d, size_t size) {
  data = d;
  // A null block gets limit 0, so every later read overruns and yields zeros.
  limit = d ? size : 0;
  position = 0;
  bitCount = 0;
  bitBuffer = 0;
  overrun = false;
}

void BitReader::seek(uint32_t offset) {
  position = offset < limit ? offset : static_cast<uint32_t>(limit);
  alignBits();
}

void BitReader::setLimit(size_t l) {
  // Only a smaller limit is taken; the position is then pulled back so remaining() and later reads
  // stay within it.
  if (l < limit) limit = l;
  if (position > limit) position = static_cast<uint32_t>(limit);
}

uint8_t BitReader::readU8() {
  if (position >= limit) {
    overrun = true;
    return 0;
  }
  return data[position++];
}

uint16_t BitReader::readU16() {
  const uint16_t lo = readU8();
  const uint16_t hi = readU8();
  // Low byte first: bytes 0x34 0x12 give 0x1234.
  return static_cast<uint16_t>(lo | (hi << 8));
}

uint32_t BitReader::readU32() {
  const uint32_t lo = readU16();
  const uint32_t hi = readU16();
  return lo | (hi << 16);
}

const char* BitReader::readCString() {
  // The scan stops at limit, so an unterminated string never reads past the block; the returned
  // pointer aims into data rather than at a copy.
  for (size_t i = position; i < limit; ++i) {
    if (data[i] == 0) {
      const char* text = reinterpret_cast<const char*>(data + position);
      position = static_cast<uint32_t>(i + 1);
      return text;
    }
  }
  overrun = true;
  position = static_cast<uint32_t>(limit);
  return "";
}

uint32_t BitReader::readBits(int n) {
  if (n <= 0) return 0;
  // Example: n = 40 first consumes 8 bits here and drops them, then reads the last 32.
  while (n > 32) {  // only the low 32 bits of a wider field are kept
    const int skip = n - 32 > 24 ? 24 : n - 32;
    readBits(skip);
    n -= skip;
  }
  uint64_t result = 0;
  // bitBuffer holds bitCount unread bits in its low end; each pass places them above the s bits
  // still needed and loads a fresh byte.
  while (n > bitCount) {
    const int s = n - bitCount;
    result |= static_cast<uint64_t>(bitBuffer) << s;
    n = s;
    bitBuffer = readU8();
    bitCount = 8;
  }
  // Example: n = 3 with a fresh byte 0xB4 and bitCount 8 gives 0xB4 >> 5 = 5, leaving 5 bits,
  // which are masked to 0x14.
  result |= bitBuffer >> (bitCount - n);
  bitCount -= n;
  bitBuffer &= 255u >> (8 - bitCount);
  return static_cast<uint32_t>(result);
}

int32_t BitReader::readSignedBits(int n) {
  if (n <= 0) return 0;
  uint32_t v = readBits(n);
  // Example: n = 5 and v = 24 has bit 4 set, so the high bits are filled and the result is -8; at
  // n = 32 the value already carries its sign.
  if (n < 32 && (v >> (n - 1)) & 1u) v |= ~0u << n;
  return static_cast<int32_t>(v);
}

BoundsRect BitReader::readRectRecord() {
  alignBits();
  const int n = static_cast<int>(readBits(5));
  BoundsRect r;
  r.xmin = readSignedBits(n);
  r.xmax = readSignedBits(n);
  r.ymin = readSignedBits(n);
  r.ymax = readSignedBits(n);
  return r;
}

AffineMatrix BitReader::readMatrixRecord() {
  alignBits();
  AffineMatrix m;
  // An optional scale pair comes first, then an optional second pair, each with its own width;
  // values are 16.16 fixed point, so 65536 gives 1.0.
  if (readBits(1)) {
    const int n = static_cast<int>(readBits(5));
    m.a = static_cast<float>(readSignedBits(n) / 65536.0);
    m.d = static_cast<float>(readSignedBits(n) / 65536.0);
  }
  if (readBits(1)) {
    const int n = static_cast<int>(readBits(5));
    m.c = static_cast<float>(readSignedBits(n) / 65536.0);
    m.b = static_cast<float>(readSignedBits(n) / 65536.0);
  }
  // The translation is always present and stays in raw integer units.
  const int n = static_cast<int>(readBits(5));
  m.tx = readSignedBits(n);
  m.ty = readSignedBits(n);
  return m;
}

void BitReader::readColorTransformRecord(ColorTransform* out, bool withAlpha) {
  alignBits();
  // The first flag bit read (value 2) enables the addends and the second (value 1) the
  // multipliers; absent terms keep the defaults of 1.0 and 0.
  const uint32_t flags = readBits(2);
  const int n = static_cast<int>(readBits(4));
  ColorTransform cx;
  if (flags & 1u) {
    // Multipliers are 8.8 fixed point: 256 gives 1.0 and 128 gives 0.5.
    cx.rMul = static_cast<float>(readSignedBits(n) / 256.0);
    cx.gMul = static_cast<float>(readSignedBits(n) / 256.0);
    cx.bMul = static_cast<float>(readSignedBits(n) / 256.0);
    if (withAlpha) cx.aMul = static_cast<float>(readSignedBits(n) / 256.0);
  }
  if (flags & 2u) {
    cx.rAdd = readSignedBits(n);
    cx.gAdd = readSignedBits(n);
    cx.bAdd = readSignedBits(n);
    if (withAlpha) cx.aAdd = readSignedBits(n);
  }
  if (out) *out = cx;
}

}  // namespace swf
