// Shape decoding and drawing on the unit device (one twip per sub-pixel).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "flash/movie/BitmapCharacter.h"
#include "flash/movie/CharacterDictionary.h"
#include "flash/movie/ShapeCharacter.h"
#include "flash/raster/ShapeWalker.h"
#include "flash/swf/BitmapDecoders.h"
#include "tests/flash/raster/FlashTestSupport.h"
#include "tests/support/swf/SwfImages.h"
#include "tests/support/swf/SwfShape.h"

namespace {

using flashtest::Canvas;
using flashtest::Channels;
using swf::MakeColor;
using swf::RgbaColor;
using swfw::Bytes;
using swfw::FillStyleSpec;
using swfw::LineStyleSpec;
using swfw::ShapeBuilder;

const RgbaColor kWhite = MakeColor(255, 255, 255), kRed = MakeColor(255, 0, 0);
const RgbaColor kBlue = MakeColor(0, 0, 255);

// Reorders the rasteriser's colour into the writer's red, green, blue, alpha form.
swfw::Rgba Of(RgbaColor c) { return {c.red, c.green, c.blue, c.alpha}; }
FillStyleSpec Solid(RgbaColor c) { return FillStyleSpec::Solid(Of(c)); }
LineStyleSpec Line(int width, RgbaColor c) { return {width, Of(c)}; }

// One style-change record: a move when asked for, and the style indices
// that are not -1.
void Change(ShapeBuilder& b, bool move, int32_t x, int32_t y, int fill0 = -1, int fill1 = -1,
            int line = -1) {
  b.change(fill0, fill1, line);
  if (move) b.moveTo(x, y);
}

// A closed rectangle, clockwise in y-down coordinates, from a move.
void Rect(ShapeBuilder& b, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int fill0, int fill1,
          int line = -1) {
  // Starts at (x0, y0) and walks four relative edges back to the start, so the last edge closes
  // the square exactly.
  Change(b, true, x0, y0, fill0, fill1, line);
  b.lineTo(x1 - x0, 0);
  b.lineTo(0, y1 - y0);
  b.lineTo(x0 - x1, 0);
  b.lineTo(0, y0 - y1);
}

class ShapeTest : public ::testing::Test {
 protected:
  // A 64 x 64 canvas at 4 bytes per pixel; SetUp makes it the unit device before each test.
  Canvas<swf::Xrgb32Device> c{64, 64, 4};
  void SetUp() override { c.makeUnit(); }
  Channels px(int x, int y) { return flashtest::Read32(c.at(x, y)); }
  // Each shape gets id 1 and the fixture's dictionary, so that bitmap fills can look up the
  // characters the test adds.
  std::unique_ptr<swf::ShapeCharacter> shape(const Bytes& w, bool styles = true) {
    auto s = std::make_unique<swf::ShapeCharacter>(1, 1);
    s->setShapeData(w.data(), w.size());
    s->hasStyles = styles;
    s->dictionary = &dict;
    return s;
  }
  void draw(const Bytes& w, const swf::AffineMatrix* m = nullptr,
            const swf::ColorTransform* cx = nullptr) {
    shape(w)->execute(c.device.get(), m, cx);
  }
  // Captures every pixel row by row, so that the result can be compared with a second canvas after
  // that canvas is drawn.
  std::vector<std::vector<Channels>> snapshot() {
    std::vector<std::vector<Channels>> rows;
    for (int y = 0; y < 64; ++y) {
      rows.emplace_back();
      for (int x = 0; x < 64; ++x) rows.back().push_back(px(x, y));
    }
    return rows;
  }
  swf::CharacterDictionary dict;
};

// A one-fill shape: a solid colour and a square, clockwise with fill 1.
ShapeBuilder SquareBuilder(RgbaColor color, int x0, int y0, int x1, int y1) {
  ShapeBuilder w;
  w.addFill(Solid(color));
  Rect(w, x0, y0, x1, y1, -1, 1);
  return w;
}
Bytes Square(RgbaColor color, int x0, int y0, int x1, int y1) {
  // The first argument of withStyles is the alpha flag, so this square's colours are written
  // without alpha.
  return SquareBuilder(color, x0, y0, x1, y1).withStyles(false);
}

TEST_F(ShapeTest, SquareHasSmoothEnds) {
  // With 32 sub-pixels per pixel, 40..104 is x 1.25..3.25 pixels: pixel 1 gets 24/32 coverage
  // (190) and pixel 3 gets 8/32 (63). Vertically no partial coverage shows, so rows 2 and 3 are
  // full and rows 1 and 4 stay black.
  draw(Square(kWhite, 40, 40, 104, 104));
  for (int y : {2, 3}) {
    EXPECT_EQ(px(0, y), (Channels{0, 0, 0}));
    EXPECT_EQ(px(1, y), (Channels{190, 190, 190}));
    EXPECT_EQ(px(2, y), (Channels{255, 255, 255}));
    EXPECT_EQ(px(3, y), (Channels{63, 63, 63}));
    EXPECT_EQ(px(4, y), (Channels{0, 0, 0}));
  }
  EXPECT_EQ(px(2, 1), (Channels{0, 0, 0}));
  EXPECT_EQ(px(2, 4), (Channels{0, 0, 0}));
}

// Edges that come before any move must start at (0, 0), so the drawing has to match a square drawn
// from an explicit move to the origin, pixel for pixel.
TEST_F(ShapeTest, RecordsWithoutMoveStartAtOrigin) {
  ShapeBuilder a;
  a.addFill(Solid(kWhite));
  Change(a, false, 0, 0, -1, 1);
  a.lineTo(320, 0);
  a.lineTo(0, 320);
  a.lineTo(-320, 0);
  a.lineTo(0, -320);
  draw(a.withStyles(false));
  const auto withoutMove = snapshot();
  EXPECT_EQ(px(5, 5), (Channels{255, 255, 255}));
  Canvas<swf::Xrgb32Device> other(64, 64, 4);
  other.makeUnit();
  shape(Square(kWhite, 0, 0, 320, 320))->execute(other.device.get(), nullptr, nullptr);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(withoutMove[y][x], flashtest::Read32(other.at(x, y))) << x << "," << y;
}

TEST_F(ShapeTest, MirroredPlacementFillsTheSameArea) {
  swf::AffineMatrix mirror;
  mirror.a = -1.0f;
  mirror.tx = 2048;
  draw(Square(kWhite, 40, 40, 104, 104), &mirror);  // lands on x 1944..2008
  const auto mirrored = snapshot();
  Canvas<swf::Xrgb32Device> direct(64, 64, 4);
  direct.makeUnit();
  shape(Square(kWhite, 1944, 40, 2008, 104))->execute(direct.device.get(), nullptr, nullptr);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(mirrored[y][x], flashtest::Read32(direct.at(x, y))) << x << "," << y;
  // The mirrored square spans x 1944..2008, which is 60.75..62.75 pixels, so pixel 61 lies wholly
  // inside it.
  EXPECT_EQ(px(61, 2), (Channels{255, 255, 255}));
}

TEST_F(ShapeTest, QuarterTurnExchangesNothing) {
  swf::AffineMatrix turn;
  turn.a = turn.d = 0.0f;
  turn.b = -1.0f;
  turn.c = 1.0f;
  turn.tx = 1024;  // (x, y) -> (1024 - y, x)
  draw(Square(kWhite, 64, 64, 320, 192), &turn);
  // x 832..960, y 64..320: rows 2..10, columns 26..29
  EXPECT_EQ(px(27, 5), (Channels{255, 255, 255}));
  // Column 31 lies past 960 / 32 = 30, and row 11 starts at 352, past 320, so both stay black.
  EXPECT_EQ(px(31, 5), (Channels{0, 0, 0}));
  EXPECT_EQ(px(27, 11), (Channels{0, 0, 0}));
}

TEST_F(ShapeTest, OneScanHasNoWindingRuleAndMovesAloneFlush) {
  // Square A red over x 0..64, square B blue over 32..96, y 32..64.
  auto build = [](bool extraMove) {
    ShapeBuilder w;
    w.addFill(Solid(kRed));
    w.addFill(Solid(kBlue));
    Rect(w, 0, 32, 64, 64, -1, 1);
    if (extraMove) Change(w, true, 500, 500);
    Rect(w, 32, 32, 96, 64, -1, 2);
    return w.withStyles(false);
  };
  draw(build(false));
  // Pixel 0 is covered by A alone, and pixel 1 by both squares, where B's blue shows.
  for (int y : {1, 2}) {
    EXPECT_EQ(px(0, y), (Channels{255, 0, 0}));
    EXPECT_EQ(px(1, y), (Channels{0, 0, 255}));
    EXPECT_EQ(px(2, y), (Channels{0, 0, 0}));  // A's right edge has no right-hand fill
  }
  // The only change is a move record between the two squares, and with it pixel 2 turns blue: A's
  // right edge no longer ends B's fill in the shared scan.
  draw(build(true));
  for (int y : {1, 2}) {
    EXPECT_EQ(px(0, y), (Channels{255, 0, 0}));
    EXPECT_EQ(px(1, y), (Channels{0, 0, 255}));
    EXPECT_EQ(px(2, y), (Channels{0, 0, 255}));
  }
}

// Each case gives the control points and the exact leaf points that subdivideCurve must write; the
// returned count has to equal the number of leaves, and in every case the last leaf is p2.
TEST(SubdivideTest, Table) {
  using swf::DevicePoint;
  struct Case {
    DevicePoint p0, p1, p2;
    std::vector<std::pair<int, int>> leaves;
  } cases[] = {
      {{0, 0}, {1024, 0}, {1024, 1024},
       {{240, 16}, {448, 64}, {624, 144}, {768, 256}, {880, 400}, {960, 576}, {1008, 784}, {1024, 1024}}},
      {{0, 0}, {16, 0}, {16, 16}, {{16, 16}}},
      {{0, 0}, {40, 0}, {40, 40}, {{30, 10}, {40, 40}}},
      {{0, 0}, {-33, 0}, {-33, -33}, {{-25, -9}, {-33, -33}}},
  };
  for (const Case& k : cases) {
    // Eight slots, the most leaves any case expects.
    DevicePoint out[8];
    const int n = swf::subdivideCurve(3, k.p0, k.p1, k.p2, out);
    ASSERT_EQ(n, static_cast<int>(k.leaves.size()));
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(out[i].x, k.leaves[i].first) << i;
      EXPECT_EQ(out[i].y, k.leaves[i].second) << i;
    }
  }
}

