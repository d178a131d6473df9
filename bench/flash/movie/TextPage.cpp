/*
 * Generates the benchmark's text page from a seed. It makes a 48-glyph font from ellipses,
 * polygons and arches, lays out 200 lines of random words in four columns, and encodes the
 * matching movie bytes. The font, the layout and the outlines all draw on the one generator in
 * Build, so a seed always gives the same page. The twip positions kept in Page::lines use the same
 * truncated advances that go into the DefineText records.
 */
#include "bench/flash/movie/TextPage.h"

#include <cmath>
#include <random>

#include "tests/support/swf/SwfMovie.h"
#include "tests/support/swf/SwfShape.h"
#include "tests/support/swf/SwfTags.h"

namespace textpage {

namespace {

// An ellipse of eight quadratic arcs, clockwise on screen (y down) or the
// other way for a hole.
Contour Ellipse(int cx, int cy, int rx, int ry, bool hole) {
  Contour c;
  // Each arc spans 45 degrees. Its control lies on the middle direction at 1 / cos(22.5°) ≈ 1.082
  // of the radius, where the end tangents meet; rx = 250 puts it about 271 units out.
  const double step = M_PI / 4, reach = 1.0 / std::cos(M_PI / 8);
  auto at = [&](double a, double k) {
    return std::pair<int, int>{cx + static_cast<int>(std::lround(rx * k * std::cos(a))),
                               cy + static_cast<int>(std::lround(ry * k * std::sin(a)))};
  };
  // Setting dir to -1 walks the points the other way round; the eighth end lands a full turn on,
  // back at the start.
  const double dir = hole ? -1 : 1;
  const auto first = at(0, 1);
  c.x0 = first.first, c.y0 = first.second;
  for (int k = 1; k <= 8; ++k) {
    const auto ctl = at(dir * (k - 0.5) * step, reach);
    const auto end = at(dir * k * step, 1);
    c.segments.push_back({true, ctl.first, ctl.second, end.first, end.second});
  }
  return c;
}

// A polygon given clockwise on screen.
Contour Polygon(std::initializer_list<std::pair<int, int>> points) {
  Contour c;
  // Needs at least one point; it appends a segment closing back to the first.
  auto it = points.begin();
  c.x0 = it->first, c.y0 = it->second;
  for (++it; it != points.end(); ++it) c.segments.push_back({false, 0, 0, it->first, it->second});
  c.segments.push_back({false, 0, 0, c.x0, c.y0});
  return c;
}

std::vector<Glyph> MakeFont(std::mt19937& rng) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<Glyph> font;
  for (int i = 0; i < 48; ++i) {
    Glyph g;
    // Coordinates are y-down font units: a glyph spans -h to 0 above the baseline and starts 60
    // units right of the pen.
    const int w = pick(380, 620), h = pick(480, 720), x = 60;
    // i % 4 cycles through the four forms, so each gets 12 glyphs.
    switch (i % 4) {
      case 0:  // a ring: o, e, a
        g.contours.push_back(Ellipse(x + w / 2, -h / 2, w / 2, h / 2, false));
        // Smallest outer radii of 190 and 240 keep the 90-unit inset hole positive.
        g.contours.push_back(Ellipse(x + w / 2, -h / 2, w / 2 - 90, h / 2 - 90, true));
        break;
      case 1:  // a stem: l, i, t
        g.contours.push_back(Polygon({{x, -h}, {x + 110, -h}, {x + 110, 0}, {x, 0}}));
        if (pick(0, 1)) {  // a crossbar each side, not over the stem
          g.contours.push_back(Polygon({{x - 60, -h + 110}, {x, -h + 110}, {x, -h + 200}, {x - 60, -h + 200}}));
          g.contours.push_back(Polygon({{x + 110, -h + 110}, {x + 220, -h + 110}, {x + 220, -h + 200}, {x + 110, -h + 200}}));
        }
        break;
      case 2:  // an arch: n, h, m
        g.contours.push_back(Polygon({{x, -h / 2}, {x + 100, -h / 2}, {x + 100, 0}, {x, 0}}));
        {
          Contour arch;
          arch.x0 = x, arch.y0 = -h / 2;
          // Climbs from the stem top over the crown and down the right leg. It then returns up the
          // inner edge and under the crown to its start.
          arch.segments = {{true, x, -h, x + w / 2, -h},
                           {true, x + w, -h, x + w, -h / 2},
                           {false, 0, 0, x + w, 0},
                           {false, 0, 0, x + w - 100, 0},
                           {false, 0, 0, x + w - 100, -h / 2},
                           {true, x + w - 100, -h + 100, x + w / 2, -h + 100},
                           {true, x + 100, -h + 100, x + 100, -h / 2},
                           {false, 0, 0, x, -h / 2}};
          g.contours.push_back(arch);
        }
        break;
      default:  // a diagonal: v, w, x
        g.contours.push_back(Polygon({{x, -h}, {x + 120, -h}, {x + w / 2, -150}, {x + w - 120, -h},
                                      {x + w, -h}, {x + w / 2 + 60, 0}, {x + w / 2 - 60, 0}}));
    }
    // Leaves 80 units after the outline: w = 500 gives an advance of 640.
    g.advance = w + 140;
    font.push_back(g);
  }
  return font;
}

swfw::Bytes Outline(const Glyph& g) {
  swfw::ShapeBuilder b;
  for (const Contour& c : g.contours) {
    b.moveTo(c.x0, c.y0);
    b.change(-1, 1, -1);  // the fill on the right: holes run the other way
    int x = c.x0, y = c.y0;
    for (const Segment& s : c.segments) {
      if (s.curve)
        b.curveTo(s.cx - x, s.cy - y, s.x - s.cx, s.y - s.cy);
      else
        b.lineTo(s.x - x, s.y - y);
      x = s.x, y = s.y;
    }
  }
  return b.outline();
}

}  // namespace

