// The production's Flash movie, written by our SWF writer: every frame is
// a set of moves on the main timeline, since the texture seeks by
// replaying placements (sprites keep the frame they first played).
#include <cmath>
#include <string>

#include "tests/support/swf/SwfImages.h"
#include "tests/support/swf/SwfMovie.h"
#include "tests/support/swf/SwfShape.h"
#include "tests/support/swf/SwfTags.h"
#include "tools/production/Assets.h"

namespace production {

namespace {

using namespace swfw;

// Shape coordinates are in twips, so the stage is 6400 by 4800 twips.
constexpr int kTw = 20;  // twips a pixel
constexpr int kW = 320 * kTw, kH = 240 * kTw;

// Character ids, each defined once below and then referred to by id from placements, fills, fonts
// and buttons.
enum Ids {
  kSky = 1, kOnAirSky = 2, kSun = 3, kSkyline = 4, kWave = 5, kStar = 6, kStarSprite = 7,
  kButtonFace = 8, kButton = 9, kFont = 10, kTitle = 11, kOnAir = 12, kBricks = 13, kTagline = 14,
};
// Display-list depths. A higher depth draws over a lower one, and each animated object keeps its
// depth for the whole movie.
enum Depths { dSky = 1, dSun = 2, dSkyline = 3, dWave = 4, dStar = 5, dButton = 6, dText = 7, dTagline = 8 };

// Our own block font: 5 x 7 cells of 100 units, capitals standing on the
// baseline (y up is negative), advance 600 of 1000.
struct Glyph {
  char code;
  const char* rows[7];
};
// A glyph's index in this array is the glyph index that text records use, because Font pushes
// outlines in this order.
const Glyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
};
constexpr int kGlyphCount = sizeof kGlyphs / sizeof kGlyphs[0];
constexpr int kAdvance = 600;

// Linear search over the 16 glyphs; it returns -1 for any character the font lacks.
int GlyphIndex(char c) {
  for (int i = 0; i < kGlyphCount; ++i)
    if (kGlyphs[i].code == c) return i;
  return -1;
}

// One rectangle per run of cells, runs that repeat on the next rows merged,
// so the outline has no overlapping parts.
Bytes GlyphOutline(const Glyph& g) {
  ShapeBuilder s;
  // used marks cells already covered by an earlier rectangle.
  bool used[7][5] = {};
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 5; ++c) {
      if (g.rows[r][c] != '#' || used[r][c]) continue;
      int c1 = c;
      while (c1 + 1 < 5 && g.rows[r][c1 + 1] == '#' && !used[r][c1 + 1]) ++c1;
      int r1 = r;
      // A following row joins the rectangle only if it holds exactly the same run: cells c to c1
      // all unused '#', with no '#' just outside them. For 'T', the top row becomes one 500-wide
      // rectangle, and column 2 of rows 1 to 6 merges into a second one.
      auto sameRun = [&](int row) {
        for (int k = c; k <= c1; ++k)
          if (g.rows[row][k] != '#' || used[row][k]) return false;
        return (c == 0 || g.rows[row][c - 1] != '#') && (c1 == 4 || g.rows[row][c1 + 1] != '#');
      };
      while (r1 + 1 < 7 && sameRun(r1 + 1)) ++r1;
      for (int rr = r; rr <= r1; ++rr)
        for (int k = c; k <= c1; ++k) used[rr][k] = true;
      // Row 0's top is at -700 and row 6's bottom at 0, so glyphs stand on the baseline.
      s.rectangle(c * 100, -700 + r * 100, (c1 + 1) * 100, -700 + (r1 + 1) * 100, 1);
    }
  return s.outline();
}

Bytes Font() {
  Font2Spec f;
  f.id = kFont;
  f.name = "Blocks";
  for (const Glyph& g : kGlyphs) {
    f.glyphs.push_back(GlyphOutline(g));
    f.codes.push_back(g.code);
  }
  return DefineFont2(f);
}

