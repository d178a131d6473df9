// The embedded production rendered through the real renderer (Mesa's
// software rasteriser behind SDL's offscreen driver) at chosen times and
// read back: every scene shows its own picture in its own palette.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "kernel/BasePlugin.h"
#include "kernel/Kernel.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/KeepLibrariesMapped.h"
#include "tools/production/Stage.h"

namespace {

struct Rgb {
  int r, g, b;
  int Min() const { return std::min({r, g, b}); }
  int Max() const { return std::max({r, g, b}); }
};

class Window : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(production::OpenStage(&clock)) << "no window on this display";
    KeepLibrariesMapped();
  }
  void TearDown() override { production::CloseStage(); }
  // Standing still: the grain's noise, seeded by the tick, is the same each run.
  FakeClock clock{1000};
};
::testing::Environment* const g_window = ::testing::AddGlobalTestEnvironment(new Window);

class Frames : public ::testing::Test {
 protected:
  // The frame at t after a quarter second of frames at 60 a second before
  // it: the feedback carries the frames before into each frame.
  std::vector<uint32_t> At(float t) {
    for (int f = 15; f > 0; --f) stage.Render(t - f / 60.0f);
    stage.Render(t);
    return stage.Read();
  }
  // The median of each channel over a square of 9 x 9 pixels around (x, y),
  // y counted from the bottom: single pixels of grain or sparks do not count.
  static Rgb Patch(const std::vector<uint32_t>& frame, int x, int y) {
    std::vector<int> c[3];
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -4; dx <= 4; ++dx) {
        const uint32_t p = frame[static_cast<size_t>(y + dy) * 640 + (x + dx)];
        for (int k = 0; k < 3; ++k) c[k].push_back(static_cast<int>((p >> (8 * k)) & 0xFF));
      }
    for (auto& v : c) std::nth_element(v.begin(), v.begin() + 40, v.end());
    return {c[0][40], c[1][40], c[2][40]};
  }
  // Of a grid of patches over the screen, those for which the test holds.
  template <typename Test>
  static int Count(const std::vector<uint32_t>& frame, Test test) {
    int n = 0;
    for (int y = 40; y < 480; y += 80)
      for (int x = 40; x < 640; x += 80) n += test(Patch(frame, x, y)) ? 1 : 0;
    return n;  // of 48
  }

  production::Stage stage{production::EmbeddedProduction()};
};

TEST_F(Frames, TitleShowsTheCardOnTheNightSky) {
  ASSERT_TRUE(stage.Loaded());
  const std::vector<uint32_t> f = At(3.0f);
  EXPECT_GT(Patch(f, 320, 240).Max(), 150) << "the card";
  for (auto corner : {std::pair<int, int>{20, 20}, {620, 20}, {20, 460}, {620, 460}}) {
    const Rgb c = Patch(f, corner.first, corner.second);
    EXPECT_TRUE(c.b > c.r && c.r > c.g && c.b < 80) << "indigo at " << corner.first << "," << corner.second;
  }
}

TEST_F(Frames, TunnelIsCyanThenAmberFromTheSecondSection) {
  const auto cyan = [](const Rgb& c) { return c.b > c.r + 25 && c.g > c.r + 15; };
  const auto amber = [](const Rgb& c) { return c.r > c.g + 10 && c.g > c.b + 10; };
  const std::vector<uint32_t> first = At(12.0f);
  EXPECT_GE(Count(first, cyan), 40);
  EXPECT_EQ(Count(first, amber), 0);
  const std::vector<uint32_t> second = At(20.0f);
  EXPECT_GE(Count(second, amber), 40);
  EXPECT_EQ(Count(second, cyan), 0);
  // The far end stays dark: the tunnel fades into the clear colour.
  EXPECT_LT(Patch(second, 320, 240).Max(), 60);
}

TEST_F(Frames, ForestStandsOnMossUnderADarkGreenSky) {
  const std::vector<uint32_t> f = At(28.0f);
  const Rgb moss = Patch(f, 320, 60);
  EXPECT_TRUE(moss.g > moss.r + 30 && moss.g > moss.b + 30) << moss.r << " " << moss.g << " " << moss.b;
  const Rgb sky = Patch(f, 600, 440);
  EXPECT_TRUE(sky.g > sky.r && sky.Max() < 60);
  // Leaves glow gold-green among the branches above the trunk.
  int leaves = 0;
  for (int y = 240; y < 400; ++y)
    for (int x = 200; x < 440; ++x) {
      const uint32_t p = f[static_cast<size_t>(y) * 640 + x];
      const int r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
      leaves += (g > 150 && r > 100 && b < 120) ? 1 : 0;
    }
  EXPECT_GT(leaves, 50);
}

TEST_F(Frames, ChromeKnotShinesInTheMiddleUnderAVignette) {
  const std::vector<uint32_t> f = At(44.0f);
  EXPECT_GT(Count(f, [](const Rgb& c) { return c.Min() > 150; }), 6) << "the mapped knot";
  for (auto corner : {std::pair<int, int>{10, 10}, {630, 470}}) {
    const Rgb c = Patch(f, corner.first, corner.second);
    EXPECT_LT(c.Max(), 30) << "the vignette darkens the corners";
  }
}

TEST_F(Frames, BroadcastIsPurpleBehindTheCard) {
  const std::vector<uint32_t> f = At(52.0f);
  EXPECT_GT(Patch(f, 320, 240).Max(), 150) << "the card";
  const auto purple = [](const Rgb& c) { return c.b > c.g + 15 && c.r > c.g; };
  EXPECT_GE(Count(f, purple), 12);
}

TEST_F(Frames, OutroFadesToBlack) {
  const std::vector<uint32_t> early = At(58.0f);
  const std::vector<uint32_t> late = At(63.6f);
  EXPECT_GT(Patch(early, 320, 240).Max(), 120);
  EXPECT_LT(Count(late, [](const Rgb& c) { return c.Max() > 100; }), Count(early, [](const Rgb& c) { return c.Max() > 100; }));
}

TEST_F(Frames, DifferAcrossTimeWithinEveryScene) {
  for (float t : {2.0f, 10.0f, 26.0f, 34.0f, 42.0f, 50.0f, 58.0f}) {
    const std::vector<uint32_t> a = At(t);
    const std::vector<uint32_t> b = At(t + 0.5f);
    int changed = 0;
    for (size_t i = 0; i < a.size(); ++i) changed += a[i] != b[i];
    EXPECT_GT(changed, 640 * 480 / 20) << "at " << t;
  }
}

TEST_F(Frames, FlashCardShowsTheFrameOfItsTextureTime) {
  BasePlugin* probe = stage.kernel->CreateByExtension("probe.swf");
  ASSERT_NE(probe, nullptr) << "the Flash texture is built in";
  delete probe;
  // Title frames: the purple top of the sky; the broadcast frames: teal.
  const Rgb title = Patch(At(3.0f), 320, 310);
  EXPECT_GT(title.b, title.g + 30);
  const Rgb onAir = Patch(At(50.0f), 320, 350);
  EXPECT_GT(onAir.g, onAir.r + 30);
  EXPECT_GT(onAir.b, onAir.r + 30);
}

}  // namespace
