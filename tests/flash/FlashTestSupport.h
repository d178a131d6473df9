#pragma once
// Fixtures for the engine tests: a bit writer for shape bytes, canvases
// with guard bands for each pixel format, and pixel decoding.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "flash/Bgr24Device.h"
#include "flash/FillStyle.h"
#include "flash/Rgb565Device.h"
#include "flash/RgbaColor.h"
#include "flash/Xrgb32Device.h"

namespace flashtest {

// Most-significant-bit-first writer; byte writes start on a byte boundary.
class BitWriter {
 public:
  void put(uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) {
      if (bitPos == 0) bytes.push_back(0);
      if ((v >> i) & 1u) bytes.back() |= static_cast<uint8_t>(0x80u >> bitPos);
      bitPos = (bitPos + 1) & 7;
    }
  }
  void putS(int32_t v, int n) { put(static_cast<uint32_t>(v) & (n >= 32 ? ~0u : ((1u << n) - 1)), n); }
  void align() { bitPos = 0; }
  void u8(int v) {
    align();
    bytes.push_back(static_cast<uint8_t>(v));
  }
  void u16(int v) {
    u8(v & 0xFF);
    u8((v >> 8) & 0xFF);
  }
  // Smallest signed width holding every value; 0 when all are 0.
  static int bitsFor(std::initializer_list<int64_t> values) {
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
  // MATRIX: scales and rotate terms as 16.16 integers, translation twips.
  void matrix(bool scale, int32_t sx, int32_t sy, bool rotate, int32_t r0, int32_t r1,
              int32_t tx, int32_t ty) {
    align();
    put(scale ? 1 : 0, 1);
    if (scale) {
      const int n = bitsFor({sx, sy});
      put(n, 5);
      putS(sx, n);
      putS(sy, n);
    }
    put(rotate ? 1 : 0, 1);
    if (rotate) {
      const int n = bitsFor({r0, r1});
      put(n, 5);
      putS(r0, n);
      putS(r1, n);
    }
    const int n = bitsFor({tx, ty});
    put(n, 5);
    putS(tx, n);
    putS(ty, n);
    align();
  }
  std::vector<uint8_t> bytes;

 private:
  int bitPos = 0;
};

// Shape data as a shape tag stores it after its bounds: style arrays, the
// index widths, then records.
class ShapeWriter {
 public:
  explicit ShapeWriter(bool withAlpha = false) : alpha(withAlpha) {}
  void fillCount(int n) {
    if (n >= 255) {
      w.u8(255);
      w.u16(n);
    } else {
      w.u8(n);
    }
  }
  void solid(swf::RgbaColor c) {
    w.u8(0x00);
    color(c);
  }
  void color(swf::RgbaColor c) {
    w.u8(c.red);
    w.u8(c.green);
    w.u8(c.blue);
    if (alpha) w.u8(c.alpha);
  }
  // Gradient: type 0x10 or 0x12, matrix scale (16.16) and translation.
  void gradient(int type, int32_t scale, int32_t tx, int32_t ty,
                std::initializer_list<std::pair<int, swf::RgbaColor>> records) {
    w.u8(type);
    w.matrix(true, scale, scale, false, 0, 0, tx, ty);
    w.u8(static_cast<int>(records.size()));
    for (const auto& r : records) {
      w.u8(r.first);
      color(r.second);
    }
  }
  void bitmap(int type, int id, int32_t scale, int32_t tx, int32_t ty) {
    w.u8(type);
    w.u16(id);
    w.matrix(true, scale, scale, false, 0, 0, tx, ty);
  }
  void lineCount(int n) { fillCount(n); }
  void line(int width, swf::RgbaColor c) {
    w.u16(width);
    color(c);
  }
  void indexBits(int fillBits, int lineBits) {
    w.align();
    w.put(fillBits, 4);
    w.put(lineBits, 4);
    fb = fillBits;
    lb = lineBits;
  }
  // A style-change record; negative values leave a field out.
  void change(bool move, int32_t x, int32_t y, int fill0 = -1, int fill1 = -1, int lineIdx = -1) {
    w.put(0, 1);
    const int flags = (move ? 1 : 0) | (fill0 >= 0 ? 2 : 0) | (fill1 >= 0 ? 4 : 0) |
                      (lineIdx >= 0 ? 8 : 0);
    w.put(flags, 5);
    if (move) {
      const int n = BitWriter::bitsFor({x, y});
      w.put(n, 5);
      w.putS(x, n);
      w.putS(y, n);
    }
    if (fill0 >= 0) w.put(fill0, fb);
    if (fill1 >= 0) w.put(fill1, fb);
    if (lineIdx >= 0) w.put(lineIdx, lb);
  }
  // A style change that brings new style arrays; write them next, then
  // indexBits.
  void newStylesFlag() {
    w.put(0, 1);
    w.put(0x10, 5);
  }
  void lineTo(int32_t dx, int32_t dy) {
    int n = BitWriter::bitsFor({dx, dy});
    if (n < 2) n = 2;
    w.put(1, 1);
    w.put(1, 1);
    w.put(n - 2, 4);
    if (dx != 0 && dy != 0) {
      w.put(1, 1);
      w.putS(dx, n);
      w.putS(dy, n);
    } else if (dx == 0) {
      w.put(0, 1);
      w.put(1, 1);
      w.putS(dy, n);
    } else {
      w.put(0, 1);
      w.put(0, 1);
      w.putS(dx, n);
    }
  }
  void curveTo(int32_t cdx, int32_t cdy, int32_t adx, int32_t ady) {
    int n = BitWriter::bitsFor({cdx, cdy, adx, ady});
    if (n < 2) n = 2;
    w.put(1, 1);
    w.put(0, 1);
    w.put(n - 2, 4);
    w.putS(cdx, n);
    w.putS(cdy, n);
    w.putS(adx, n);
    w.putS(ady, n);
  }
  void end() {
    w.put(0, 1);
    w.put(0, 5);
    w.align();
  }
  // Closed rectangle, clockwise in y-down coordinates, from a move.
  void rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int fill0, int fill1, int lineIdx = -1) {
    change(true, x0, y0, fill0, fill1, lineIdx);
    lineTo(x1 - x0, 0);
    lineTo(0, y1 - y0);
    lineTo(x0 - x1, 0);
    lineTo(0, y0 - y1);
  }
  BitWriter w;

