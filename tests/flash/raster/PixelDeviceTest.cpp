// The three pixel formats: packing, the blend, every span filler and the
// line drawer, against hand-computed pixels.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "flash/movie/BitmapCharacter.h"
#include "flash/raster/FillPreparation.h"
#include "tests/flash/raster/FlashTestSupport.h"

namespace {

using flashtest::Canvas;
using flashtest::Channels;
using swf::FillStyle;
using swf::MakeColor;
using swf::RgbaColor;

// Expected packings: 565 keeps the top 5, 6 and 5 bits, so (8, 4, 8) gives (1 << 11) | (1 << 5) |
// 1 = 0x0821, and the 32-bit device packs 0xRRGGBB. The last case is black with alpha 0 and packs
// to 0.
TEST(PixelOfTest, Table) {
  struct Case {
    RgbaColor c;
    int p565, p32;
  } cases[] = {{MakeColor(255, 255, 255), 0xFFFF, 0xFFFFFF},
               {MakeColor(8, 4, 8), 0x0821, 0x080408},
               {MakeColor(255, 0, 0), 0xF800, 0xFF0000},
               {MakeColor(0, 0, 0, 0), 0, 0}};
  Canvas<swf::Rgb565Device> c16(2, 2, 2);
  Canvas<swf::Bgr24Device> c24(2, 2, 3);
  Canvas<swf::Xrgb32Device> c32(2, 2, 4);
  for (const Case& k : cases) {
    EXPECT_EQ(c16.device->pixelOf(k.c), k.p565);
    // The 24-bit device is expected to return 0 for every colour.
    EXPECT_EQ(c24.device->pixelOf(k.c), 0);
    EXPECT_EQ(c32.device->pixelOf(k.c), k.p32);
  }
}

// Blends one solid span of colour src at weight alpha over dst.
template <class Device>
std::vector<uint8_t> BlendOne(int bpp, RgbaColor dst, RgbaColor src, int alpha) {
  // The canvas gets no makeUnit call. Only the one pixel at (1, 1) is read back.
  Canvas<Device> c(4, 4, bpp);
  c.device->setBackgroundColor(dst);
  // An explicit clear is needed: BackgroundTest shows that the clear run inside setBackgroundColor
  // writes nothing, so without this line dst would stay black.
  c.device->clearToBackground();
  FillStyle f;
  f.color = src;
  // The alpha is forced after copying src, and the pixel is packed from the final colour, as any
  // filler reading f.color.pixel would need.
  f.color.alpha = static_cast<uint8_t>(alpha);
  f.color.pixel = c.device->pixelOf(f.color);
  // Sub-pixels 32 to 64 on row 1 cover exactly column 1, the pixel returned.
  c.device->spanSolid(&f, 1, 32, 64);
  return std::vector<uint8_t>(c.at(1, 1), c.at(1, 1) + bpp);
}

// Worked case: white over black at 128 gives 255 * 128 >> 8 = 127 in 8-bit channels. In 565 it
// gives 31 * 128 >> 8 = 15 and 63 * 128 >> 8 = 31, so (15 << 11) | (31 << 5) | 15 = 0x7BEF. At 255
// the source is stored; at 0 the destination stays.
TEST(BlendTest, Table) {
  const RgbaColor white = MakeColor(255, 255, 255), black = MakeColor(0, 0, 0);
  const RgbaColor red = MakeColor(255, 0, 0), blue = MakeColor(0, 0, 255);
  struct Case {
    RgbaColor dst, src;
    int alpha;
    int w565;
    uint32_t w32;
    std::vector<uint8_t> bgr24;
  } cases[] = {
      {black, white, 128, 0x7BEF, 0x7F7F7F, {127, 127, 127}},
      {blue, red, 191, 0xB807, 0xBE0040, {64, 0, 190}},
      {white, black, 1, 0xF7DE, 0xFEFEFE, {254, 254, 254}},
      {black, white, 255, 0xFFFF, 0xFFFFFF, {255, 255, 255}},  // stored, not blended
      {white, black, 0, 0xFFFF, 0xFFFFFF, {255, 255, 255}},
  };
  for (const Case& k : cases) {
    const auto p16 = BlendOne<swf::Rgb565Device>(2, k.dst, k.src, k.alpha);
    // The 565 pixel is read as a little-endian 16-bit word from its two bytes.
    EXPECT_EQ(p16[0] | (p16[1] << 8), k.w565) << k.alpha;
    const auto p32 = BlendOne<swf::Xrgb32Device>(4, k.dst, k.src, k.alpha);
    // None of the expected 32-bit words sets the top byte.
    EXPECT_EQ(static_cast<uint32_t>(p32[0] | (p32[1] << 8) | (p32[2] << 16) | (p32[3] << 24)),
              k.w32)
        << k.alpha;
    // The 24-bit bytes run blue, green, red, so blue-under-red at 191 reads {64, 0, 190}.
    EXPECT_EQ(BlendOne<swf::Bgr24Device>(3, k.dst, k.src, k.alpha), k.bgr24) << k.alpha;
  }
}

template <class F>
class FormatTest : public ::testing::Test {
 protected:
  using Device = typename F::Device;
  // Canvas zeroes the writable rows, so untouched pixels read as black, which is White(0).
  Canvas<Device> c{64, 64, F::kBytes};
  void SetUp() override { c.makeUnit(); }

