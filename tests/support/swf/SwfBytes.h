#pragma once
// Bytes and bit fields of SWF records: little-endian integers, bit fields
// most significant bit first, each record starting on a byte boundary.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace swfw {

using Bytes = std::vector<uint8_t>;

// MATRIX: scale and rotate terms in 16.16, translation in twips.
struct Matrix {
  bool hasScale = false;
  int32_t scaleX = 0x10000;
  int32_t scaleY = 0x10000;
  bool hasRotate = false;
  int32_t rotate0 = 0;  // RotateSkew0: the engine's c
  int32_t rotate1 = 0;  // RotateSkew1: the engine's b
  int32_t tx = 0;
  int32_t ty = 0;

  static Matrix Identity() { return Matrix(); }
  static Matrix Translate(int32_t x, int32_t y);
  static Matrix Scale(int32_t sx, int32_t sy, int32_t x = 0, int32_t y = 0);
};

// CXFORM: multipliers in 8.8 and addends, red, green, blue, alpha.
struct Cxform {
  bool hasMul = false;
  bool hasAdd = false;
  int mul[4] = {256, 256, 256, 256};
  int add[4] = {0, 0, 0, 0};
};

struct Rect {
  int32_t xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

class SwfBytes {
 public:
  void u8(int v);
  void u16(int v);
  void u32(uint32_t v);
  void s16(int v) { u16(v & 0xFFFF); }
  void cstr(const std::string& text);  // with its terminating zero
  void append(const Bytes& more);
  void color(const Rgba& c, bool withAlpha);

  void bits(uint32_t value, int n);
  void sbits(int32_t value, int n);
  void align() { bitPos = 0; }

  void rect(const Rect& r);
  void matrix(const Matrix& m);
  void cxform(const Cxform& c, bool withAlpha);

  // Smallest widths that hold every value: signed with a sign bit (0 when
  // all are 0), unsigned.
  static int signedBits(std::initializer_list<int64_t> values);
  static int unsignedBits(uint64_t value);

  const Bytes& data() const { return out; }
  Bytes take() { return std::move(out); }
  size_t size() const { return out.size(); }

 private:
  Bytes out;
  int bitPos = 0;
};

}  // namespace swfw