// A line of text centred on its origin, capitals centred on the baseline's
// half cap height.
Bytes Text(int id, const std::string& line, int height, Rgba colour) {
  TextRecordSpec r;
  // The text record carries a font, a colour, and x and y offsets.
  r.flags = 0x0F;
  r.fontId = kFont;
  r.color = colour;
  r.height = height;
  // For AFTERGLOW at 960 twips high, the advance is 576 and the width is 9 × 576 − 96 = 5088. That
  // puts x at −2544. Subtracting 100 units drops the blank column after the last glyph.
  const int advance = kAdvance * height / 1000;
  const int width = static_cast<int>(line.size()) * advance - 100 * height / 1000;
  r.x = -width / 2;
  // Glyphs span −700 to 0 units, so moving the baseline down by 350 units' worth centres the
  // capitals on the origin.
  r.y = 350 * height / 1000;
  for (size_t i = 0; i < line.size(); ++i) {
    // A space has no glyph; its advance is added to the glyph before it. In "ON AIR", N advances 2
    // × 672.
    if (line[i] == ' ') {
      if (!r.glyphs.empty()) r.glyphs.back().second += advance;
      continue;
    }
    r.glyphs.push_back({GlyphIndex(line[i]), advance});
  }
  // With 16 glyphs the largest index is 15, which needs 4 bits. The advance bits fit twice the
  // advance, enough for a glyph followed by one space.
  const int glyphBits = SwfBytes::unsignedBits(kGlyphCount - 1);
  const int advanceBits = SwfBytes::signedBits({2 * advance});
  const Rect bounds = {-width / 2, width / 2, -350 * height / 1000, 350 * height / 1000};
  return DefineText(true, id, bounds, Matrix::Identity(), glyphBits, advanceBits, {r});
}

Bytes SkyShape(int id, Rgba top, Rgba middle, Rgba bottom) {
  ShapeBuilder s;
  // The gradient square (-16384 to 16384) turned upright over the stage.
  Matrix m;
  m.hasScale = true;
  m.scaleX = m.scaleY = 0;
  m.hasRotate = true;
  // k = 65536 × 4800 / 32768 = 9600 in 16.16 fixed point. It stretches the 32768-wide gradient
  // square over the 4800-twip stage height, and the translation centres it on the stage.
  const int32_t k = static_cast<int32_t>(65536.0 * kH / 32768.0);
  m.rotate0 = k;
  m.rotate1 = -k;
  m.tx = kW / 2;
  m.ty = kH / 2;
  // Fill type 0x10 is a linear gradient. The middle colour sits at ratio 150, below the centre.
  const int fill = s.addFill(FillStyleSpec::Gradient(0x10, m, {{0, top}, {150, middle}, {255, bottom}}));
  s.rectangle(0, 0, kW, kH, fill);
  return DefineShape(3, id, {0, kW, 0, kH}, s.withStyles(true));
}

// A disc of radius r centred on the origin, from eight quadratic curves.
void Disc(ShapeBuilder& s, int r, int fill, int line) {
  const double k = std::tan(3.14159265358979 / 8);
  s.moveTo(r, 0);
  s.change(0, fill, line);
  int x = r, y = 0;
  for (int i = 1; i <= 8; ++i) {
    const double a0 = (i - 1) * 3.14159265358979 / 4, a1 = i * 3.14159265358979 / 4;
    const double am = (a0 + a1) / 2;
    // Each 45-degree arc is one quadratic curve. Its control point lies on the arc's bisector at r
    // / cos(22.5°), where the end tangents meet.
    const int cx = static_cast<int>(std::lround(r / std::cos(3.14159265358979 / 8) * std::cos(am)));
    const int cy = static_cast<int>(std::lround(r / std::cos(3.14159265358979 / 8) * std::sin(am)));
    const int ex = static_cast<int>(std::lround(r * std::cos(a1)));
    const int ey = static_cast<int>(std::lround(r * std::sin(a1)));
    // curveTo takes deltas, from the current point to the control point and then from the control
    // point to the end. Because they come from rounded absolute points, no error builds up, and
    // the eighth curve ends back at (r, 0).
    s.curveTo(cx - x, cy - y, ex - cx, ey - cy);
    x = ex;
    y = ey;
  }
  (void)k;
}

Bytes SunShape() {
  ShapeBuilder s;
  const int r = 56 * kTw;
  // Fill type 0x12 is a radial gradient. Scaling by r / 16384 maps the gradient's 16384-unit
  // radius to the disc's 1120 twips, so the outer colour falls on the edge.
  const int fill = s.addFill(FillStyleSpec::Gradient(
      0x12, Matrix::Scale(static_cast<int32_t>(65536.0 * r / 16384), static_cast<int32_t>(65536.0 * r / 16384)),
      {{0, {255, 250, 210, 255}}, {140, {255, 170, 60, 255}}, {255, {230, 60, 90, 255}}}));
  Disc(s, r, fill, 0);
  return DefineShape(3, kSun, {-r, r, -r, r}, s.withStyles(true));
}