  // kStored is one past the largest blend weight, 255, so it can mark a copied pixel. For blended
  // pixels White(w) scales each channel maximum by w >> 8: in 565, w = 128 gives (15, 31, 15).
  static constexpr int kStored = 256;
  // White over black at weight w (kStored: copied).
  static Channels White(int w) {
    if (w == kStored) return {F::kMaxR, F::kMaxG, F::kMaxB};
    return {(F::kMaxR * w) >> 8, (F::kMaxG * w) >> 8, (F::kMaxB * w) >> 8};
  }
  Channels px(int x, int y) { return F::read(c.at(x, y)); }
  FillStyle solid(RgbaColor color) {
    FillStyle f;
    f.color = color;
    // The pixel is packed by the device under test, so the same style works for all three formats.
    f.color.pixel = c.device->pixelOf(color);
    return f;
  }
  // A band from x0 to x1 (sub-pixels), rows y0..y1 by the scan's rules.
  void band(const FillStyle* f, int x0, int x1, int y0, int y1, bool smooth) {
    // The left edge runs upward with the style in the second slot, and the right edge runs
    // downward with none. This is the same pairing as verticalBand in the scan tests.
    c.device->addEdge(x0, y1, x0, y0, nullptr, f, smooth);
    c.device->addEdge(x1, y0, x1, y1, nullptr, nullptr, smooth);
    // rasterize runs at once, so each band call is drawn before the test reads pixels.
    c.device->rasterize();
  }
};

using Formats = ::testing::Types<flashtest::Format565, flashtest::Format24, flashtest::Format32>;
TYPED_TEST_SUITE(FormatTest, Formats);

// Spans are in sub-pixels, 32 per column. For 40..100 at full alpha, column 1 (24 sub-pixels)
// expects 191 and column 3 (sub-pixels 96..100) expects 32. A span with both ends inside column 1
// (36..60) expects 192 instead. The 1900..2100 case checks that coverage stops at the right limit,
// column 63.
TYPED_TEST(FormatTest, SmoothSpanEndCoverage) {
  constexpr int S = TestFixture::kStored;
  struct Case {
    int x1, x2, alpha;
    std::vector<std::pair<int, int>> weights;  // column, weight
  } cases[] = {
      {40, 100, 255, {{0, 0}, {1, 191}, {2, S}, {3, 32}, {4, 0}}},
      {36, 60, 255, {{1, 192}, {2, 0}}},
      {40, 100, 128, {{1, 95}, {2, 128}, {3, 16}}},
      {1, 95, 255, {{0, 247}, {1, S}, {2, 248}}},
      {31, 33, 255, {{0, 7}, {1, 8}}},
      {1900, 2100, 255, {{58, 0}, {59, 159}, {60, S}, {62, S}, {63, S}}},
  };
  int row = 0;
  for (const auto& k : cases) {
    // Each case draws on a fresh row, so earlier spans never affect later reads.
    ++row;
    FillStyle f = this->solid(MakeColor(255, 255, 255, k.alpha));
    this->c.device->spanSmooth(&f, row, k.x1, k.x2);
    for (const auto& w : k.weights)
      EXPECT_EQ(this->px(w.first, row), TestFixture::White(w.second))
          << "span " << k.x1 << ".." << k.x2 << " column " << w.first;
  }
}

TYPED_TEST(FormatTest, SolidSpanFillsWholePixelsOnly) {
  FillStyle f = this->solid(MakeColor(255, 255, 255));
  // The expectations match columns 40 / 32 to 100 / 32, rounded down with the end excluded:
  // columns 1 and 2, with no partial end pixels.
  this->c.device->spanSolid(&f, 5, 40, 100);
  EXPECT_EQ(this->px(1, 5), TestFixture::White(TestFixture::kStored));
  EXPECT_EQ(this->px(2, 5), TestFixture::White(TestFixture::kStored));
  EXPECT_EQ(this->px(3, 5), TestFixture::White(0));
  EXPECT_EQ(this->px(0, 5), TestFixture::White(0));
  this->c.device->spanSolid(&f, 63, 0, 200);  // the bottom row is inside the clip
  EXPECT_EQ(this->px(1, 63), TestFixture::White(TestFixture::kStored));
  // Row 64 is the sentinel row below the canvas, so guardsIntact shows that nothing was written
  // there.
  this->c.device->spanSolid(&f, 64, 0, 200);  // below it nothing is written
  EXPECT_TRUE(this->c.guardsIntact());
}

TYPED_TEST(FormatTest, ClearCoversClipRectOnly) {
  Canvas<typename TypeParam::Device> fresh(16, 16, TypeParam::kBytes);
  // No background colour has been set yet, so this clear must not report an update.
  fresh.device->clearToBackground();  // no background yet: nothing
  EXPECT_EQ(fresh.target.updated, 0);
  // A 512-twip square movie on 16 pixels is the unit fit, 32 sub-pixels per pixel.
  fresh.device->setMovieDimensions(512, 512);
  fresh.device->setBackgroundColor(MakeColor(255, 255, 255));
  // The box is grown by two pixels on each side: 100 / 32 = 3, less 2, gives 1, and 300 / 32 = 9,
  // plus 2, gives 11. The clear treats 11 as exclusive, so the width is 10.
  fresh.device->setClipBox(swf::MakeBounds(100, 300, 100, 300));  // clip (1, 11, 1, 11)
  fresh.device->clearToBackground();
  EXPECT_EQ(fresh.target.updated, 1);
  EXPECT_EQ(fresh.target.updateX, 1);
  EXPECT_EQ(fresh.target.updateY, 1);
  EXPECT_EQ(fresh.target.updateWidth, 10);
  EXPECT_EQ(fresh.target.updateHeight, 10);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool inside = x >= 1 && x < 11 && y >= 1 && y < 11;
      EXPECT_EQ(TypeParam::read(fresh.at(x, y)), TestFixture::White(inside ? TestFixture::kStored : 0))
          << x << "," << y;
    }
  EXPECT_TRUE(fresh.guardsIntact());
  // The whole frame: every column and row, the last ones included.
  fresh.device->setClipBox(swf::MakeBounds(0, 512, 0, 512));
  fresh.device->clearToBackground();
  EXPECT_EQ(fresh.target.updateWidth, 16);
  EXPECT_EQ(fresh.target.updateHeight, 16);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(TypeParam::read(fresh.at(15, i)), TestFixture::White(TestFixture::kStored)) << i;
    EXPECT_EQ(TypeParam::read(fresh.at(i, 15)), TestFixture::White(TestFixture::kStored)) << i;
  }
  EXPECT_TRUE(fresh.guardsIntact());
}

