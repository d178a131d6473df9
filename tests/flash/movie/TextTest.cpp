// Texts in embedded fonts drawn into small targets: the glyph scale, the
// font and height a record inherits, the pen across records, colours under
// a colour transform, and the hit region.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "flash/movie/FontCharacter.h"
#include "flash/movie/TextCharacter.h"
#include "tests/flash/MovieKit.h"
#include "tests/flash/movie/DrawKit.h"
#include "tests/flash/swf/SwfParseKit.h"
#include "tests/support/swf/SwfMovie.h"
#include "tests/support/swf/SwfShape.h"
#include "tests/support/swf/SwfTags.h"

using namespace swfw;
using flashtest::Area;
using flashtest::Frame32;
using flashtest::Parsed;
using flashtest::Pixel;

namespace {

constexpr int kFontA = 7, kFontB = 8, kText = 20;
const Pixel kBlack{0, 0, 0};

// Glyph outlines in font units (1000 to the em), y down from the baseline.
Bytes Box(int w, int h) {
  ShapeBuilder g;
  g.rectangle(0, 0, w, h, 1);
  return g.outline();
}

// Font A: glyph 0 a 1000-unit square, glyph 1 a 500 x 200 bar. Font B:
// glyph 0 a 1000 x 500 bar.
Parsed TextMovie(const std::vector<TextRecordSpec>& records, const Matrix& textMatrix = Matrix()) {
  SwfMovie m(1, {0, 256 * 20, 0, 128 * 20});
  m.add(DefineFont(kFontA, {Box(1000, 1000), Box(500, 200)}));
  m.add(DefineFont(kFontB, {Box(1000, 500)}));
  m.add(DefineText(false, kText, {0, 4000, 0, 2000}, textMatrix, 4, 16, records));
  m.add(ShowFrame()).add(End());
  return flashtest::ParseAll(m.bytes());
}

// A shape over the pixels [x0, x1) x [y0, y1) fills its end row too: the
// rasteriser's rows are inclusive at the bottom.
Area Drawn(int x0, int y0, int x1, int y1) { return flashtest::FilledRect(x0, y0, x1, y1 + 1); }

TextRecordSpec Style(int flags, int font, int height, Rgba colour, int x, int y,
                     std::vector<std::pair<int, int>> glyphs) {
  TextRecordSpec r;
  r.flags = flags;
  r.fontId = font;
  r.height = height;
  r.color = colour;
  r.x = x;
  r.y = y;
  r.glyphs = std::move(glyphs);
  return r;
}

TextRecordSpec Plain(std::vector<std::pair<int, int>> glyphs) {
  TextRecordSpec r;
  r.style = false;
  r.glyphs = std::move(glyphs);
  return r;
}

// A height of 2000 twips scales the 1000-unit square by 2: 2000 twips, 100
// pixels wide. A scale of height / 1024 would give 97.
TEST(TextTest, HeightOverThousandScalesTheGlyphs) {
  auto p = TextMovie({Style(0x0F, kFontA, 2000, {200, 0, 0, 255}, 0, 0, {{0, 0}})});
  Frame32 f(256, 128);
  EXPECT_EQ(p.as<swf::TextCharacter>(kText)->execute(f.device(), nullptr, nullptr), 0);
  EXPECT_EQ(f.areaOf({200, 0, 0}), Drawn(0, 0, 100, 100));
}

// Record 2 has no style: it keeps the font, height and colour and draws at
// the pen record 1 left. Record 3 sets only y: x goes on from record 2.
TEST(TextTest, PenCarriesAcrossRecordsAndPlainRecordsInherit) {
  auto p = TextMovie({Style(0x0F, kFontA, 1000, {200, 0, 0, 255}, 0, 200, {{0, 1200}}),
                      Plain({{0, 1200}}), Style(0x02, 0, 0, {}, 0, 1400, {{0, 0}})});
  Frame32 f(256, 128);
  p.as<swf::TextCharacter>(kText)->execute(f.device(), nullptr, nullptr);
  const Pixel red{200, 0, 0};
  EXPECT_EQ(f.areaOf(red, 0, 0, 55, 128), Drawn(0, 10, 50, 60));
  EXPECT_EQ(f.areaOf(red, 55, 0, 115, 128), Drawn(60, 10, 110, 60));
  EXPECT_EQ(f.areaOf(red, 115, 0, 256, 128), Drawn(120, 70, 170, 120));
  EXPECT_EQ(f.areaOf(red).count, 3 * 50 * 51);
}

// The font and height come from the last record that named a font, not the
// first; the colour of a record without one is the last one set.
TEST(TextTest, InheritanceTakesTheLastFontRecord) {
  auto p = TextMovie({Style(0x0F, kFontA, 1000, {0, 200, 0, 255}, 0, 0, {{0, 1200}}),
                      Style(0x0C, kFontB, 600, {0, 0, 200, 255}, 0, 0, {{0, 1000}}),
                      Plain({{0, 0}})});
  Frame32 f(256, 128);
  p.as<swf::TextCharacter>(kText)->execute(f.device(), nullptr, nullptr);
  EXPECT_EQ(f.areaOf({0, 200, 0}), Drawn(0, 0, 50, 50));
  // Font B at 600: a bar of 30 x 15 pixels at x 60 and, inherited, at 110.
  const Pixel blue{0, 0, 200};
  EXPECT_EQ(f.areaOf(blue, 55, 0, 100, 128), Drawn(60, 0, 90, 15));
  EXPECT_EQ(f.areaOf(blue, 100, 0, 256, 128), Drawn(110, 0, 140, 15));
}

// A glyph the font lacks, or a record without a font, draws nothing but
// still moves the pen.
TEST(TextTest, MissingGlyphsAndFontsStillAdvance) {
  auto p = TextMovie({Style(0x0F, kFontA, 1000, {200, 0, 0, 255}, 0, 0, {{5, 1200}, {0, 1200}}),
                      Style(0x08, 99, 1000, {}, 0, 0, {{0, 1200}}),
                      Style(0x08, kFontA, 1000, {}, 0, 0, {{1, 0}})});
  Frame32 f(256, 128);
  p.as<swf::TextCharacter>(kText)->execute(f.device(), nullptr, nullptr);
  const Pixel red{200, 0, 0};
  EXPECT_EQ(f.areaOf(red, 0, 0, 55, 128).count, 0);
  EXPECT_EQ(f.areaOf(red, 55, 0, 115, 128), Drawn(60, 0, 110, 50));
  EXPECT_EQ(f.areaOf(red, 115, 0, 175, 128).count, 0);  // font 99 is not defined
  EXPECT_EQ(f.areaOf(red, 175, 0, 256, 128), Drawn(180, 0, 205, 10));
}

// The placement applies after the text matrix: a half-scale text matrix
// does not shrink the placement's move.
TEST(TextTest, PlacementAppliesAfterTheTextMatrix) {
  auto p = TextMovie({Style(0x0F, kFontA, 1000, {200, 0, 0, 255}, 0, 0, {{0, 0}})},
                     Matrix::Scale(0x8000, 0x8000, 200, 400));
  swf::AffineMatrix place;
  place.tx = 2000;
  place.ty = 200;
  Frame32 f(256, 128);
  p.as<swf::TextCharacter>(kText)->execute(f.device(), &place, nullptr);
  EXPECT_EQ(f.areaOf({200, 0, 0}), Drawn(110, 30, 135, 55));
}

// A colour transform changes the text colour once: red 200 under a
// multiplier of 0.5 and an addend of 10 is 110 (twice would give 65), and
// green 0 with an addend of 40 is 40 (twice, 80).
TEST(TextTest, ColourTransformAppliesOnce) {
  auto p = TextMovie({Style(0x0F, kFontA, 1000, {200, 0, 100, 255}, 0, 0, {{0, 1200}}),
                      Plain({{0, 0}})});
  swf::ColorTransform cx;
  cx.rMul = 0.5f;
  cx.rAdd = 10;
  cx.gAdd = 40;
  Frame32 f(256, 128);
  p.as<swf::TextCharacter>(kText)->execute(f.device(), nullptr, &cx);
  EXPECT_EQ(f.areaOf({110, 40, 100}), (Area{0, 0, 110, 51, 2 * 50 * 51}));
  // The device keeps the record's own colour, so a later text without a
  // colour under no transform draws it unchanged.
  EXPECT_EQ(f.device()->getForegroundColor().red, 200);
}

// Through a movie: a text placed with a colour transform under a sprite
// placed with another draws in the record's colour through both, once each.
TEST(TextTest, PlacedTextTakesTheComposedTransformOnce) {
  Place2 inner;
  inner.flags = 0x02 | 0x08;
  inner.id = kText;
  inner.cxform.hasMul = true;
  inner.cxform.mul[0] = 128;  // red x 0.5
  inner.cxform.hasAdd = true;
  inner.cxform.add[1] = 30;  // green + 30
  SwfBytes sprite;
  sprite.append(PlaceObject2(inner));
  sprite.append(ShowFrame());
  sprite.append(End());
  Place2 outer;
  outer.flags = 0x02 | 0x08;
  outer.id = 30;
  outer.cxform.hasAdd = true;
  outer.cxform.add[2] = 20;  // blue + 20
  SwfMovie m(1, {0, 256 * 20, 0, 128 * 20});
  m.add(DefineFont(kFontA, {Box(1000, 1000), Box(500, 200)}));
  m.add(DefineText(false, kText, {0, 4000, 0, 2000}, Matrix(), 4, 16,
                   {Style(0x0F, kFontA, 1000, {200, 0, 100, 255}, 0, 200, {{0, 0}})}));
  m.add(DefineSprite(30, 1, sprite.data())).add(PlaceObject2(outer)).add(ShowFrame()).add(End());
  flashtest::MovieRun run(m.bytes(), 256, 128);
  run.advance();
  // red 200 x 0.5 = 100; green 0 + 30; blue 100 + 20 (twice would give 50,
  // 60 and 140).
  EXPECT_TRUE(run.filled(1, 11, 48, 59, 0x641E78));
  EXPECT_EQ(run.at(25, 5), 0u);
}

// Bounds are the stored rectangle: the text matrix is not applied.
TEST(TextTest, BoundsIgnoreTheTextMatrix) {
  auto p = TextMovie({Style(0x0F, kFontA, 1000, {200, 0, 0, 255}, 0, 0, {{0, 0}})},
                     Matrix::Translate(100, 100));
  swf::BoundsRect b;
  p.as<swf::TextCharacter>(kText)->computeBounds(&b, nullptr);
  EXPECT_EQ(b.xmin, 0);
  EXPECT_EQ(b.xmax, 4000);
  EXPECT_EQ(b.ymin, 0);
  EXPECT_EQ(b.ymax, 2000);
}

struct Spans {
  int rows = 0;
  int minRow = 1 << 30, maxRow = -1, minX = 1 << 30, maxX = -1;
  static void add(void* self, int row, int x1, int x2) {
    Spans* s = static_cast<Spans*>(self);
    ++s->rows;
    if (row < s->minRow) s->minRow = row;
    if (row > s->maxRow) s->maxRow = row;
    if (x1 < s->minX) s->minX = x1;
    if (x2 > s->maxX) s->maxX = x2;
  }
};

// The region is the glyphs' spans through both matrices, in 1/32 pixel;
// nothing is drawn and no colour is set.
TEST(TextTest, RegionGivesGlyphSpansWithoutColour) {
  auto p = TextMovie({Style(0x0F, kFontA, 1000, {200, 0, 0, 255}, 0, 200, {{0, 1200}}),
                      Plain({{0, 0}})},
                     Matrix::Translate(200, 0));
  Frame32 f(256, 128);
  Spans s;
  p.as<swf::TextCharacter>(kText)->getRegion(f.device(), nullptr, &s, Spans::add);
  EXPECT_EQ(f.areaOf(kBlack).count, 256 * 128);
  EXPECT_EQ(f.device()->getForegroundColor().red, 0);
  EXPECT_EQ(s.minRow, 10);
  EXPECT_EQ(s.minX, 10 * 32);
  EXPECT_EQ(s.maxX, 120 * 32);
  EXPECT_EQ(s.maxRow, 60);
}

// A device that records its lines (and fills nothing).
class LineDevice : public swf::GraphicDevice {
 public:
  using GraphicDevice::GraphicDevice;
  void drawLine(int x1, int y1, int x2, int y2, int width) override {
    lines.push_back({x1, y1, x2, y2, width});
  }
  std::vector<std::array<int, 5>> lines;
};

// With the device's box flag on, the text's stored bounds are outlined
// through the placement (not the text matrix), in sub-pixels.
TEST(TextTest, BoxFlagOutlinesTheBounds) {
  auto p = TextMovie({Style(0x0F, kFontA, 1000, {200, 0, 0, 255}, 0, 0, {{0, 0}})},
                     Matrix::Translate(1000, 1000));
  std::vector<uint32_t> pixels(256 * 128);
  swf::RenderTarget t = swf::PackedTarget(reinterpret_cast<uint8_t*>(pixels.data()), 256, 128, 4);
  LineDevice d(&t);
  d.setMovieDimensions(256 * 20, 128 * 20);
  swf::AffineMatrix place;
  place.tx = 100;
  auto* text = p.as<swf::TextCharacter>(kText);
  text->execute(&d, &place, nullptr);
  EXPECT_TRUE(d.lines.empty());
  d.showBoxes = true;
  text->execute(&d, &place, nullptr);
  // Bounds x 0..4000, y 0..2000 twips, moved by 100: 1.6 sub-pixels a twip.
  const std::vector<std::array<int, 5>> expected = {{160, 0, 6560, 0, 32},
                                                    {6560, 0, 6560, 3200, 32},
                                                    {6560, 3200, 160, 3200, 32},
                                                    {160, 3200, 160, 0, 32}};
  EXPECT_EQ(d.lines, expected);
}

TEST(TextTest, FontWithoutInformationIsUnknownWithNoCodes) {
  auto p = TextMovie({Style(0x0F, kFontA, 1000, {200, 0, 0, 255}, 0, 0, {{0, 0}, {1, 0}})});
  auto* font = p.as<swf::FontCharacter>(kFontA);
  EXPECT_STREQ(font->getFontName(), "Unknown");
  EXPECT_EQ(font->getGlyphCode(0), 0);
  EXPECT_EQ(font->getGlyph(2), nullptr);
  EXPECT_EQ(font->getGlyph(-1), nullptr);
  EXPECT_EQ(p.as<swf::TextCharacter>(kText)->getRecords()->glyphs[1].code, 0);
}

}  // namespace
