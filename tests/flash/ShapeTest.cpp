// Shape decoding and drawing on the unit device (one twip per sub-pixel).
#include <gtest/gtest.h>

#include <vector>

#include "flash/BitmapCharacter.h"
#include "flash/CharacterDictionary.h"
#include "tests/flash/FlashTestSupport.h"
#include "flash/ShapeCharacter.h"
#include "flash/ShapeWalker.h"

namespace {

using flashtest::Canvas;
using flashtest::Channels;
using flashtest::ShapeWriter;
using swf::MakeColor;
using swf::RgbaColor;

const RgbaColor kWhite = MakeColor(255, 255, 255), kRed = MakeColor(255, 0, 0);
const RgbaColor kBlue = MakeColor(0, 0, 255);

// Each test draws into a 64 x 64 32-bit canvas on the unit device, where a pixel spans 32
// sub-pixels: x 832..960 is columns 26..29.
class ShapeTest : public ::testing::Test {
 protected:
  Canvas<swf::Xrgb32Device> c{64, 64, 4};
  void SetUp() override { c.makeUnit(); }
  Channels px(int x, int y) { return flashtest::Read32(c.at(x, y)); }
  // With styles off, no style arrays are read and the fill takes the device foreground, as the
  // glyph test shows; the fixture's dictionary lets bitmap fills find their characters.
  std::unique_ptr<swf::ShapeCharacter> shape(const ShapeWriter& w, bool styles = true) {
    auto s = std::make_unique<swf::ShapeCharacter>(1, 1);
    s->setShapeData(w.w.bytes.data(), w.w.bytes.size());
    s->hasStyles = styles;
    s->dictionary = &dict;
    return s;
  }
  void draw(const ShapeWriter& w, const swf::AffineMatrix* m = nullptr,
            const swf::ColorTransform* cx = nullptr) {
    shape(w)->execute(c.device.get(), m, cx);
  }
  // Copies every pixel, so this canvas can be compared with a second one drawn another way.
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
ShapeWriter Square(RgbaColor color, int x0, int y0, int x1, int y1) {
  ShapeWriter w;
  w.fillCount(1);
  w.solid(color);
  w.lineCount(0);
  w.indexBits(1, 0);
  w.rect(x0, y0, x1, y1, -1, 1);
  w.end();
  return w;
}

// Only the ends of spans are blended, not rows. x 40..104 covers three quarters of pixel 1
// (32..64), which shows 190, all of pixel 2, and a quarter of pixel 3, which shows 63.
TEST_F(ShapeTest, SquareHasSmoothEnds) {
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

// The style change has no move, so the pen starts at 0,0; the four relative lines trace the
// 320-twip square that rect draws from the origin, and both canvases must match pixel for pixel.
TEST_F(ShapeTest, RecordsWithoutMoveStartAtOrigin) {
  ShapeWriter a;
  a.fillCount(1);
  a.solid(kWhite);
  a.lineCount(0);
  a.indexBits(1, 0);
  a.change(false, 0, 0, -1, 1);
  a.lineTo(320, 0);
  a.lineTo(0, 320);
  a.lineTo(-320, 0);
  a.lineTo(0, -320);
  a.end();
  draw(a);
  const auto withoutMove = snapshot();
  EXPECT_EQ(px(5, 5), (Channels{255, 255, 255}));
  Canvas<swf::Xrgb32Device> other(64, 64, 4);
  other.makeUnit();
  ShapeWriter b;
  b.fillCount(1);
  b.solid(kWhite);
  b.lineCount(0);
  b.indexBits(1, 0);
  b.rect(0, 0, 320, 320, -1, 1);
  b.end();
  shape(b)->execute(other.device.get(), nullptr, nullptr);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(withoutMove[y][x], flashtest::Read32(other.at(x, y))) << x << "," << y;
}

// a = -1 with tx 2048 maps x to 2048 - x, so the outline runs the other way round, yet it must
// fill exactly as the square drawn there directly; pixel 61 (1952..1984) lies wholly inside.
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
  // Column 31 starts at 992, past the right side at 960, and row 11 starts at 352, past the bottom
  // at 320.
  EXPECT_EQ(px(31, 5), (Channels{0, 0, 0}));
  EXPECT_EQ(px(27, 11), (Channels{0, 0, 0}));
}

TEST_F(ShapeTest, OneScanHasNoWindingRuleAndMovesAloneFlush) {
  // Square A red over x 0..64, square B blue over 32..96, y 32..64.
  auto build = [](bool extraMove) {
    ShapeWriter w;
    w.fillCount(2);
    w.solid(kRed);
    w.solid(kBlue);
    w.lineCount(0);
    w.indexBits(2, 0);
    w.rect(0, 32, 64, 64, -1, 1);
    if (extraMove) w.change(true, 500, 500);
    w.rect(32, 32, 96, 64, -1, 2);
    w.end();
    return w;
  };
  // Without a move, A's right edge at x 64 clears the fill for pixel 2 (64..96) although B still
  // covers it, as no winding count is kept; with the move between the squares, pixel 2 is blue.
  draw(build(false));
  for (int y : {1, 2}) {
    EXPECT_EQ(px(0, y), (Channels{255, 0, 0}));
    EXPECT_EQ(px(1, y), (Channels{0, 0, 255}));
    EXPECT_EQ(px(2, y), (Channels{0, 0, 0}));  // A's right edge has no right-hand fill
  }
  draw(build(true));
  for (int y : {1, 2}) {
    EXPECT_EQ(px(0, y), (Channels{255, 0, 0}));
    EXPECT_EQ(px(1, y), (Channels{0, 0, 255}));
    EXPECT_EQ(px(2, y), (Channels{0, 0, 255}));
  }
}

// For the long curve the leaves are curve points at t = k/8: at t = 1/8, x = 2(1/8)(7/8)1024 +
// 1024/64 = 240 and y = 16. Shorter curves split less: one 16 wide stays one segment, one 40 wide
// gives its midpoint (30, 10), and negative midpoints round down, -24.75 to -25 and -8.25 to -9.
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
  // getRegion passes back the context pointer, so the spans land here in call order.
  static void Collect(void* d, int row, int x1, int x2) {
    static_cast<Recorded*>(d)->spans.push_back({row, x1, x2});
  }
};

// A shape with one line style and a vertical line through device x = 512.
ShapeWriter VerticalLine(int width, int moveX) {
  ShapeWriter w;
  w.fillCount(0);
  w.lineCount(1);
  w.line(width, kWhite);
  w.indexBits(0, 1);
  w.change(true, moveX, 100, -1, -1, 1);
  w.lineTo(0, 400);
  w.end();
  return w;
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
    // The start is mirrored with the scale, so 320 * 1.6 and -320 * -1.6 both put the line at
    // device x 512, which x1 + x2 = 1024 checks.
    const int moveX = k.a > 0 ? 320 : -320;
    Recorded got;
    shape(VerticalLine(k.width, moveX))->getRegion(c.device.get(), &m, &got, Recorded::Collect);
    ASSERT_FALSE(got.spans.empty()) << k.width;
    // A middle span keeps clear of the rows at the line's ends.
    const auto& s = got.spans[got.spans.size() / 2];
    EXPECT_EQ(s.x2 - s.x1, k.span) << k.width << " " << k.a;
    EXPECT_EQ(s.x1 + s.x2, 1024) << k.width;
  }
}