struct Recorded {
  struct Span {
    int row, x1, x2;
  };
  std::vector<Span> spans;
  // The callback used by getRegion: the first argument is the Recorded object that was passed in,
  // and each call appends one span.
  static void Collect(void* d, int row, int x1, int x2) {
    static_cast<Recorded*>(d)->spans.push_back({row, x1, x2});
  }
};

// A shape with one line style and a vertical line through device x = 512.
Bytes VerticalLine(int width, int moveX) {
  ShapeBuilder w;
  w.addLine(Line(width, kWhite));
  Change(w, true, moveX, 100, -1, -1, 1);
  w.lineTo(0, 400);
  return w.withStyles(false);
}

TEST_F(ShapeTest, LineWidthFromScale) {
  struct Case {
    int width;
    float a;
    int span;  // quad width across: 2 * trunc(w / 2)
  } cases[] = {{0, 1.6f, 32}, {20, 1.6f, 32}, {30, 1.6f, 32}, {31, 1.6f, 48}, {100, 1.6f, 160}, {100, -1.6f, 160}};
  for (const Case& k : cases) {
    swf::AffineMatrix m;
    m.a = k.a;
    m.d = 1.6f;
    // The move's sign follows the x scale, so that 320 * 1.6 and -320 * -1.6 both put the line at
    // device x 512, the centre the spans are checked against.
    const int moveX = k.a > 0 ? 320 : -320;
    Recorded got;
    shape(VerticalLine(k.width, moveX))->getRegion(c.device.get(), &m, &got, Recorded::Collect);
    ASSERT_FALSE(got.spans.empty()) << k.width;
    // The middle span is measured, away from the end rows of the line.
    const auto& s = got.spans[got.spans.size() / 2];
    // Width 0 still gives 32, one pixel, and a negative a gives the same width as a positive one.
    EXPECT_EQ(s.x2 - s.x1, k.span) << k.width << " " << k.a;
    EXPECT_EQ(s.x1 + s.x2, 1024) << k.width;
  }
}