TYPED_TEST(FormatTest, LinePlotsBresenham) {
  this->c.device->setForegroundColor(MakeColor(255, 255, 255));
  // The end point lies inside pixel (4, 2) after the shift by 5. A 4-by-2 Bresenham step lights
  // the five pixels listed.
  this->c.device->drawLine(0, 0, 4 * 32 + 7, 2 * 32 + 31, 32);
  const std::vector<std::pair<int, int>> on = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      bool lit = false;
      for (auto p : on) lit |= p.first == x && p.second == y;
      EXPECT_EQ(this->px(x, y), TestFixture::White(lit ? TestFixture::kStored : 0)) << x << "," << y;
    }
  this->c.device->drawLine(320, 320, 330, 330, 32);  // one pixel after the shift: nothing
  EXPECT_EQ(this->px(10, 10), TestFixture::White(0));
  // Crossing the bottom of a clip (1..11 inclusive): cut at row 11.
  this->c.device->setClipBox(swf::MakeBounds(100, 300, 100, 300));
  // With the clip rect 1..11, column 20 is outside the clip. Column 5 is drawn down to row 11
  // inclusive, unlike the clear, which stops before 11.
  this->c.device->drawLine(20 * 32, 5 * 32, 20 * 32, 40 * 32, 32);
  this->c.device->drawLine(5 * 32, 5 * 32, 5 * 32, 40 * 32, 32);
  EXPECT_EQ(this->px(20, 6), TestFixture::White(0));  // outside the clip columns
  EXPECT_EQ(this->px(5, 11), TestFixture::White(TestFixture::kStored));
  EXPECT_EQ(this->px(5, 12), TestFixture::White(0));
  // Half-transparent foreground blends.
  this->c.device->setForegroundColor(MakeColor(255, 255, 255, 128));
  // The horizontal line passes column 3 on row 8, which expects the 128 blend of white over black.
  this->c.device->drawLine(2 * 32, 8 * 32, 4 * 32, 8 * 32, 32);
  EXPECT_EQ(this->px(3, 8), TestFixture::White(128));
}

