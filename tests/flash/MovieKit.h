#pragma once
// Movies made by the SWF writer, run through the engine's API into a small
// 32-bit target whose frame is exactly the movie's (20 twips a pixel, 1.6
// sub-pixels a twip, no letterbox).
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "flash/MovieApi.h"
#include "flash/movie/MovieInstance.h"
#include "flash/movie/Timeline.h"
#include "flash/raster/RenderTarget.h"
#include "tests/support/swf/SwfBytes.h"

namespace flashtest {

// A rectangle shape tag in one colour, corners in twips.
swfw::Bytes RectShape(int id, int x0, int y0, int x1, int y1, swfw::Rgba color);

// Header of width x height pixels at 12 frames a second; the tags as given.
swfw::Bytes MovieOf(int frames, int width, int height, std::initializer_list<swfw::Bytes> tags);

struct MovieRun {
  // Parses the whole movie; with graphics, a target of width x height.
  MovieRun(swfw::Bytes bytes, int width, int height, bool graphics = true);
  ~MovieRun();
  MovieRun(const MovieRun&) = delete;
  MovieRun& operator=(const MovieRun&) = delete;

  // ExecAdvance (with a command); the result.
  int advance(int command = 0);
  // 0xRRGGBB at a pixel.
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
  // Whether every pixel of the rectangle (inclusive) has the colour.
  bool filled(int x0, int y0, int x1, int y1, uint32_t rgb) const;
  swf::Timeline* main() const { return movie->mainTimeline(); }
  swf::DisplayList& list() const { return main()->getDisplayList(); }
  // Depths on the main display list, in order.
  std::vector<int> depths() const;

  std::vector<uint8_t> bytes;
  int width, height;
  std::vector<uint32_t> pixels;
  swf::RenderTarget target;
  swf::MovieHandle movie = nullptr;
  int status = 0;
  swf::EngineTime wake;
};

}  // namespace flashtest
