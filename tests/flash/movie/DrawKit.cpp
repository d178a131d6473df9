/*
 * Sets up a 32-bit canvas whose movie size is in twips (20 per pixel) and clears it to the
 * background colour. It reads pixels back as RGB and scans a window for one colour's bounding box
 * and count.
 */
#include "tests/flash/movie/DrawKit.h"

#include <cstdio>

namespace flashtest {

std::string ToString(const Area& a) {
  char text[96];
  std::snprintf(text, sizeof text, "[%d,%d)-[%d,%d) count %d", a.x0, a.y0, a.x1, a.y1,
                a.count);
  return text;
}

Frame32::Frame32(int width, int height, Pixel background) : canvas(width, height, 4) {
  swf::GraphicDevice* d = canvas.device.get();
  // Twips at 20 per pixel: a 100-pixel width becomes 2000.
  d->setMovieDimensions(width * 20, height * 20);
  d->setBackgroundColor(swf::MakeColor(background.r, background.g, background.b));
  clear();
}

void Frame32::clear() {
  // The clip box spans the whole frame, so the clear reaches every pixel.
  canvas.device->setClipBox(swf::MakeBounds(0, canvas.width * 20, 0, canvas.height * 20));
  canvas.device->clearToBackground();
}

Pixel Frame32::at(int x, int y) {
  const Channels c = Read32(canvas.at(x, y));
  return {c.r, c.g, c.b};
}

Area Frame32::areaOf(Pixel colour, int wx0, int wy0, int wx1, int wy1) {
  // A negative end stands for the frame's far edge.
  if (wx1 < 0) wx1 = canvas.width;
  if (wy1 < 0) wy1 = canvas.height;
  // The box starts inverted so that the first match sets all four edges.
  Area a{canvas.width, canvas.height, 0, 0, 0};
  for (int y = wy0; y < wy1; ++y) {
    for (int x = wx0; x < wx1; ++x) {
      if (!(at(x, y) == colour)) continue;
      if (x < a.x0) a.x0 = x;
      if (y < a.y0) a.y0 = y;
      if (x + 1 > a.x1) a.x1 = x + 1;
      if (y + 1 > a.y1) a.y1 = y + 1;
      ++a.count;
    }
  }
  // With no match, NoArea replaces the inverted start box.
  return a.count ? a : NoArea();
}

}  // namespace flashtest
