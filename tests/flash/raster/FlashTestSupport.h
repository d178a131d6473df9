#pragma once
// Fixtures for the engine tests: canvases with guard bands for each pixel
// format, and pixel decoding. Shape and movie bytes come from the SWF
// writer (tests/support/swf).
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "flash/raster/Bgr24Device.h"
#include "flash/raster/FillStyle.h"
#include "flash/raster/Rgb565Device.h"
#include "flash/raster/Xrgb32Device.h"
#include "flash/records/RgbaColor.h"

namespace flashtest {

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