TEST_F(ShapeTest, HorizontalLinePixels) {
  auto lineAt = [](int y) {
    ShapeBuilder w;
    w.addLine(Line(20, kWhite));
    Change(w, true, 0, y, -1, -1, 1);
    w.lineTo(320, 0);
    return w.withStyles(false);
  };
  // A width-20 line at y 40 lies within row 1 (32..64). Its stroke runs 16 sub-pixels past the end
  // at 320, which is half of pixel 10, so that pixel reads 127.
  draw(lineAt(40));
  for (int x = 0; x < 10; ++x) EXPECT_EQ(px(x, 1), (Channels{255, 255, 255})) << x;
  EXPECT_EQ(px(10, 1), (Channels{127, 127, 127}));
  EXPECT_EQ(px(11, 1), (Channels{0, 0, 0}));
  EXPECT_EQ(px(3, 0), (Channels{0, 0, 0}));
  EXPECT_EQ(px(3, 2), (Channels{0, 0, 0}));
  draw(lineAt(48 + 320));  // quad y 352..384: rows 11 and 12
  EXPECT_EQ(px(3, 11), (Channels{255, 255, 255}));
  EXPECT_EQ(px(3, 12), (Channels{255, 255, 255}));
  EXPECT_EQ(px(3, 13), (Channels{0, 0, 0}));
}

