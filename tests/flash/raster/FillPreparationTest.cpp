// Gradient ramps and the folding of fill matrices.
#include <gtest/gtest.h>

#include <vector>

#include "flash/raster/FillPreparation.h"
#include "tests/flash/raster/FlashTestSupport.h"

namespace {

using swf::MakeColor;
using swf::RgbaColor;

// One gradient record. Its ratio is cast to uint8_t, so only 0 to 255 is meant.
struct Rec {
  int ratio;
  RgbaColor c;
};

// The expected channels of ramp entry `index`.
struct Entry {
  int index;
  int r, g, b, a;
};

struct RampCase {
  const char* name;
  std::vector<Rec> records;
  bool hasAlpha;
  std::vector<Entry> entries;
};

const RgbaColor kBlack = MakeColor(0, 0, 0), kWhite = MakeColor(255, 255, 255);
const RgbaColor kRed = MakeColor(255, 0, 0), kBlue = MakeColor(0, 0, 255);

class RampTest : public ::testing::TestWithParam<RampCase> {};

TEST_P(RampTest, Entries) {
  const RampCase& k = GetParam();
  flashtest::Canvas<swf::Xrgb32Device> canvas(2, 2, 4);
  swf::GradientFill g;
  // Copies the records in their given order. Unordered and equal ratios stay as written, so the
  // ramp builder receives them that way.
  g.count = static_cast<int>(k.records.size());
  for (size_t i = 0; i < k.records.size(); ++i) {
    g.ratios[i] = static_cast<uint8_t>(k.records[i].ratio);
    g.colors[i] = k.records[i].c;
  }
  // The unique_ptr owns the ramp and deletes it when the test ends.
  std::unique_ptr<swf::GradientRamp> ramp(swf::buildGradientRamp(canvas.device.get(), &g, nullptr));
  ASSERT_NE(ramp, nullptr);
  // The builder sets g.hasAlpha itself; the test checks it against the expected value.
  EXPECT_EQ(g.hasAlpha, k.hasAlpha);
  for (const Entry& e : k.entries) {
    const RgbaColor& c = ramp->entries[e.index];
    EXPECT_EQ(c.red, e.r) << e.index;
    EXPECT_EQ(c.green, e.g) << e.index;
    EXPECT_EQ(c.blue, e.b) << e.index;
    EXPECT_EQ(c.alpha, e.a) << e.index;
    // An Xrgb32 pixel packs red << 16 | green << 8 | blue. For example, red 255 with green and
    // blue 0 gives 0xFF0000.
    EXPECT_EQ(c.pixel, (e.r << 16) | (e.g << 8) | e.b) << e.index;
  }
}

// In redToBlueInside, the entries before ratio 64 stay red and those after 192 stay blue. In
// between, each step moves 255 / 128 ≈ 1.99, and values are truncated: entry 65 gets 255 - 1.99 →
// 253 red and 1 blue, and entry 128 gets 127.5 → 127 for both. In fallingPair, a ratio lower than
// the one before leaves every entry red. In equalRatios, with two records at 80, every entry is
// blue.
INSTANTIATE_TEST_SUITE_P(
    Records, RampTest,
    ::testing::Values(
        RampCase{"blackToWhite", {{0, kBlack}, {255, kWhite}}, false,
                 {{0, 0, 0, 0, 255}, {1, 1, 1, 1, 255}, {128, 128, 128, 128, 255}, {255, 255, 255, 255, 255}}},
        RampCase{"redToBlueInside", {{64, kRed}, {192, kBlue}}, false,
                 {{0, 255, 0, 0, 255}, {64, 255, 0, 0, 255}, {65, 253, 0, 1, 255},
                  {128, 127, 0, 127, 255}, {191, 1, 0, 253, 255}, {192, 0, 0, 255, 255},
                  {255, 0, 0, 255, 255}}},
        RampCase{"truncatedEnd", {{0, kBlack}, {254, kWhite}}, false,
                 {{253, 253, 253, 253, 255}, {254, 254, 254, 254, 255}, {255, 254, 254, 254, 255}}},
        RampCase{"fallingEnd", {{0, kWhite}, {254, kBlack}}, false,
                 {{1, 253, 253, 253, 255}, {254, 0, 0, 0, 255}, {255, 0, 0, 0, 255}}},
        RampCase{"alphaMiddle", {{0, kBlack}, {128, MakeColor(255, 255, 255, 128)}, {255, kBlack}}, true,
                 {{127, 253, 253, 253, 128}, {128, 255, 255, 255, 128}, {129, 252, 252, 252, 129}}},
        RampCase{"unorderedRatios",
                 {{0, kRed}, {100, kBlue}, {50, kWhite}, {60, kBlack}}, false,
                 {{49, 130, 0, 124, 255}, {50, 255, 255, 255, 255}, {55, 127, 127, 127, 255},
                  {60, 0, 0, 0, 255}, {255, 0, 0, 0, 255}}},
        RampCase{"singleRecord", {{100, kRed}}, false, {{0, 255, 0, 0, 255}, {255, 255, 0, 0, 255}}},
        RampCase{"fallingPair", {{100, kRed}, {50, kBlue}}, false,
                 {{0, 255, 0, 0, 255}, {75, 255, 0, 0, 255}, {255, 255, 0, 0, 255}}},
        RampCase{"equalRatios", {{80, kBlue}, {80, kRed}}, false,
                 {{0, 0, 0, 255, 255}, {80, 0, 0, 255, 255}, {255, 0, 0, 255, 255}}}),
    [](const ::testing::TestParamInfo<RampCase>& i) { return std::string(i.param.name); });

TEST(PrepareFillsTest, TransformAppliesPerRecordAndToSolids) {
  flashtest::Canvas<swf::Rgb565Device> canvas(2, 2, 2);
  swf::FillStyle fills[2];
  fills[0].color = MakeColor(200, 100, 50);
  fills[1].type = swf::kFillLinear;
  fills[1].gradient.count = 2;
  fills[1].gradient.ratios[1] = 255;
  fills[1].gradient.colors[0] = kBlack;
  fills[1].gradient.colors[1] = kWhite;
  swf::ColorTransform cx;
  cx.rMul = 0.5f;
  cx.aMul = 0.5f;
  const swf::AffineMatrix identity;
  // Prepares both fills with the identity matrix and the colour transform. The solid fill is
  // transformed in place, and the gradient gets a ramp.
  swf::prepareFills(canvas.device.get(), identity, &cx, fills, 2);
  EXPECT_EQ(fills[0].color.red, 100);
  EXPECT_EQ(fills[0].color.alpha, 127);
  // In RGB 565: red 100 >> 3 = 12 shifted by 11, green 100 >> 2 = 25 shifted by 5, blue 50 >> 3 =
  // 6.
  EXPECT_EQ(fills[0].color.pixel, ((100 >> 3) << 11) | ((100 >> 2) << 5) | (50 >> 3));
  ASSERT_NE(fills[1].gradient.ramp, nullptr);
  EXPECT_TRUE(fills[1].gradient.hasAlpha);  // from the transformed colours
  // 127 reached by truncating 16.16 steps ends one short
  EXPECT_EQ(fills[1].gradient.ramp->entries[255].red, 126);
  EXPECT_EQ(fills[1].gradient.ramp->entries[255].green, 255);
  // releaseFills frees the ramp and sets the pointer back to null.
  swf::releaseFills(canvas.device.get(), fills, 2);
  EXPECT_EQ(fills[1].gradient.ramp, nullptr);
}

TEST(PrepareFillsTest, GradientWithoutRecordsDrawsNothing) {
  flashtest::Canvas<swf::Xrgb32Device> canvas(2, 2, 4);
  swf::FillStyle f;
  f.type = swf::kFillRadial;
  f.gradient.count = 0;
  const swf::AffineMatrix identity;
  swf::prepareFills(canvas.device.get(), identity, nullptr, &f, 1);
  // With no records, the fill becomes kFillNone and no ramp is built.
  EXPECT_EQ(f.type, swf::kFillNone);
  EXPECT_EQ(f.gradient.ramp, nullptr);
  // Release still follows the prepare, even though the fill now draws nothing.
  swf::releaseFills(canvas.device.get(), &f, 1);
}

TEST(PrepareFillsTest, LinearFoldingPutsGradientCentreAtEntry128) {
  flashtest::Canvas<swf::Xrgb32Device> canvas(2, 2, 4);
  // The 16.16 ramp position of the pixel corner at 0, (16384 - tx) x 512:
  // its integer part is the ramp index, which the span fillers clamp.
  struct Case {
    int tx;            // gradient translation in twips
    int64_t position;  // ramp position of the pixel corner at 0
  } cases[] = {{0, 128 << 16},              // the centre: entry 128
               {16384, 0},                  // the start: entry 0
               {-16383, 32767 * 512},       // 255.99: entry 255
               {-16384, 256 << 16},         // the end, one past entry 255
               {-20000, 36384 * 512},       // beyond the end
               {16385, -512}};              // before the start
  for (const Case& k : cases) {
    swf::FillStyle f;
    f.type = swf::kFillLinear;
    f.styleMatrix.tx = k.tx;  // the pixel corner at 0 lies at gradient x = -tx
    f.gradient.count = 2;
    f.gradient.ratios[1] = 255;
    f.gradient.colors[1] = kWhite;
    const swf::AffineMatrix identity;
    swf::prepareFills(canvas.device.get(), identity, nullptr, &f, 1);
    // By the rule above, tx = -16384 gives 32768 x 512 = 256 << 16, and tx = 16385 gives -1 x 512
    // = -512.
    EXPECT_EQ(f.gradient.rampMatrix.tx, k.position) << k.tx;
    // The scale term does not depend on the translation.
    EXPECT_EQ(f.gradient.rampMatrix.a, 16384.0f);
    swf::releaseFills(canvas.device.get(), &f, 1);
  }
}

TEST(PrepareFillsTest, FarTranslationsDoNotWrap) {
  // A thin gradient far from the origin: its 16.16 translation leaves the
  // 32-bit range and must keep its sign.
  flashtest::Canvas<swf::Xrgb32Device> canvas(2, 2, 4);
  swf::FillStyle f;
  f.type = swf::kFillLinear;
  // A scale of 0.001 places the pixel corner at 0 near gradient x = -16000 / 0.001 ≈ -1.6e7. Times
  // 512, that position lands near -8.2e9.
  f.styleMatrix.a = f.styleMatrix.d = 0.001f;
  f.styleMatrix.tx = 16000;
  f.gradient.count = 1;
  const swf::AffineMatrix identity;
  swf::prepareFills(canvas.device.get(), identity, nullptr, &f, 1);
  // A position that had wrapped through 32 bits would land inside ±2^31, so a value below -2^32
  // shows that both the width and the sign held.
  EXPECT_LT(f.gradient.rampMatrix.tx, -(int64_t(1) << 32));
  swf::releaseFills(canvas.device.get(), &f, 1);
}

}  // namespace