// A black-to-white ramp, entry i = (i, i, i).
FillStyle Gradient(int type, int32_t scaleFixed, int32_t tx, int32_t ty, int alpha = 255) {
  FillStyle f;
  f.type = type;
  // scaleFixed is 16.16 fixed point, so 2048 becomes a float scale of 1/32.
  f.styleMatrix.a = f.styleMatrix.d = static_cast<float>(scaleFixed / 65536.0);
  f.styleMatrix.tx = tx;
  f.styleMatrix.ty = ty;
  f.gradient.count = 2;
  f.gradient.ratios[0] = 0;
  f.gradient.ratios[1] = 255;
  f.gradient.colors[0] = MakeColor(0, 0, 0, alpha);
  f.gradient.colors[1] = MakeColor(255, 255, 255, alpha);
  return f;
}

TYPED_TEST(FormatTest, LinearGradientSamplesPixelCorners) {
  // The expectations read pixel p as ramp entry 8p, saturating at 255 from pixel 32 onward.
  FillStyle f = Gradient(swf::kFillLinear, 2048, 512, 0);
  const swf::AffineMatrix identity;
  swf::prepareFills(this->c.device.get(), identity, nullptr, &f, 1);
  ASSERT_NE(f.gradient.ramp, nullptr);
  // The band ends at 41 * 32, exclusive, so column 41 stays black.
  this->band(&f, 0, 41 * 32, 32, 64, true);
  for (int p : {0, 1, 16, 31, 32, 40}) {
    const int v = p < 32 ? 8 * p : 255;
    EXPECT_EQ(this->px(p, 1), TypeParam::fromRgb(v, v, v)) << p;
  }
  EXPECT_EQ(this->px(41, 1), TestFixture::White(0));
  // One-pixel span over an opaque ramp: pixel 1 blended at 192 over black
  // with entry 8; pixel 2 untouched.
  this->c.device->spanLinear(&f.gradient, 10, 36, 60);
  const Channels e8 = TypeParam::fromRgb(8, 8, 8);
  // Entry 8 is converted to the format's own precision first, then weighted by 192.
  EXPECT_EQ(this->px(1, 10), (Channels{(e8.r * 192) >> 8, (e8.g * 192) >> 8, (e8.b * 192) >> 8}));
  EXPECT_EQ(this->px(2, 10), TestFixture::White(0));
  // Each prepareFills in these tests is paired with releaseFills on the same style. prepareFills
  // built the ramp asserted above.
  swf::releaseFills(this->c.device.get(), &f, 1);
}

