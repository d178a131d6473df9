// The TV-grain effect: when it reads and draws the screen, the stripes, the
// noise, the bursts, their decay, and its working image.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kernel/BaseParameter.h"
#include "kernel/Channel.h"
#include "kernel/Kernel.h"
#include "kernel/Random.h"
#include "objects/xGRN/plug_xGRN.h"
#include "tests/objects/kit/ObjectTestKit.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/RecordingRenderer.h"

using namespace objtest;

namespace {

// Each test gets a fresh kernel, a recording renderer and a grain object made by that kernel. The
// golden columns, bursts and noise below all depend on which tick values one Render reads, so the
// clock must start at the same point in every test.
struct GrainFixture : ::testing::Test {
  // Each read of the tick gives the next of 1000, 2000, 3000, ...
  FakePlatform platform{0, nullptr, 1000};
  ObjectKernel k;
  RecordingRenderer r;
  plug_xGRN* grain = k.Make<plug_xGRN>("xGRN");

  // Starting the clock at zero makes the first read of the tick in every test give 1000, the seed
  // the golden values below were taken with.
  void SetUp() override { platform.clock.ms = 0; }
  // Working resolution w x h; every effect off unless a test turns it on.
  void Prepare(int w, int h) {
    // The size is written straight into the parameters, and UpdateSettings builds the working
    // image from it. An ASSERT inside this helper returns only from Prepare, so the calling test
    // goes on, marked as failed.
    grain->m_pParameters[plug_xGRN::kWidthParameter]->m_iValue = w;
    grain->m_pParameters[plug_xGRN::kHeightParameter]->m_iValue = h;
    ASSERT_TRUE(grain->UpdateSettings());
    // Frequency zero keeps a burst from starting, and zero stripes and zero noise leave the screen
    // untouched. Each test therefore switches on only the effect it checks.
    SetConstant(grain, plug_xGRN::kDistFrequency, 0.0f);
    SetConstant(grain, plug_xGRN::kStripesAmount, 0.0f);
    SetConstant(grain, plug_xGRN::kNoiseAmount, 0.0f);
  }
  // The defaults, pass 3 and subpass 0, are the only pass in which the effect reads and draws the
  // screen (see ActsOnlyInPassThreeSubpassZero).
  void Render(int pass = 3, int subpass = 0, float t = 0.0f) {
    const RenderContext ctx = Context(&r, pass, subpass, t);
    grain->Render(&ctx);
  }
  // Column -> what was added to it, read from the drawn-back image of a
  // black screen (every row must agree).
  std::map<int, uint32_t> Columns(int w, int h) const {
    // The drawn image is row-major, so index x is column x of row 0, and every other row is
    // checked against it. Columns that received zero are left out, so the map holds only the
    // columns a stripe touched.
    std::map<int, uint32_t> columns;
    EXPECT_EQ(r.drawnImage.size(), static_cast<size_t>(w * h));
    for (int x = 0; x < w; ++x) {
      const uint32_t v = r.drawnImage[x];
      for (int y = 1; y < h; ++y) EXPECT_EQ(r.drawnImage[y * w + x], v);
      if (v) columns[x] = v;
    }
    return columns;
  }
};

TEST(GrainNumbers, TheNoiseThresholdIsFormedInDouble) {
  // In single precision 100 would give 255 and 20 would give 51.
  EXPECT_EQ(plug_xGRN::NoiseThreshold(100.0f), 254);
  EXPECT_EQ(plug_xGRN::NoiseThreshold(25.0f), 63);
  EXPECT_EQ(plug_xGRN::NoiseThreshold(20.0f), 50);
  EXPECT_EQ(plug_xGRN::NoiseThreshold(0.0f), 0);
}

// Each call consumes one random number, in order, so the three calls must stay in this sequence.
TEST(GrainNumbers, RandomMasksTenBits) {
  RuntimeSrand(1);  // 41, 18467 (& 1023 = 35), 6334 (190)
  // GrainRandom maps the low ten bits r to lo + (hi - lo) * r / 1024. 41 fits in ten bits, so the
  // result is 70 + 200 * 41 / 1024. The second call has 18467 & 1023 = 35, giving 0 + 1024 * 35 /
  // 1024 = 35.
  EXPECT_EQ(plug_xGRN::GrainRandom(70.0f, 270.0f), 70.0f + 200.0f * 41 / 1024);
  EXPECT_EQ(plug_xGRN::GrainRandom(0.0f, 1024.0f), 35.0f);
  EXPECT_EQ(plug_xGRN::GrainRandom(-10.0f, 10.0f), -10.0f + 20.0f * 190 / 1024);
}

// The name becomes the suffix of the test's name. transfers says whether a screen read and
// draw-back are expected.
struct ActivityCase {
  const char* what;
  float stripes, noise, frequency;
  bool transfers;
};

class GrainActivity : public ::testing::TestWithParam<ActivityCase> {};

// An "oREC" child is added under the grain so that RenderLog shows whether children were rendered,
// whatever the effect did.
TEST_P(GrainActivity, ReadsAndDrawsTheScreenOnlyWhenSomethingActs) {
  FakePlatform platform{0, nullptr, 1000};
  ObjectKernel k;
  RecordingRenderer r;
  plug_xGRN* grain = k.Make<plug_xGRN>("xGRN");
  grain->m_pParameters[plug_xGRN::kWidthParameter]->m_iValue = 320;
  grain->m_pParameters[plug_xGRN::kHeightParameter]->m_iValue = 200;
  grain->UpdateSettings();
  SetConstant(grain, plug_xGRN::kStripesAmount, GetParam().stripes);
  SetConstant(grain, plug_xGRN::kNoiseAmount, GetParam().noise);
  SetConstant(grain, plug_xGRN::kDistFrequency, GetParam().frequency);
  k.Add("oREC", "on top", grain);
  const RenderContext ctx = Context(&r, 3, 0);
  grain->Render(&ctx);
  const std::vector<std::string> want =
      GetParam().transfers
          ? std::vector<std::string>{"ReadScreenImage(320,200)", "DrawScreenImage(320,200)",
                                     "PushMatrix()", "PopMatrix()"}
          : std::vector<std::string>{"PushMatrix()", "PopMatrix()"};
  EXPECT_EQ(r.calls, want);  // no transform of its own; children after the draw-back
  // The child renders exactly once, both when the screen was transferred and when it was not.
  EXPECT_EQ(RenderLog().size(), 1u);
}

// Each active case turns on one control: stripe amount 1, noise 0.5, or burst frequency 100. All
// zeros must give no read and no draw.
INSTANTIATE_TEST_SUITE_P(
    Cases, GrainActivity,
    ::testing::Values(ActivityCase{"nothing", 0, 0, 0, false},
                      ActivityCase{"stripes", 1, 0, 0, true},
                      ActivityCase{"noise", 0, 0.5f, 0, true},
                      ActivityCase{"burst", 0, 0, 100, true}),
    [](const ::testing::TestParamInfo<ActivityCase>& info) { return info.param.what; });

// The renderer's calls and the render log are cleared on each round, so every count belongs to one
// Render. Outside pass 3 subpass 0 not even the child is rendered.
TEST_F(GrainFixture, ActsOnlyInPassThreeSubpassZero) {
  Prepare(8, 8);
  SetConstant(grain, plug_xGRN::kNoiseAmount, 50.0f);
  k.Add("oREC", "on top", grain);
  for (int pass = 1; pass <= 3; ++pass)
    for (int sub = 0; sub <= 1; ++sub) {
      r.Clear();
      RenderLog().clear();
      Render(pass, sub);
      const bool acts = pass == 3 && sub == 0;
      EXPECT_EQ(r.calls.size(), acts ? 4u : 0u) << pass << "," << sub;
      EXPECT_EQ(RenderLog().size(), acts ? 1u : 0u);
    }
}

// On a 256-wide black screen, stripe amount 20 adds these eight fixed values at fixed columns for
// the seed 1000.
TEST_F(GrainFixture, EightStripesAtTheirGoldenColumns) {
  Prepare(256, 4);
  SetConstant(grain, plug_xGRN::kStripesAmount, 20.0f);
  Render();
  const std::map<int, uint32_t> want = {{100, 32211}, {160, 50255}, {131, 35712},
                                        {83, 30095},  {196, 42512}, {122, 25501},
                                        {107, 21784}, {123, 9586}};
  EXPECT_EQ(Columns(256, 4), want);
}

// Phase 37.5 puts a stripe right where the order of the multiply and the store decides its column.
// The test also checks that there are still eight stripes in all.
TEST_F(GrainFixture, TheFirstSineTakesTheProductBeforeItIsStored) {
  Prepare(256, 2);
  SetConstant(grain, plug_xGRN::kStripesAmount, 100.0f);
  SetConstant(grain, plug_xGRN::kStripesPhase, 37.5f);
  Render();
  const std::map<int, uint32_t> columns = Columns(256, 2);
  // With t stored first the fifth stripe would land on 176.
  EXPECT_EQ(columns.count(175), 1u);
  EXPECT_EQ(columns.at(175), 42549u);
  EXPECT_EQ(columns.count(176), 0u);
  EXPECT_EQ(columns.size(), 8u);
}

// The phase is keyed at 10 at both t = 0 and t = 1, so t = 0.5 and t = 0.75 see the same phase
// although a new tick is read. Each value here is 10 above its counterpart in
// EightStripesAtTheirGoldenColumns.
TEST_F(GrainFixture, StripesStandStillWithAConstantPhaseAndMoveWithIt) {
  Prepare(100, 3);
  SetConstant(grain, plug_xGRN::kStripesAmount, 20.0f);
  SetKeys(grain, plug_xGRN::kStripesPhase,
          {Key{0.0f, 10.0f, 2}, Key{1.0f, 10.0f, 2}, Key{2.0f, 30.0f, 2}});
  Render(3, 0, 0.5f);
  const std::map<int, uint32_t> first = Columns(100, 3);
  Render(3, 0, 0.75f);  // another tick, the same phase
  EXPECT_EQ(Columns(100, 3), first);
  const std::map<int, uint32_t> want = {{40, 32221}, {60, 50265}, {68, 35722}, {67, 30105},
                                        {19, 42522}, {34, 25511}, {65, 21794}, {81, 9596}};
  EXPECT_EQ(first, want);
  // Every stripe must fall inside the middle three quarters of the width: between 12 and 87 for a
  // width of 100.
  for (const auto& c : first) {
    EXPECT_GE(c.first, 100 / 8);
    EXPECT_LE(c.first, 7 * 100 / 8);
  }
  // At t = 1.5 the phase lies between 10 and 30, so the stripes must move.
  Render(3, 0, 1.5f);
  EXPECT_NE(Columns(100, 3), first);
}

// A count of 8.5 yields nine stripes, so a ninth index still counts as below 8.5. A count of 0
// yields none.
TEST_F(GrainFixture, TheStripeCountIsComparedAsAReal) {
  Prepare(256, 1);
  SetConstant(grain, plug_xGRN::kStripesAmount, 100.0f);
  SetConstant(grain, plug_xGRN::kStripesCount, 8.5f);
  Render();
  const std::map<int, uint32_t> nine = Columns(256, 1);
  EXPECT_EQ(nine.size(), 9u);
  EXPECT_EQ(nine.at(133), 15417u);
  SetConstant(grain, plug_xGRN::kStripesCount, 0.0f);
  Render();
  EXPECT_TRUE(Columns(256, 1).empty());
}

TEST_F(GrainFixture, AddedValuesCarryFromRedIntoGreenAndOn) {
  Prepare(256, 1);
  SetConstant(grain, plug_xGRN::kStripesAmount, 20.0f);
  r.screenImage.assign(256, 0xFF0000F0u);  // red 240, alpha 255
  Render();
  // 32211 is 0x7DD3: red 0xF0 + 0xD3 carries one into green.
  EXPECT_EQ(r.drawnImage[100], 0xFF0000F0u + 32211u);
  // 0xF0 + 0xD3 = 0x1C3, so red keeps 0xC3 and the carry raises green from 0x7D to 0x7E. Alpha
  // stays 0xFF because no carry reaches it.
  EXPECT_EQ(r.drawnImage[100] & 0xFFu, 0xC3u);
  EXPECT_EQ((r.drawnImage[100] >> 8) & 0xFFu, 0x7Eu);
}

// Every pixel of the grey screen becomes opaque black except index 221, which is row 13, column 13
// of 16. That one survivor comes from the noise seed.
TEST_F(GrainFixture, FullNoiseOfSharpnessZeroTurnsAllButTheLuckyPixelsBlack) {
  Prepare(16, 16);
  r.screenImage.assign(256, 0xFF808080u);
  SetConstant(grain, plug_xGRN::kNoiseAmount, 100.0f);
  SetConstant(grain, plug_xGRN::kNoiseSharpness, 0.0f);
  Render();  // burst test seeded with 1000, the noise with 2000
  for (int i = 0; i < 256; ++i)
    EXPECT_EQ(r.drawnImage[i], i == 221 ? 0xFF808080u : 0xFF000000u) << i;
}

// The screen image is left at zero here, so pixels the noise skips stay 0. The 72 touched pixels
// all take the same opaque level, 0x69 in each channel.
TEST_F(GrainFixture, OneGreyLevelServesTheWholeFrame) {
  Prepare(16, 16);
  SetConstant(grain, plug_xGRN::kNoiseAmount, 25.0f);
  SetConstant(grain, plug_xGRN::kNoiseSharpness, 1.0f);
  Render();
  int grey = 0, untouched = 0;
  for (uint32_t v : r.drawnImage) {
    if (v == 0xFF696969u) ++grey;  // level 105
    if (v == 0u) ++untouched;
  }
  EXPECT_EQ(untouched, 184);
  EXPECT_EQ(grey, 256 - 184);
}

// Both rows start as 0 to 9. Each run copies its first pixel: 0,0,0 then 3,3,3 then 6,6,6, and the
// lone 9 is a run cut short by the width of 10.
TEST_F(GrainFixture, ABurstSmearsRowsIntoRunsFromTheBottomRowsPhase) {
  Prepare(10, 2);
  for (int i = 0; i < 20; ++i) grain->m_pImage[i] = static_cast<uint32_t>(i % 10);
  // Row 1 (n = 0) has sin(2 phase) = 1: runs of 3; row 0 (n = 1) has
  // sin(2 pi / 2 + pi / 2) = -1: left as it is.
  const float pi = 3.14159265358979f;
  grain->SmearRows(3.7f, pi / 4, 2 * pi);
  const std::vector<uint32_t> row0(grain->m_pImage.get(), grain->m_pImage.get() + 10);
  const std::vector<uint32_t> row1(grain->m_pImage.get() + 10, grain->m_pImage.get() + 20);
  EXPECT_EQ(row0, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(row1, (std::vector<uint32_t>{0, 0, 0, 3, 3, 3, 6, 6, 6, 9}));
  grain->SmearRows(1.9f, pi / 4, 0.0f);  // runs of one: unchanged
  EXPECT_EQ(std::vector<uint32_t>(grain->m_pImage.get() + 10, grain->m_pImage.get() + 20), row1);
}

// The burst's phase, frequency and amount are exact float values drawn from the seed 1000.
TEST_F(GrainFixture, ABurstStartsFromTheTickAndDecaysInSinglePrecision) {
  Prepare(8, 8);
  SetConstant(grain, plug_xGRN::kDistFrequency, 100.0f);
  Render();  // seeded with 1000: 22.66 < 100 starts a burst
  EXPECT_EQ(grain->m_fBurstPhase, -9.43359375f);
  EXPECT_EQ(grain->m_fBurstFrequency, 10.634765625f);
  // The stored amount is the started amount already decayed once in the same Render: times 0.66,
  // minus 0.05, rounded to float at each step.
  EXPECT_EQ(grain->m_fBurstAmount, static_cast<float>(static_cast<float>(7.6904296875 * 0.66) - 0.05));
  EXPECT_EQ(r.CallsStartingWith("DrawScreenImage").size(), 1u);

  SetConstant(grain, plug_xGRN::kDistFrequency, 0.0f);  // never starts one
  grain->m_fBurstAmount = 20.0f;
  // Each value follows the same step: 20 * 0.66 - 0.05 = 13.15, then 13.15 * 0.66 - 0.05 = 8.629.
  // The last one, 0.0615 * 0.66 - 0.05, would be negative, so it ends at 0.
  const float golden[] = {13.15f, 8.629f, 5.64514f, 3.675792f, 2.376023f, 1.518175f,
                          0.9519956f, 0.5783171f, 0.3316892f, 0.1689149f, 0.06148384f, 0.0f};
  for (float want : golden) {
    r.Clear();
    Render();
    EXPECT_NEAR(grain->m_fBurstAmount, want, 2e-6f);
    // Still smearing while the amount before the decay was above zero.
    EXPECT_EQ(r.CallsStartingWith("ReadScreenImage").size(), 1u);
  }
  // Once the amount is already 0 before the decay, the screen is no longer read.
  r.Clear();
  Render();
  EXPECT_EQ(grain->m_fBurstAmount, 0.0f);
  EXPECT_TRUE(r.CallsStartingWith("ReadScreenImage").empty());
}

// Zero, negative, oversized and overflowing sizes still let UpdateSettings return true, but no
// image is built. Render then only brackets the child.
TEST_F(GrainFixture, WorkingImagesOutsideOneTo4096GiveNoImageAndNoTransfers) {
  k.Add("oREC", "on top", grain);
  for (std::pair<int, int> size : {std::pair<int, int>{0, 256}, {256, -1}, {65536, 65536},
                                   {4097, 2}, {INT32_MAX, INT32_MAX}}) {
    grain->m_pParameters[plug_xGRN::kWidthParameter]->m_iValue = size.first;
    grain->m_pParameters[plug_xGRN::kHeightParameter]->m_iValue = size.second;
    EXPECT_TRUE(grain->UpdateSettings());
    EXPECT_FALSE(grain->HasImage());
    r.Clear();
    RenderLog().clear();
    Render();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"PushMatrix()", "PopMatrix()"}));
    EXPECT_EQ(RenderLog().size(), 1u);
  }
  // 4096 is still accepted, so the upper bound includes 4096.
  grain->m_pParameters[plug_xGRN::kWidthParameter]->m_iValue = 4096;
  grain->m_pParameters[plug_xGRN::kHeightParameter]->m_iValue = 3;
  grain->UpdateSettings();
  EXPECT_TRUE(grain->HasImage());
}