Page Build(uint32_t seed) {
  Page page;
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  page.glyphs = MakeFont(rng);
  page.r = 20, page.g = 30, page.b = 120;
  // Four columns of 50 lines, 9.6 pixels apart, words of 2 to 8 glyphs.
  const float scale = kHeightTwips / 1000.0f;
  std::vector<swfw::TextRecordSpec> records;
  for (int line = 0; line < kLines; ++line) {
    const int column = line / 50, row = line % 50;
    const int x0 = column * 3200 + 100, y0 = 150 + row * 192;
    std::vector<Placed> placed;
    swfw::TextRecordSpec r;
    r.flags = line == 0 ? 0x0F : 0x03;  // later lines keep font, height and colour
    r.fontId = kFontId;
    r.height = kHeightTwips;
    r.color = {page.r, page.g, page.b, 255};
    r.x = x0;
    r.y = y0;
    int x = x0;
    while (true) {
      const int word = pick(2, 8);
      // Ends the line once word + 1 glyphs at 100 twips each would pass 3050 twips from its start.
      // A first word always fits, so no line is empty.
      if (x + (word + 1) * 100 > x0 + 3050) break;
      for (int k = 0; k < word; ++k) {
        const int glyph = pick(0, static_cast<int>(page.glyphs.size()) - 1);
        // Truncating 640 * 0.16 = 102.4 gives 102. The same integer moves the placed pen and the
        // record's advance, which keeps them in step.
        const int advance = static_cast<int>(page.glyphs[glyph].advance * scale);
        placed.push_back({glyph, x, y0});
        r.glyphs.push_back({glyph, advance});
        x += advance;
      }
      // The word has at least 2 glyphs, so back() exists; the space is added to both the record
      // and the pen.
      r.glyphs.back().second += 60;  // the space after the word
      x += 60;
    }
    page.lines.push_back(placed);
    records.push_back(r);
  }
  std::vector<swfw::Bytes> outlines;
  // Outlines follow font order, so a glyph index in the records matches its outline.
  for (const Glyph& g : page.glyphs) outlines.push_back(Outline(g));
  swfw::SwfMovie movie(1, {0, kTwipsW, 0, kTwipsH});
  movie.add(swfw::DefineFont(kFontId, outlines));
  movie.add(swfw::DefineText(false, kTextId, {0, kTwipsW, 0, kTwipsH}, swfw::Matrix(), 6, 12, records));
  movie.add(swfw::ShowFrame()).add(swfw::End());
  page.movie = movie.bytes();
  return page;
}

}  // namespace textpage