TYPED_TEST(FormatTest, LinearRampPositionsClamp) {
  swf::GradientFill g;
  swf::GradientRamp ramp;
  for (int i = 0; i < 256; ++i) {
    ramp.entries[i] = MakeColor(i, i, i);
    // Each entry is given its packed pixel from the device, as solid styles are.
    ramp.entries[i].pixel = this->c.device->pixelOf(ramp.entries[i]);
  }
  g.ramp = &ramp;
  // With a and b both 0 the ramp position is constant and equals tx in 16.16. A tx of -5 must read
  // entry 0, and 300 must read entry 255.
  g.rampMatrix.a = 0.0f;
  g.rampMatrix.b = 0.0f;
  g.rampMatrix.tx = -5 * 65536;
  this->c.device->spanLinear(&g, 3, 0, 64);
  EXPECT_EQ(this->px(0, 3), TypeParam::fromRgb(0, 0, 0));
  g.rampMatrix.tx = 300 * 65536;
  this->c.device->spanLinear(&g, 4, 0, 64);
  EXPECT_EQ(this->px(1, 4), TypeParam::fromRgb(255, 255, 255));
  // A ramp squeezed to a sliver: huge steps stay on the end entries.
  g.rampMatrix.a = 1e12f;
  g.rampMatrix.tx = 0;
  this->c.device->spanLinear(&g, 5, 0, 62 * 32);
  EXPECT_EQ(this->px(0, 5), TypeParam::fromRgb(0, 0, 0));
  EXPECT_EQ(this->px(61, 5), TypeParam::fromRgb(255, 255, 255));
}

TYPED_TEST(FormatTest, RadialGradientIndices) {
  // A scale of 1024 / 65536 = 1/64, with the centre at twip 1024, which is pixel (32, 32) on the
  // unit fit.
  FillStyle f = Gradient(swf::kFillRadial, 1024, 1024, 1024);
  const swf::AffineMatrix identity;
  swf::prepareFills(this->c.device.get(), identity, nullptr, &f, 1);
  this->band(&f, 0, 62 * 32, 0, 61 * 32, true);
  struct Case {
    int x, y, index;
  } cases[] = {{32, 32, 0}, {33, 33, 45}, {35, 36, 160}, {40, 32, 255}, {0, 0, 255}, {31, 32, 32}};
  for (const Case& k : cases)
    EXPECT_EQ(this->px(k.x, k.y), TypeParam::fromRgb(k.index, k.index, k.index)) << k.x << "," << k.y;
  swf::releaseFills(this->c.device.get(), &f, 1);
}

TYPED_TEST(FormatTest, GradientWithAlphaBlendsWholePixels) {
  FillStyle f = Gradient(swf::kFillLinear, 2048, 512, 0, 128);
  const swf::AffineMatrix identity;
  swf::prepareFills(this->c.device.get(), identity, nullptr, &f, 1);
  ASSERT_TRUE(f.gradient.hasAlpha);
  // The span starts inside column 1 at 40 and ends half-way into column 20.
  this->c.device->spanLinear(&f.gradient, 2, 40, 20 * 32 + 16);
  EXPECT_EQ(this->px(0, 2), TestFixture::White(0));
  const Channels e8 = TypeParam::fromRgb(8, 8, 8);  // full alpha-128 blend, no coverage
  EXPECT_EQ(this->px(1, 2), (Channels{(e8.r * 128) >> 8, (e8.g * 128) >> 8, (e8.b * 128) >> 8}));
  EXPECT_EQ(this->px(20, 2), TestFixture::White(0));  // the partial end is not drawn
  swf::releaseFills(this->c.device.get(), &f, 1);
}