TEST_F(ShapeTest, VerticalAndDiagonalLinesFill) {
  ShapeBuilder w;
  w.addLine(Line(64, kWhite));
  Change(w, true, 320, 320, -1, -1, 1);
  w.lineTo(0, 640);      // vertical
  w.lineTo(640, 640);    // 45 degrees
  Change(w, true, 20, 20, -1, -1, 1);
  w.lineTo(0, 0);        // zero length: nothing
  draw(w.withStyles(false));
  EXPECT_EQ(px(10, 15), (Channels{255, 255, 255}));
  EXPECT_EQ(px(20, 40), (Channels{255, 255, 255}));  // on the diagonal
  EXPECT_EQ(px(30, 40), (Channels{0, 0, 0}));
  EXPECT_EQ(px(0, 0), (Channels{0, 0, 0}));
  // The canvas guards must be unchanged after a stroke of this width near the edges.
  EXPECT_TRUE(c.guardsIntact());
}

TEST_F(ShapeTest, GlyphUsesForegroundThroughTransform) {
  ShapeBuilder w;
  Rect(w, 0, 0, 320, 320, 1, -1);  // counter-clockwise for fill 0
  auto glyph = shape(w.outline(), false);
  // The glyph has no style arrays, so it fills with the device's foreground colour; the transform
  // halves red: 200 * 0.5 = 100.
  c.device->setForegroundColor(MakeColor(200, 0, 0));
  swf::ColorTransform half;
  half.rMul = 0.5f;
  glyph->execute(c.device.get(), nullptr, &half);
  EXPECT_EQ(px(5, 5), (Channels{100, 0, 0}));
  // The transformed colour is also left in the shape's defaultFill.
  EXPECT_EQ(glyph->defaultFill.color.red, 100);
}