TEST_F(ShapeTest, HorizontalLinePixels) {
  auto lineAt = [](int y) {
    ShapeWriter w;
    w.fillCount(0);
    w.lineCount(1);
    w.line(20, kWhite);
    w.indexBits(0, 1);
    w.change(true, 0, y, -1, -1, 1);
    w.lineTo(320, 0);
    w.end();
    return w;
  };
  // A 20-wide line at y 40 covers pixels 0..9 fully. Its span runs 16 sub-pixels past x 320, which
  // is half of pixel 10, so that pixel shows 127.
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
  ShapeWriter w;
  w.fillCount(0);
  w.lineCount(1);
  w.line(64, kWhite);
  w.indexBits(0, 1);
  w.change(true, 320, 320, -1, -1, 1);
  w.lineTo(0, 640);      // vertical
  w.lineTo(640, 640);    // 45 degrees
  w.change(true, 20, 20, -1, -1, 1);
  w.lineTo(0, 0);        // zero length: nothing
  w.end();
  draw(w);
  // Pixel (10, 15) sits on the vertical part at x 320; pixel (20, 40) is at x 640, y 1280, halfway
  // along the diagonal from (320, 960) to (960, 1600).
  EXPECT_EQ(px(10, 15), (Channels{255, 255, 255}));
  EXPECT_EQ(px(20, 40), (Channels{255, 255, 255}));  // on the diagonal
  EXPECT_EQ(px(30, 40), (Channels{0, 0, 0}));
  EXPECT_EQ(px(0, 0), (Channels{0, 0, 0}));
  // The zero-length segment and the second move must leave the guards around the canvas untouched.
  EXPECT_TRUE(c.guardsIntact());
}

