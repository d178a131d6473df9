#pragma once
// How each target format stores and blends a colour. A Source is a colour
// taken apart once for a span; blending is per channel
//   new = (dst * 256 + (src - dst) * w) >> 8,
// computed as (dst * (256 - w) + src * w) >> 8, which is the same value and
// never negative. Each format's channels are blended in place in their
// fields (565: 5-6-5 bits; 24 bits: bytes; 32 bits: the three low bytes).
#include <cstdint>
#include <cstring>

#include "flash/records/RgbaColor.h"

namespace swf {

struct Rgb565Format {
  static constexpr int kBytes = 2;
  struct Source {
    uint16_t word;
    uint32_t r, g, b;  // fields in place
  };
  static int32_t pixelOf(const RgbaColor& c) {
    return ((c.red >> 3) << 11) | ((c.green >> 2) << 5) | (c.blue >> 3);
  }
  static Source source(const RgbaColor& c) {
    const uint32_t p = static_cast<uint32_t>(c.pixel);
    return Source{static_cast<uint16_t>(p), p & 0xF800u, p & 0x07E0u, p & 0x001Fu};
  }
  static void store(uint8_t* p, const Source& s) { std::memcpy(p, &s.word, 2); }
  static void blend(uint8_t* p, const Source& s, uint32_t w) {
    uint16_t d;
    std::memcpy(&d, p, 2);
    const uint32_t iw = 256 - w;
    const uint32_t r = (((d & 0xF800u) * iw + s.r * w) >> 8) & 0xF800u;
    const uint32_t g = (((d & 0x07E0u) * iw + s.g * w) >> 8) & 0x07E0u;
    const uint32_t b = (((d & 0x001Fu) * iw + s.b * w) >> 8) & 0x001Fu;
    const uint16_t out = static_cast<uint16_t>(r | g | b);
    std::memcpy(p, &out, 2);
  }
};

struct Bgr24Format {
  static constexpr int kBytes = 3;
  struct Source {
    uint8_t bytes[3];  // blue, green, red
  };
  // This format keeps no packed value: spans write the colour's bytes.
  static int32_t pixelOf(const RgbaColor&) { return 0; }
  static Source source(const RgbaColor& c) { return Source{{c.blue, c.green, c.red}}; }
  static void store(uint8_t* p, const Source& s) {
    p[0] = s.bytes[0];
    p[1] = s.bytes[1];
    p[2] = s.bytes[2];
  }
  static void blend(uint8_t* p, const Source& s, uint32_t w) {
    const uint32_t iw = 256 - w;
    for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>((p[i] * iw + s.bytes[i] * w) >> 8);
  }
};

struct Xrgb32Format {
  static constexpr int kBytes = 4;
  struct Source {
    uint32_t word;
    uint32_t r, g, b;  // fields in place
  };
  static int32_t pixelOf(const RgbaColor& c) { return (c.red << 16) | (c.green << 8) | c.blue; }
  static Source source(const RgbaColor& c) {
    const uint32_t p = static_cast<uint32_t>(c.pixel);
    return Source{p, p & 0xFF0000u, p & 0xFF00u, p & 0xFFu};
  }
  static void store(uint8_t* p, const Source& s) { std::memcpy(p, &s.word, 4); }
  static void blend(uint8_t* p, const Source& s, uint32_t w) {
    uint32_t d;
    std::memcpy(&d, p, 4);
    const uint32_t iw = 256 - w;
    // Red times 256 still fits: the arithmetic is unsigned 32-bit.
    const uint32_t r = (((d & 0xFF0000u) >> 8) * iw + (s.r >> 8) * w) & 0xFF0000u;
    const uint32_t g = (((d & 0xFF00u) * iw + s.g * w) >> 8) & 0xFF00u;
    const uint32_t b = (((d & 0xFFu) * iw + s.b * w) >> 8) & 0xFFu;
    const uint32_t out = r | g | b;
    std::memcpy(p, &out, 4);
  }
};

}  // namespace swf