// Bricks behind the whole skyline (bitmap fills do not tile, so the image
// covers the towers itself): 160 x 56 texels, two pixels each, with a lit
// window in some bricks.
constexpr int kBrickW = 160, kBrickH = 56, kBrickTexel = 2 * kTw;

Bytes BrickBitmap() {
  Image image;
  image.width = kBrickW;
  image.height = kBrickH;
  for (int y = 0; y < kBrickH; ++y)
    for (int x = 0; x < kBrickW; ++x) {
      // Bricks are 8 texels square with mortar on their last row and column. Odd rows shift by 4
      // texels for a staggered bond.
      const int row = y / 8, shift = (row % 2) * 4;
      const int column = (x + shift) / 8;
      const bool mortar = (y % 8) == 7 || ((x + shift) % 8) == 7;
      const int bx = (x + shift) % 8, by = y % 8;
      // The lit test picks bricks by a column and row formula; for example, column 0 row 0 and
      // column 1 row 1 (7 + 13 = 20) are lit.
      const bool lit = (column * 7 + row * 13) % 5 == 0;
      // A window is the 2-by-3 block of texels at bx 2 to 3 and by 2 to 4 inside a lit brick.
      const bool window = lit && (bx == 2 || bx == 3) && by >= 2 && by <= 4;
      Rgba c = mortar ? Rgba{20, 12, 40, 255} : Rgba{60, 30, 90, 255};
      if (window) c = {255, 210, 120, 255};
      image.pixels.push_back(c);
    }
  return DefineBitsLossless(1, kBricks, 5, kBrickW, kBrickH, 0, Lossless32(image, false));
}

Bytes SkylineShape() {
  ShapeBuilder s;
  const int bricks = s.addFill(FillStyleSpec::Bitmap(
      0x40, kBricks,
      Matrix::Scale(kBrickTexel << 16, kBrickTexel << 16, 0, kH - kBrickH * kBrickTexel)));
  const int edge = s.addLine({3 * kTw, {255, 120, 160, 255}});
  // A row of towers along the bottom of the stage.
  const int heights[] = {50, 80, 62, 104, 70, 92, 56, 84};
  s.moveTo(0, kH);
  s.change(0, bricks, edge);
  int x = 0, y = kH;
  for (int i = 0; i < 8; ++i) {
    const int top = kH - heights[i] * kTw;
    // Moves are relative: each step climbs or drops to the next tower's top, then runs 40 px
    // across.
    s.lineTo(0, top - y);
    s.lineTo(40 * kTw, 0);
    x += 40 * kTw;
    y = top;
  }
  // The last two steps go down to the stage bottom and back to x = 0, closing the outline where it
  // began.
  s.lineTo(0, kH - y);
  s.lineTo(-x, 0);
  return DefineShape(3, kSkyline, {0, kW, kH - 110 * kTw, kH}, s.withStyles(true));
}

// A zigzag of thick lines, 6 pixels wide, centred on its origin.
Bytes WaveShape() {
  ShapeBuilder s;
  const int line = s.addLine({6 * kTw, {80, 240, 255, 255}});
  s.moveTo(-170 * kTw, 0);
  s.change(-1, -1, line);
  // The path makes 17 steps of 20 px from −170 px, ending at +170. The vertical steps run −14,
  // +14, −8, +8 and repeat, so peaks of 14 and 8 px alternate above the baseline.
  for (int i = 0; i < 17; ++i) s.lineTo(20 * kTw, ((i % 2) ? 1 : -1) * (i % 4 < 2 ? 14 : 8) * kTw);
  return DefineShape(3, kWave, {-180 * kTw, 180 * kTw, -20 * kTw, 20 * kTw}, s.withStyles(true));
}

Bytes StarShape() {
  ShapeBuilder s;
  const int fill = s.addFill(FillStyleSpec::Solid({255, 255, 255, 255}));
  const int line = s.addLine({2 * kTw, {255, 160, 220, 255}});
  int px = 0, py = -12 * kTw;
  s.moveTo(px, py);
  s.change(0, fill, line);
  for (int i = 1; i <= 10; ++i) {
    const double a = -3.14159265358979 / 2 + i * 3.14159265358979 / 5;
    // Odd points are inner (5 px) and even points outer (12 px). Point 10 lands back on the top
    // point at (0, −12 px), closing the star.
    const double r = (i % 2) ? 5.0 * kTw : 12.0 * kTw;
    const int x = static_cast<int>(std::lround(r * std::cos(a))), y = static_cast<int>(std::lround(r * std::sin(a)));
    s.lineTo(x - px, y - py);
    px = x;
    py = y;
  }
  return DefineShape(3, kStar, {-12 * kTw, 12 * kTw, -12 * kTw, 12 * kTw}, s.withStyles(true));
}