TEST_F(ShapeTest, GlyphUsesForegroundThroughTransform) {
  ShapeWriter w;
  w.indexBits(1, 0);
  w.rect(0, 0, 320, 320, 1, -1);  // counter-clockwise for fill 0
  w.end();
  auto glyph = shape(w, false);
  c.device->setForegroundColor(MakeColor(200, 0, 0));
  swf::ColorTransform half;
  half.rMul = 0.5f;
  glyph->execute(c.device.get(), nullptr, &half);
  // Red 200 halved by rMul 0.5 gives 100, and the transformed colour stays in defaultFill.
  EXPECT_EQ(px(5, 5), (Channels{100, 0, 0}));
  EXPECT_EQ(glyph->defaultFill.color.red, 100);
}

TEST_F(ShapeTest, StyleCountByte255ReadsSixteenBits) {
  ShapeWriter w;
  // 256 fills do not fit the count byte, so 255 escapes to a 16-bit little-endian count, bytes
  // 0x00 0x01; with 9 index bits, fill 256 is the 256th record, the blue one.
  w.fillCount(256);
  for (int i = 0; i < 256; ++i) w.solid(i == 255 ? kBlue : kRed);
  w.lineCount(0);
  w.indexBits(9, 0);
  w.rect(0, 0, 320, 320, -1, 256);
  w.end();
  ASSERT_EQ(w.w.bytes[0], 255);
  ASSERT_EQ(w.w.bytes[1], 0x00);
  ASSERT_EQ(w.w.bytes[2], 0x01);
  draw(w);
  EXPECT_EQ(px(5, 5), (Channels{0, 0, 255}));
}

TEST_F(ShapeTest, FillIndexPastArraySelectsNothing) {
  ShapeWriter w;
  w.fillCount(1);
  w.solid(kWhite);
  w.lineCount(0);
  w.indexBits(2, 0);
  // Two index bits allow fill 3 while only one fill exists, so the square draws nothing over the
  // black canvas.
  w.rect(0, 0, 320, 320, -1, 3);
  w.end();
  draw(w);
  EXPECT_EQ(px(5, 5), (Channels{0, 0, 0}));
}

TEST_F(ShapeTest, GradientRecordsBeyondEightAreSkipped) {
  ShapeWriter w;
  w.fillCount(2);
  // Ten stops are written; the reader keeps the first eight, all red, and skips the rest, so the
  // white fill after them is still read in place.
  w.gradient(0x10, 65536, 0, 0,
             {{0, kRed}, {10, kRed}, {20, kRed}, {30, kRed}, {40, kRed}, {50, kRed}, {60, kRed},
              {70, kRed}, {80, kBlue}, {90, kBlue}});
  w.solid(kWhite);
  w.lineCount(0);
  w.indexBits(2, 0);
  w.rect(0, 0, 320, 320, -1, 2);
  w.rect(640, 0, 960, 320, -1, 1);
  w.end();
  draw(w);
  EXPECT_EQ(px(5, 5), (Channels{255, 255, 255}));  // the record after the gradient
  EXPECT_EQ(px(25, 5), (Channels{255, 0, 0}));     // only eight red records kept
}

