#pragma once
#include <cstddef>
#include <cstdint>

#include "flash/records/AffineMatrix.h"
#include "flash/records/BoundsRect.h"
#include "flash/records/ColorTransform.h"

namespace swf {

// Little-endian bytes and most-significant-bit-first bit fields over a
// bounded block of movie data. Reading never touches memory past `limit`:
// such reads give zeros and set `overrun`. Byte reads ignore the bit state
// (they continue after the byte bits were last taken from); every record
// reader starts on a byte boundary.
class BitReader {
 public:
  BitReader() = default;
  BitReader(const uint8_t* data, size_t size) { reset(data, size); }

  void reset(const uint8_t* data, size_t size);
  // Moves the read position (clamped to the limit) and drops the bit state.
  void seek(uint32_t offset);
  // Narrows the readable end, e.g. to the end of a tag (never widens it).
  void setLimit(size_t limit);

  uint8_t readU8();
  uint16_t readU16();
  uint32_t readU32();
  // Pointer to a zero-terminated string in the data; "" (a static empty
  // text) when no terminator lies before the limit, which it then moves to.
  const char* readCString();

  void alignBits() {
    bitCount = 0;
    bitBuffer = 0;
  }
  // n bits, most significant first; 0 bits read nothing and give 0. Wider
  // fields than 32 bits are consumed whole and give their low 32 bits.
  uint32_t readBits(int n);
  // readBits(n) sign-extended from bit n - 1; a zero-width field gives 0.
  int32_t readSignedBits(int n);

  BoundsRect readRectRecord();
  AffineMatrix readMatrixRecord();
  // CXFORM (withAlpha false) or CXFORM-with-alpha; a null out skips it.
  void readColorTransformRecord(ColorTransform* out, bool withAlpha);

  uint32_t getPosition() const { return position; }
  size_t getLimit() const { return limit; }
  size_t remaining() const { return position < limit ? limit - position : 0; }
  bool hasOverrun() const { return overrun; }
  const uint8_t* getData() const { return data; }

 private:
  const uint8_t* data = nullptr;
  size_t limit = 0;
  uint32_t position = 0;
  int32_t bitCount = 0;
  uint32_t bitBuffer = 0;
  bool overrun = false;
};

}  // namespace swf