TEST_F(ShapeTest, StyleCountByte255ReadsSixteenBits) {
  ShapeBuilder b;
  for (int i = 0; i < 256; ++i) b.addFill(Solid(i == 255 ? kBlue : kRed));
  Rect(b, 0, 0, 320, 320, -1, 256);
  const Bytes w = b.withStyles(false);
  // A count byte of 255 is followed by a 16-bit little-endian count: the bytes 0x00 0x01 give 256.
  ASSERT_EQ(w[0], 255);
  ASSERT_EQ(w[1], 0x00);
  ASSERT_EQ(w[2], 0x01);
  // Each solid fill without alpha takes four bytes, so 3 + 256 * 4 is the line count byte, and the
  // byte after it holds the index bit widths.
  ASSERT_EQ(w[3 + 256 * 4 + 1], 0x90);  // 9 fill index bits, 0 line bits
  draw(w);
  // Fill index 256 selects the last fill, the blue one written when i is 255.
  EXPECT_EQ(px(5, 5), (Channels{0, 0, 255}));
}

TEST_F(ShapeTest, FillIndexPastArraySelectsNothing) {
  ShapeBuilder w;
  w.addFill(Solid(kWhite));
  // Two index bits can name fill 3 while only one fill exists, so the square must draw nothing.
  w.setIndexBits(2, 0);
  Rect(w, 0, 0, 320, 320, -1, 3);
  draw(w.withStyles(false));
  EXPECT_EQ(px(5, 5), (Channels{0, 0, 0}));
}

TEST_F(ShapeTest, GradientRecordsBeyondEightAreSkipped) {
  ShapeBuilder w;
  std::vector<swfw::GradientStop> stops;
  // Ten stops with ratios 0 to 90; the first eight are red and the last two are blue.
  for (int ratio = 0; ratio <= 90; ratio += 10) stops.push_back({ratio, Of(ratio < 80 ? kRed : kBlue)});
  w.addFill(FillStyleSpec::Gradient(0x10, swfw::Matrix::Scale(65536, 65536), stops));
  w.addFill(Solid(kWhite));
  Rect(w, 0, 0, 320, 320, -1, 2);
  // The gradient square at x 640..960 covers pixels 20 to 30, so pixel 25 shows the gradient.
  Rect(w, 640, 0, 960, 320, -1, 1);
  draw(w.withStyles(false));
  EXPECT_EQ(px(5, 5), (Channels{255, 255, 255}));  // the record after the gradient
  EXPECT_EQ(px(25, 5), (Channels{255, 0, 0}));     // only eight red records kept
}

TEST_F(ShapeTest, BitmapFillNamingAShapeDrawsNothing) {
  // Id 5 is a shape and id 6 a one-texel white bitmap; the same bitmap fill must paint only when
  // it names id 6.
  dict.addCharacter(new swf::ShapeCharacter(5, 1));
  auto bm = new swf::BitmapCharacter(6);
  std::unique_ptr<uint8_t[]> px1(new uint8_t[1]{0});
  std::unique_ptr<RgbaColor[]> map(new RgbaColor[1]{kWhite});
  bm->setImage(1, 1, 1, std::move(px1), std::move(map), 1, nullptr);
  dict.addCharacter(bm);
  for (int id : {5, 6}) {
    ShapeBuilder w;
    const int32_t scale = 20 * 65536 * 32;  // one texel over 20 pixels
    w.addFill(FillStyleSpec::Bitmap(0x40, id, swfw::Matrix::Scale(scale, scale)));
    Rect(w, 0, 0, 320, 320, -1, 1);
    draw(w.withStyles(false));
    EXPECT_EQ(px(5, 5), id == 6 ? (Channels{255, 255, 255}) : (Channels{0, 0, 0})) << id;
  }
}

