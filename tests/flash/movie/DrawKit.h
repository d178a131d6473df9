#pragma once
// Small 32-bit targets for drawing tests: the movie frame is the target
// size in twips (20 per pixel), so a twip position divided by 20 is its
// pixel; and the pixels of one colour described as a box and a count.
#include <cstdint>
#include <ostream>
#include <string>

#include "flash/raster/Xrgb32Device.h"
#include "tests/flash/raster/FlashTestSupport.h"

namespace flashtest {

struct Pixel {
  int r, g, b;
  bool operator==(const Pixel& o) const { return r == o.r && g == o.g && b == o.b; }
};

// Where the pixels of one colour lie: their bounding box (x1, y1
// exclusive) and how many there are; a filled rectangle has
// count == (x1 - x0) * (y1 - y0).
struct Area {
  int x0, y0, x1, y1, count;
  bool operator==(const Area& o) const {
    return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1 && count == o.count;
  }
};
std::string ToString(const Area& a);
inline void PrintTo(const Area& a, std::ostream* os) { *os << ToString(a); }
inline Area FilledRect(int x0, int y0, int x1, int y1) {
  return {x0, y0, x1, y1, (x1 - x0) * (y1 - y0)};
}
inline Area NoArea() { return {0, 0, 0, 0, 0}; }

class Frame32 {
 public:
  // Cleared to the background colour.
  Frame32(int width, int height, Pixel background = {0, 0, 0});
  swf::Xrgb32Device* device() { return canvas.device.get(); }
  Pixel at(int x, int y);
  // Within the window [x0, x1) x [y0, y1); the whole frame by default.
  Area areaOf(Pixel colour, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1);
  // Clears the whole frame again.
  void clear();

 private:
  Canvas<swf::Xrgb32Device> canvas;
};

}  // namespace flashtest