Bytes StarSprite() {
  Place2 p;
  // Flags 0x02 and 0x04 place a character with a matrix. The one-frame sprite holds the star, so
  // the main timeline can move the sprite.
  p.flags = 0x02 | 0x04;
  p.depth = 1;
  p.id = kStar;
  Bytes nested = PlaceObject2(p);
  const Bytes show = ShowFrame(), end = End();
  nested.insert(nested.end(), show.begin(), show.end());
  nested.insert(nested.end(), end.begin(), end.end());
  return DefineSprite(kStarSprite, 1, nested);
}

Bytes ButtonFace() {
  ShapeBuilder s;
  const int fill = s.addFill(FillStyleSpec::Solid({30, 10, 60, 200}));
  const int line = s.addLine({2 * kTw, {255, 236, 160, 255}});
  s.rectangle(-44 * kTw, -10 * kTw, 44 * kTw, 10 * kTw, fill, line);
  return DefineShape(3, kButtonFace, {-46 * kTw, 46 * kTw, -12 * kTw, 12 * kTw}, s.withStyles(true));
}

Bytes Button() {
  ButtonRecordSpec face;
  face.flags = kUpState | kOverState | kDownState | kHitState;
  face.id = kButtonFace;
  face.depth = 1;
  ButtonRecordSpec label;
  label.flags = kUpState | kOverState | kDownState;
  label.id = kTagline;
  label.depth = 2;
  // 0x8000 is 0.5 in 16.16, so PLAY shows at half size on the face. Only the face is in the hit
  // state.
  label.matrix = Matrix::Scale(0x8000, 0x8000);
  ButtonConditionSpec release;
  release.conditions = 0x0008;
  // The button's action jumps to the first frame.
  release.actions.gotoFrame(0);
  return DefineButton2(kButton, 0, {face, label}, {release});
}

Matrix Place(double x, double y, double scale = 1.0, double angle = 0.0) {
  Matrix m;
  m.hasScale = true;
  // Angles are in radians and positions in pixels. For example, Place(160, 95, 0.2) gives scale
  // 13107, tx 3200 and ty 1900.
  m.scaleX = m.scaleY = static_cast<int32_t>(std::lround(65536.0 * scale * std::cos(angle)));
  if (angle != 0.0) {
    m.hasRotate = true;
    m.rotate0 = static_cast<int32_t>(std::lround(65536.0 * scale * std::sin(angle)));
    m.rotate1 = -m.rotate0;
  }
  m.tx = static_cast<int32_t>(std::lround(x * kTw));
  m.ty = static_cast<int32_t>(std::lround(y * kTw));
  return m;
}

Bytes Move(int depth, const Matrix& m, int alphaMul = -1, int id = 0) {
  Place2 p;
  // 0x01 moves what is already at the depth; with an id, 0x02 also swaps the character there.
  p.flags = 0x01 | 0x04 | (id ? 0x02 : 0);
  p.depth = depth;
  p.id = id;
  p.matrix = m;
  // A negative alphaMul writes no colour transform. Otherwise alpha is multiplied in 8.8 fixed
  // point: 256 keeps it and 0 hides it.
  if (alphaMul >= 0) {
    p.flags |= 0x08;
    p.cxform.hasMul = true;
    p.cxform.mul[3] = alphaMul;
  }
  return PlaceObject2(p);
}

Bytes First(int depth, int id, const Matrix& m, int alphaMul = -1) {
  Place2 p;
  // Without 0x01 this places a new character at a depth that holds none yet.
  p.flags = 0x02 | 0x04;
  p.depth = depth;
  p.id = id;
  p.matrix = m;
  if (alphaMul >= 0) {
    p.flags |= 0x08;
    p.cxform.hasMul = true;
    p.cxform.mul[3] = alphaMul;
  }
  return PlaceObject2(p);
}

double Smooth(double x) {
  x = x < 0 ? 0 : (x > 1 ? 1 : x);
  // Clamps to [0, 1], then eases with 3x² − 2x³; Smooth(0.5) = 0.5.
  return x * x * (3 - 2 * x);
}

}  // namespace

