#pragma once
// A page of text for the benchmark: a made-up font of glyph outlines
// (quadratic curves and lines, some with holes) and 200 lines of glyphs in
// four columns on a 640 x 480 frame, held both as a movie of DefineFont and
// DefineText tags and as plain outlines and positions for a reference
// rasteriser.
#include <cstdint>
#include <vector>

namespace textpage {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kTwipsW = kWidth * 20, kTwipsH = kHeight * 20;
constexpr int kLines = 200;
constexpr int kFontId = 1, kTextId = 2;
constexpr int kHeightTwips = 160;  // 8-pixel glyphs

struct Segment {
  bool curve;
  int cx, cy;  // control point, font units (curves only)
  int x, y;    // end point, font units
};

// A closed contour from its start point, in font units (1000 to the em,
// y down, baseline at 0).
struct Contour {
  int x0, y0;
  std::vector<Segment> segments;
};

struct Glyph {
  std::vector<Contour> contours;
  int advance;  // font units
};

struct Placed {
  int glyph;
  int x, y;  // pen in twips: baseline start
};

struct Page {
  std::vector<Glyph> glyphs;
  std::vector<std::vector<Placed>> lines;
  uint8_t r, g, b;
  std::vector<uint8_t> movie;  // the same page as an uncompressed movie
};

Page Build(uint32_t seed);

}  // namespace textpage