// Bitmaps without rows or columns load, with their colours; a fill of one
// has no texel to sample and reads nothing outside its planes. A single
// texel shows what the same fill draws from a bitmap that has one.
TEST_F(ShapeTest, EmptyBitmapFillsDrawNothing) {
  struct Case {
    int w, h;
    swfw::Bytes inflated;  // the one white colour, then the rows
    bool paints;
  };
  const Case cases[] = {
      {0, 4, {255, 255, 255}, false},
      {5, 0, {255, 255, 255}, false},
      {0, 0, {255, 255, 255}, false},
      {1, 1, {255, 255, 255, 0, 0, 0, 0}, true},  // the same fill, one texel
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.w << " x " << k.h);
    const swfw::Bytes stream = swfw::ZlibCompress(k.inflated);
    auto bm = new swf::BitmapCharacter(7);
    // Zero width or height still decodes with status 0 and keeps its single colour; drawing such a
    // bitmap must stay inside its planes.
    ASSERT_EQ(swf::decodeLossless(bm, stream.data(), stream.size(), k.w, k.h, 3, 0, false), 0);
    ASSERT_EQ(bm->colorCount, 1);
    dict.addCharacter(bm);  // the newest of id 7
    ShapeBuilder w;
    const int32_t scale = 65536 * 32;  // texels of about a pixel: many sampled
    w.addFill(FillStyleSpec::Bitmap(0x40, 7, swfw::Matrix::Scale(scale, scale)));
    Rect(w, 0, 0, 320, 320, -1, 1);
    // Each case zeroes the canvas first, so the painted count reflects only that case's draw.
    for (int y = 0; y < 64; ++y) std::memset(c.at(0, y), 0, 64 * 4);
    draw(w.withStyles(false));
    int painted = 0;
    for (const auto& row : snapshot())
      for (const Channels& p : row) painted += p == Channels{0, 0, 0} ? 0 : 1;
    EXPECT_EQ(painted > 0, k.paints) << painted;
    EXPECT_TRUE(c.guardsIntact());
  }
}

TEST_F(ShapeTest, TruncatedShapeStopsAtItsEndAndStillDraws) {
  // The second argument false leaves off the end record; drawing must stop at the end of the data
  // and still fill the square.
  auto s = shape(SquareBuilder(kWhite, 0, 0, 320, 320).withStyles(false, /*terminate*/ false));
  s->execute(c.device.get(), nullptr, nullptr);
  EXPECT_EQ(px(5, 5), (Channels{255, 255, 255}));
  // Counts the data cannot hold end the draw before anything is made.
  swfw::SwfBytes huge;
  huge.u8(255);
  // A count of 60000 after the 255 escape byte claims far more styles than the few following bytes
  // can hold.
  huge.u16(60000);
  huge.u8(0x00);  // one solid style
  huge.color(Of(kRed), false);
  draw(huge.data());
  EXPECT_TRUE(c.guardsIntact());
}

TEST_F(ShapeTest, RegionModeWritesNoPixel) {
  ShapeBuilder w;
  w.addFill(Solid(kWhite));
  w.addLine(Line(20, kRed));
  Rect(w, 0, 0, 320, 320, -1, 1, 1);
  auto s = shape(w.withStyles(false));
  c.device->setClipBox(swf::MakeBounds(0, 100, 0, 100));
  Recorded got;
  // In region mode the spans go to the callback in sub-pixels instead of being painted.
  s->getRegion(c.device.get(), nullptr, &got, Recorded::Collect);
  EXPECT_EQ(px(5, 5), (Channels{0, 0, 0}));
  bool fillSpan = false, lineSpan = false;
  for (const auto& sp : got.spans) {
    fillSpan |= sp.row == 5 && sp.x1 == 0 && sp.x2 == 320;
    // The width-20 stroke reaches 16 sub-pixels past the square on each side, -16..336, along row
    // 0.
    lineSpan |= sp.row == 0 && sp.x1 == -16 && sp.x2 == 336;
  }
  EXPECT_TRUE(fillSpan);
  EXPECT_TRUE(lineSpan);
  EXPECT_TRUE(c.device->isClipping());
  // After getRegion the device is still clipping, with its clip rectangle reaching one past the
  // viewport's xmax.
  EXPECT_EQ(c.device->getClipRect().xmax, c.device->getViewport().xmax + 1);
  // The next draw clears the callback and fills again.
  s->execute(c.device.get(), nullptr, nullptr);
  EXPECT_EQ(px(5, 5), (Channels{255, 255, 255}));
}

}  // namespace