Bytes TitleMovie() {
  // The frame rate is passed in 8.8 fixed point.
  SwfMovie movie(kMovieFrames, {0, kW, 0, kH}, kMovieRate << 8, 6);
  movie.add(SetBackgroundColor(kMovieSkyTop[0], kMovieSkyTop[1], kMovieSkyTop[2]));
  const Rgba text = {kMovieTextColour[0], kMovieTextColour[1], kMovieTextColour[2], 255};
  movie.add(SkyShape(kSky, {kMovieSkyTop[0], kMovieSkyTop[1], kMovieSkyTop[2], 255}, {190, 60, 120, 255},
                     {255, 150, 70, 255}));
  movie.add(SkyShape(kOnAirSky, {kMovieOnAirTop[0], kMovieOnAirTop[1], kMovieOnAirTop[2], 255},
                     {40, 20, 90, 255}, {200, 40, 140, 255}));
  movie.add(SunShape());
  movie.add(BrickBitmap());
  movie.add(SkylineShape());
  movie.add(WaveShape());
  movie.add(StarShape());
  movie.add(StarSprite());
  movie.add(Font());
  movie.add(Text(kTitle, "AFTERGLOW", 48 * kTw, text));
  movie.add(Text(kOnAir, "ON AIR", 56 * kTw, {255, 90, 110, 255}));
  movie.add(Text(kTagline, "PLAY", 24 * kTw, text));
  movie.add(ButtonFace());
  movie.add(Button());

  // Frame 0: everything that stays on stage is placed once.
  movie.add(First(dSky, kSky, Place(0, 0)));
  movie.add(First(dSun, kSun, Place(160, 200)));
  movie.add(First(dSkyline, kSkyline, Place(0, 0)));
  movie.add(First(dWave, kWave, Place(160, 150)));
  movie.add(First(dStar, kStarSprite, Place(40, 40)));
  // The title and button start fully transparent and fade in later.
  movie.add(First(dText, kTitle, Place(160, 95, 0.2), 0));
  movie.add(First(dButton, kButton, Place(160, 214), 0));

  const int beat = kMovieRate / 2;  // frames a beat at 120 beats a minute
  // Every frame after frame 0 re-sends each animated depth's full placement, so replaying
  // placements up to any frame rebuilds it.
  for (int f = 0; f < kMovieFrames; ++f) {
    if (f > 0) {
      const bool title = f < kMovieTitleFrames;
      // local restarts at 0 when the ON AIR section begins.
      const int local = title ? f : f - kMovieTitleFrames;
      // pulse is 1 on the beat and drops to e^(−1) ≈ 0.37 three frames later.
      const double pulse = std::exp(-(local % beat) / 3.0);  // 1 on the beat, fading
      // The sun rises over the first five seconds, then breathes.
      const double rise = Smooth(local / 100.0);
      movie.add(Move(dSun, Place(160, 200 - 95 * rise, 1.0 + 0.06 * pulse)));
      movie.add(Move(dWave, Place(160 + 20 * std::sin(local * 0.15), 150, 1.0 + 0.6 * pulse)));
      movie.add(Move(dStar, Place(40 + 240 * Smooth(local / 150.0), 40 + 10 * std::sin(local * 0.2), 1.0,
                                  local * 0.12)));
      if (title) {
        // The title eases in from local 10 to 50. At 30, in = 0.5, giving scale 0.6 plus the pulse
        // and alpha 128.
        const double in = Smooth((local - 10) / 40.0);
        movie.add(Move(dText, Place(160, 95, 0.2 + 0.8 * in + 0.04 * pulse), static_cast<int>(256 * in)));
        // The button fades in from local 60 to 80.
        movie.add(Move(dButton, Place(160, 214), static_cast<int>(256 * Smooth((local - 60) / 20.0))));
      } else {
        if (local == 0) {
          // At the switch, moves that carry ids replace the sky and the title at their existing
          // depths.
          movie.add(Move(dSky, Place(0, 0), -1, kOnAirSky));
          movie.add(Move(dText, Place(160, 95), 256, kOnAir));
        }
        // ON AIR blinks: on for the first half of every beat.
        movie.add(Move(dText, Place(160, 95, 1.0 + 0.05 * pulse), (local % beat) < beat / 2 ? 256 : 64));
      }
    }
    movie.add(ShowFrame());
  }
  movie.add(End());
  return movie.bytes();
}

}  // namespace production