// A 4x4 bitmap, texel (x, y) has index x + 4y and a colour of its own.
std::unique_ptr<swf::BitmapCharacter> Bitmap(int colorCount, bool withAlpha, int alphaValue,
                                             int index = -1) {
  // Texel i holds index i, or the single given index. Colour map entry i takes its colour from i &
  // 15, so Texel() matches the 16 indices.
  auto bm = std::make_unique<swf::BitmapCharacter>(9);
  std::unique_ptr<uint8_t[]> px(new uint8_t[16]);
  std::unique_ptr<RgbaColor[]> map(new RgbaColor[256]);
  for (int i = 0; i < 16; ++i) px[i] = static_cast<uint8_t>(index >= 0 ? index : i);
  for (int i = 0; i < 256; ++i) map[i] = MakeColor(16 * (i & 15), 255 - 16 * (i & 15), 255);
  std::unique_ptr<uint8_t[]> alpha;
  if (withAlpha) {
    alpha.reset(new uint8_t[16]);
    for (int i = 0; i < 16; ++i) alpha[i] = static_cast<uint8_t>(alphaValue);
  }
  // colorCount sets how many map entries are valid. The alpha plane is left empty unless withAlpha
  // is set.
  bm->setImage(4, 4, 4, std::move(px), std::move(map), colorCount, std::move(alpha));
  return bm;
}

RgbaColor Texel(int x, int y) {
  const int i = x + 4 * y;
  // Blue is 255 in every texel, which the expectations below rely on.
  return MakeColor(16 * i, 255 - 16 * i, 255);
}

TYPED_TEST(FormatTest, BitmapPlacementSnapsToWholeTexels) {
  auto bm = Bitmap(16, false, 0);
  struct Case {
    int scale, tx;
    std::vector<std::pair<int, int>> columns;  // pixel column, texel x (-1: untouched)
  } cases[] = {
      {32, 64, {{0, -1}, {1, -1}, {2, 0}, {5, 3}, {6, -1}}},
      {32, 80, {{1, -1}, {2, 0}, {5, 3}, {6, -1}}},   // 2.5 pixels draws as 2
      {32, -80, {{0, 2}, {1, 3}, {2, -1}}},           // -2.5 pixels draws as -2
      {128, 96, {{0, 0}, {3, 0}, {4, 1}, {15, 3}, {16, -1}}},  // x4 at 3 pixels starts at 0
  };
  int row = 0;
  for (const auto& k : cases) {
    FillStyle f;
    f.type = swf::kFillBitmapClipped;
    f.bitmap = bm.get();
    f.styleMatrix.a = f.styleMatrix.d = static_cast<float>(k.scale);
    f.styleMatrix.tx = k.tx;
    // Each case uses its own row, so the row drawn shows texel row 0, which is why the
    // expectations use Texel(x, 0).
    f.styleMatrix.ty = row * 32;  // the bitmap's top on the pixel row drawn
    const swf::AffineMatrix identity;
    swf::prepareFills(this->c.device.get(), identity, nullptr, &f, 1);
    this->c.device->spanBitmap(&f, row, 0, 40 * 32);
    for (const auto& col : k.columns) {
      const Channels want = col.second < 0 ? TestFixture::White(0)
                                           : TypeParam::fromRgb(Texel(col.second, 0).red,
                                                                Texel(col.second, 0).green, 255);
      EXPECT_EQ(this->px(col.first, row), want) << "case " << row << " column " << col.first;
    }
    // The fill is released before the next case prepares a new one on the same bitmap.
    swf::releaseFills(this->c.device.get(), &f, 1);
    ++row;
  }
}

TYPED_TEST(FormatTest, BitmapRowsAndOutside) {
  auto bm = Bitmap(16, false, 0);
  FillStyle f;
  f.type = swf::kFillBitmap;
  f.bitmap = bm.get();
  f.styleMatrix.a = f.styleMatrix.d = 32.0f;
  // With one texel per pixel and an offset of 64 twips, the 4x4 texels land on pixels 2..5 in both
  // axes. Everything else in the band stays black.
  f.styleMatrix.tx = f.styleMatrix.ty = 64;
  const swf::AffineMatrix identity;
  swf::prepareFills(this->c.device.get(), identity, nullptr, &f, 1);
  this->band(&f, 0, 10 * 32, 0, 10 * 32, false);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      const bool in = x >= 2 && x <= 5 && y >= 2 && y <= 5;
      const RgbaColor t = in ? Texel(x - 2, y - 2) : MakeColor(0, 0, 0);
      EXPECT_EQ(this->px(x, y), in ? TypeParam::fromRgb(t.red, t.green, t.blue) : TestFixture::White(0))
          << x << "," << y;
    }
  // Placed right of the span: nothing drawn.
  f.bitmapMatrix.tx = -40 * 65536;
  this->c.device->spanBitmap(&f, 20, 0, 30 * 32);
  for (int x = 0; x < 32; ++x) EXPECT_EQ(this->px(x, 20), TestFixture::White(0));
  swf::releaseFills(this->c.device.get(), &f, 1);
}

