/*
 * Writes SWF record fields into one byte vector. Whole-byte writes realign first, so a pending bit
 * field always ends on a byte boundary, while bits fills bytes most significant bit first. rect,
 * matrix and cxform each choose the smallest field width with signedBits and realign afterwards,
 * so the next record starts on a fresh byte.
 */
#include "tests/support/swf/SwfBytes.h"

#include <algorithm>

namespace swfw {

Matrix Matrix::Translate(int32_t x, int32_t y) {
  Matrix m;
  m.tx = x;
  m.ty = y;
  return m;
}

Matrix Matrix::Scale(int32_t sx, int32_t sy, int32_t x, int32_t y) {
  Matrix m = Translate(x, y);
  // The translation stays as given.
  m.hasScale = true;
  m.scaleX = sx;
  m.scaleY = sy;
  return m;
}

void SwfBytes::u8(int v) {
  // Resetting the bit position ends any partly filled byte, whose unused low bits stay 0.
  align();
  out.push_back(static_cast<uint8_t>(v));
}

void SwfBytes::u16(int v) {
  u8(v & 0xFF);
  u8((v >> 8) & 0xFF);
}

void SwfBytes::u32(uint32_t v) {
  u16(static_cast<int>(v & 0xFFFF));
  u16(static_cast<int>(v >> 16));
}

void SwfBytes::cstr(const std::string& text) {
  align();
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

void SwfBytes::append(const Bytes& more) {
  align();
  out.insert(out.end(), more.begin(), more.end());
}

void SwfBytes::color(const Rgba& c, bool withAlpha) {
  u8(c.r);
  u8(c.g);
  u8(c.b);
  if (withAlpha) u8(c.a);
}

void SwfBytes::bits(uint32_t v, int n) {
  for (int i = n - 1; i >= 0; --i) {
    if (bitPos == 0) out.push_back(0);
    // Bits above the 32 of v are written as zeros, so no shift reaches 32. bits(5, 3) from a fresh
    // byte writes 0xA0 and leaves bitPos at 3.
    if (i < 32 && ((v >> i) & 1u)) out.back() |= static_cast<uint8_t>(0x80u >> bitPos);
    bitPos = (bitPos + 1) & 7;
  }
}

void SwfBytes::sbits(int32_t v, int n) {
  // Keeps the n low bits of the two's complement, so -1 in 3 bits is 111; the n >= 32 branch
  // avoids a 32-bit shift.
  bits(static_cast<uint32_t>(v) & (n >= 32 ? ~0u : ((1u << n) - 1)), n);
}

int SwfBytes::signedBits(std::initializer_list<int64_t> values) {
  int n = 0;
  for (int64_t v : values) {
    int need = 0;
    if (v != 0) {
      need = 1;
      while (v < -(int64_t(1) << (need - 1)) || v >= (int64_t(1) << (need - 1))) ++need;
    }
    if (need > n) n = need;
  }
  return n;
}

int SwfBytes::unsignedBits(uint64_t v) {
  int n = 0;
  while (v >> n) ++n;
  return n;
}

void SwfBytes::rect(const Rect& r) {
  align();
  // One width serves all four fields: an 11000 by 8000 rect needs 15 bits each, 5 + 60 bits in
  // all, which fills 9 bytes.
  const int n = signedBits({r.xmin, r.xmax, r.ymin, r.ymax});
  bits(static_cast<uint32_t>(n), 5);
  sbits(r.xmin, n);
  sbits(r.xmax, n);
  sbits(r.ymin, n);
  sbits(r.ymax, n);
  align();
}

void SwfBytes::matrix(const Matrix& m) {
  align();
  bits(m.hasScale ? 1 : 0, 1);
  if (m.hasScale) {
    const int n = signedBits({m.scaleX, m.scaleY});
    bits(static_cast<uint32_t>(n), 5);
    sbits(m.scaleX, n);
    sbits(m.scaleY, n);
  }
  bits(m.hasRotate ? 1 : 0, 1);
  if (m.hasRotate) {
    const int n = signedBits({m.rotate0, m.rotate1});
    bits(static_cast<uint32_t>(n), 5);
    sbits(m.rotate0, n);
    sbits(m.rotate1, n);
  }
  // The translation width is always written, so an identity matrix is 7 zero bits, one 0 byte.
  const int n = signedBits({m.tx, m.ty});
  bits(static_cast<uint32_t>(n), 5);
  sbits(m.tx, n);
  sbits(m.ty, n);
  align();
}

void SwfBytes::cxform(const Cxform& c, bool withAlpha) {
  align();
  const int channels = withAlpha ? 4 : 3;
  int n = 0;
  for (int i = 0; i < channels; ++i) {
    // One width serves both multipliers and addends; the default multiplier 256 alone needs 10
    // bits.
    if (c.hasMul) n = std::max(n, signedBits({c.mul[i]}));
    if (c.hasAdd) n = std::max(n, signedBits({c.add[i]}));
  }
  // The add flag comes before the mul flag, while the mul terms are written before the add terms.
  bits(c.hasAdd ? 1 : 0, 1);
  bits(c.hasMul ? 1 : 0, 1);
  bits(static_cast<uint32_t>(n), 4);
  if (c.hasMul)
    for (int i = 0; i < channels; ++i) sbits(c.mul[i], n);
  if (c.hasAdd)
    for (int i = 0; i < channels; ++i) sbits(c.add[i], n);
  align();
}

}  // namespace swfw