// The loop makes NaN every channel from kDistAmount to kNoiseSharpness, so those slots must be
// contiguous. Frequency and stripes are then set back to real values. The second Render feeds
// through whatever burst state the first one left.
TEST_F(GrainFixture, NanChannelsDoNoHarm) {
  Prepare(32, 32);
  for (int slot = plug_xGRN::kDistAmount; slot <= plug_xGRN::kNoiseSharpness; ++slot)
    SetConstant(grain, slot, NAN);
  SetConstant(grain, plug_xGRN::kDistFrequency, 100.0f);
  SetConstant(grain, plug_xGRN::kStripesAmount, 100.0f);
  Render();
  Render();
  EXPECT_EQ(grain->m_fBurstAmount, 0.0f);
}

// Raising the channel's maximum lets the count reach 1e30. The render must still finish and draw
// stripes.
TEST_F(GrainFixture, AWidenedStripeCountIsBounded) {
  Prepare(64, 64);
  SetConstant(grain, plug_xGRN::kStripesAmount, 100.0f);
  grain->m_pChannels[plug_xGRN::kStripesCount]->m_fMax = 1e30f;
  SetConstant(grain, plug_xGRN::kStripesCount, 1e30f);
  Render();
  EXPECT_FALSE(Columns(64, 64).empty());
}

// The object is made through the kernel by its class id, with no UpdateSettings call, so HasImage
// must still be false.
TEST(Grain, DescribesItself) {
  ObjectKernel k;
  BasePlugin* grain = k.Add("xGRN", "grain");
  EXPECT_STREQ(grain->Description(), "TV-Grain effect");
  EXPECT_STREQ(grain->m_pParameters[32]->m_szName, "Resolution Width");
  EXPECT_EQ(grain->m_pParameters[33]->m_iType, ParamInteger);
  // Parameter 33 is an integer with the default 256.
  EXPECT_EQ(grain->m_pParameters[33]->m_iValue, 256);
  // The stripe amount channel keeps three keys in a group.
  EXPECT_EQ(grain->m_pChannels[plug_xGRN::kStripesAmount]->m_iKeysInGroup, 3);
  EXPECT_FALSE(static_cast<plug_xGRN*>(grain)->HasImage());
}

}  // namespace