TEST_F(ShapeTest, BitmapFillNamingAShapeDrawsNothing) {
  // Character 5 is a shape and character 6 a one-pixel bitmap whose colour map holds white; only
  // the bitmap fills the square.
  dict.addCharacter(new swf::ShapeCharacter(5, 1));
  auto bm = new swf::BitmapCharacter(6);
  std::unique_ptr<uint8_t[]> px1(new uint8_t[1]{0});
  std::unique_ptr<RgbaColor[]> map(new RgbaColor[1]{kWhite});
  bm->setImage(1, 1, 1, std::move(px1), std::move(map), 1, nullptr);
  dict.addCharacter(bm);
  for (int id : {5, 6}) {
    ShapeWriter w;
    w.fillCount(1);
    w.bitmap(0x40, id, 20 * 65536 * 32, 0, 0);  // one texel over 20 pixels
    w.lineCount(0);
    w.indexBits(1, 0);
    w.rect(0, 0, 320, 320, -1, 1);
    w.end();
    draw(w);
    EXPECT_EQ(px(5, 5), id == 6 ? (Channels{255, 255, 255}) : (Channels{0, 0, 0})) << id;
  }
}

TEST_F(ShapeTest, TruncatedShapeStopsAtItsEndAndStillDraws) {
  ShapeWriter w = Square(kWhite, 0, 0, 320, 320);
  // Dropping the last byte removes the end record; decoding stops at the data's end, and the
  // square drawn so far still fills.
  w.w.bytes.pop_back();  // no end record
  auto s = shape(w);
  s->execute(c.device.get(), nullptr, nullptr);
  EXPECT_EQ(px(5, 5), (Channels{255, 255, 255}));
  // Counts the data cannot hold end the draw before anything is made.
  ShapeWriter huge;
  huge.fillCount(60000);
  huge.solid(kRed);
  draw(huge);
  EXPECT_TRUE(c.guardsIntact());
}

TEST_F(ShapeTest, RegionModeWritesNoPixel) {
  ShapeWriter w;
  w.fillCount(1);
  w.solid(kWhite);
  w.lineCount(1);
  w.line(20, kRed);
  w.indexBits(1, 1);
  w.rect(0, 0, 320, 320, -1, 1, 1);
  w.end();
  auto s = shape(w);
  c.device->setClipBox(swf::MakeBounds(0, 100, 0, 100));
  Recorded got;
  // getRegion sends spans to the callback instead of pixels: the fill gives row 5 the span 0..320,
  // and the 20-wide line gives row 0 the span -16..336. Afterwards the device clips to one past
  // the viewport's right edge, not to the 0..100 box set before.
  s->getRegion(c.device.get(), nullptr, &got, Recorded::Collect);
  EXPECT_EQ(px(5, 5), (Channels{0, 0, 0}));
  bool fillSpan = false, lineSpan = false;
  for (const auto& sp : got.spans) {
    fillSpan |= sp.row == 5 && sp.x1 == 0 && sp.x2 == 320;
    lineSpan |= sp.row == 0 && sp.x1 == -16 && sp.x2 == 336;
  }
  EXPECT_TRUE(fillSpan);
  EXPECT_TRUE(lineSpan);
  EXPECT_TRUE(c.device->isClipping());
  EXPECT_EQ(c.device->getClipRect().xmax, c.device->getViewport().xmax + 1);
  // The next draw clears the callback and fills again.
  s->execute(c.device.get(), nullptr, nullptr);
  EXPECT_EQ(px(5, 5), (Channels{255, 255, 255}));
}

}  // namespace