TYPED_TEST(FormatTest, BitmapAlpha) {
  struct Case {
    bool plane;
    int alpha;
    bool halfTransform;
    int weight;  // kStored: copied
  } cases[] = {{true, 128, false, 128},
               {true, 128, true, 64},
               {false, 0, true, TestFixture::kStored},  // no plane: the transform's alpha is unused
               {true, 255, false, TestFixture::kStored}};
  int row = 0;
  for (const Case& k : cases) {
    auto bm = Bitmap(16, k.plane, k.alpha, 0);
    bm->colorMap[0] = MakeColor(255, 255, 255);
    FillStyle f;
    f.type = swf::kFillBitmap;
    f.bitmap = bm.get();
    f.styleMatrix.a = f.styleMatrix.d = 32.0f;
    f.styleMatrix.ty = row * 32;
    swf::ColorTransform half;
    half.aMul = 0.5f;
    const swf::AffineMatrix identity;
    swf::prepareFills(this->c.device.get(), identity, k.halfTransform ? &half : nullptr, &f, 1);
    // The expected alpha table exists only when the bitmap has an alpha plane and a transform is
    // given.
    EXPECT_EQ(f.alphaTable != nullptr, k.plane && k.halfTransform);
    this->c.device->spanBitmap(&f, row, 0, 4 * 32);
    EXPECT_EQ(this->px(1, row), TestFixture::White(k.weight)) << row;
    swf::releaseFills(this->c.device.get(), &f, 1);
    ++row;
  }
}

TYPED_TEST(FormatTest, BitmapIndexPastColourTableDrawsNothing) {
  // Every texel holds index 5, but only 2 colours are valid.
  auto bm = Bitmap(2, false, 0, 5);
  FillStyle f;
  f.type = swf::kFillBitmap;
  f.bitmap = bm.get();
  f.styleMatrix.a = f.styleMatrix.d = 32.0f;
  const swf::AffineMatrix identity;
  swf::prepareFills(this->c.device.get(), identity, nullptr, &f, 1);
  // The prepared table keeps the bitmap's colour count, so index 5 is past its end.
  EXPECT_EQ(f.colorTableCount, 2);
  this->c.device->spanBitmap(&f, 0, 0, 4 * 32);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(this->px(x, 0), TestFixture::White(0));
  swf::releaseFills(this->c.device.get(), &f, 1);
}

TYPED_TEST(FormatTest, GuardBandsSurviveOverhangingShapes) {
  FillStyle f = this->solid(MakeColor(255, 255, 255));
  // The band overhangs the canvas on all four sides. The fill must still reach the last column and
  // the bottom row.
  this->band(&f, -5000, 5000, -5000, 5000, true);
  // The fill reaches the last column and the bottom row.
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(this->px(63, i), TestFixture::White(TestFixture::kStored)) << "right column " << i;
    EXPECT_EQ(this->px(i, 63), TestFixture::White(TestFixture::kStored)) << "bottom row " << i;
  }
  // A scale of 65536 is 1.0, so the ramp spans 255 sub-pixels around the top-left corner.
  FillStyle g = Gradient(swf::kFillRadial, 65536, 0, 0);
  const swf::AffineMatrix identity;
  swf::prepareFills(this->c.device.get(), identity, nullptr, &g, 1);
  this->band(&g, -100000, 100000, -100000, 100000, true);
  swf::releaseFills(this->c.device.get(), &g, 1);
  EXPECT_TRUE(this->c.guardsIntact());
  // Lines take the clip maxima as inclusive: the diagonal reaches (63, 63).
  this->c.device->setForegroundColor(MakeColor(255, 255, 255));
  // The diagonal starts and ends far outside the canvas. guardsIntact checks that clipping kept
  // every write inside the canvas, the sentinel bytes included.
  this->c.device->drawLine(-4000, -4000, 9000, 9000, 32);
  EXPECT_TRUE(this->c.guardsIntact());
}

}  // namespace