 private:
  bool alpha;
  int fb = 0, lb = 0;
};

// A target of one pixel format with guard bytes around it: one sentinel row
// above and below, and sentinel bytes after every row.
template <class Device>
struct Canvas {
  static constexpr int kGuard = 16;
  static constexpr uint8_t kSentinel = 0xA5;
  int bpp;
  int width, height;
  std::vector<uint8_t> memory;
  swf::RenderTarget target;
  std::unique_ptr<Device> device;

  Canvas(int w, int h, int bytesPerPixel) : bpp(bytesPerPixel), width(w), height(h) {
    const int line = w * bpp + kGuard;
    memory.assign(static_cast<size_t>(line) * (h + 2), kSentinel);
    for (int y = 0; y < h; ++y) std::memset(&memory[(y + 1) * line], 0, w * bpp);
    target.pixels = &memory[line];
    target.bytesPerLine = line;
    target.width = w;
    target.height = h;
    target.depth = bpp * 8;
    target.bytesPerPixel = bpp;
    device.reset(new Device(&target));
  }
  // The unit device: one twip per sub-pixel, black background, clip box the
  // whole movie (columns and rows 0 to 62 writable).
  void makeUnit() {
    device->setMovieDimensions(width * 32, height * 32);
    device->setBackgroundColor(swf::MakeColor(0, 0, 0));
    swf::BoundsRect box = swf::MakeBounds(0, width * 32, 0, height * 32);
    device->setClipBox(box);
  }
  uint8_t* at(int x, int y) { return target.pixels + y * target.bytesPerLine + x * bpp; }
  bool guardsIntact() const {
    const int line = target.bytesPerLine;
    for (int x = 0; x < line; ++x)
      if (memory[x] != kSentinel || memory[(height + 1) * line + x] != kSentinel) return false;
    for (int y = 1; y <= height; ++y)
      for (int x = width * bpp; x < line; ++x)
        if (memory[y * line + x] != kSentinel) return false;
    return true;
  }
};

// Channels of a stored pixel at the format's own precision.
struct Channels {
  int r, g, b;
  bool operator==(const Channels& o) const { return r == o.r && g == o.g && b == o.b; }
};

inline Channels Read565(const uint8_t* p) {
  const int v = p[0] | (p[1] << 8);
  return {v >> 11, (v >> 5) & 63, v & 31};
}
inline Channels Read24(const uint8_t* p) { return {p[2], p[1], p[0]}; }
inline Channels Read32(const uint8_t* p) { return {p[2], p[1], p[0]}; }

// Format description used by typed tests.
struct Format565 {
  using Device = swf::Rgb565Device;
  static constexpr int kBytes = 2;
  static constexpr int kMaxR = 31, kMaxG = 63, kMaxB = 31;
  static Channels read(const uint8_t* p) { return Read565(p); }
  // An 8-bit channel value as this format keeps it.
  static Channels fromRgb(int r, int g, int b) { return {r >> 3, g >> 2, b >> 3}; }
};
struct Format24 {
  using Device = swf::Bgr24Device;
  static constexpr int kBytes = 3;
  static constexpr int kMaxR = 255, kMaxG = 255, kMaxB = 255;
  static Channels read(const uint8_t* p) { return Read24(p); }
  static Channels fromRgb(int r, int g, int b) { return {r, g, b}; }
};
struct Format32 {
  using Device = swf::Xrgb32Device;
  static constexpr int kBytes = 4;
  static constexpr int kMaxR = 255, kMaxG = 255, kMaxB = 255;
  static Channels read(const uint8_t* p) { return Read32(p); }
  static Channels fromRgb(int r, int g, int b) { return {r, g, b}; }
};

}  // namespace flashtest
