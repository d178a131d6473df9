// The format-independent device: the fit, clipping, edges and the scan.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flash/raster/GraphicDevice.h"
#include "tests/flash/raster/FlashTestSupport.h"
#include "tests/support/TraceCapture.h"

namespace {

using swf::FillStyle;
using swf::GraphicDevice;

struct Span {
  char kind;  // 's' solid, 'm' smooth, 'l' linear, 'r' radial, 'b' bitmap
  const void* style;
  int row, x1, x2;
  bool operator==(const Span& o) const {
    return kind == o.kind && style == o.style && row == o.row && x1 == o.x1 && x2 == o.x2;
  }
};

std::ostream& operator<<(std::ostream& os, const Span& s) {
  return os << s.kind << " row " << s.row << " " << s.x1 << ".." << s.x2;
}

// Records what the scan dispatches, before any clipping.
class RecordingDevice : public GraphicDevice {
 public:
  explicit RecordingDevice(swf::RenderTarget* t) : GraphicDevice(t) {}
  void spanSolid(const FillStyle* f, int r, int a, int b) override { spans.push_back({'s', f, r, a, b}); }
  void spanSmooth(const FillStyle* f, int r, int a, int b) override { spans.push_back({'m', f, r, a, b}); }
  void spanLinear(const swf::GradientFill* g, int r, int a, int b) override { spans.push_back({'l', g, r, a, b}); }
  void spanRadial(const swf::GradientFill* g, int r, int a, int b) override { spans.push_back({'r', g, r, a, b}); }
  void spanBitmap(const FillStyle* f, int r, int a, int b) override { spans.push_back({'b', f, r, a, b}); }
  std::vector<Span> spans;
};

struct Target {
  std::vector<uint8_t> pixels;
  swf::RenderTarget t;
  Target(int w, int h, int bpp = 4)
      : pixels(static_cast<size_t>(w) * h * bpp), t(swf::PackedTarget(pixels.data(), w, h, bpp)) {}
};

struct FitCase {
  const char* name;
  int tw, th, mw, mh;
  float scale;
  int tx, ty;
  int vx0, vx1, vy0, vy1;
};

class FitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTest, LetterboxesTheMovie) {
  const FitCase& c = GetParam();
  Target target(c.tw, c.th);
  GraphicDevice dev(&target.t);
  dev.setMovieDimensions(c.mw, c.mh);
  EXPECT_FLOAT_EQ(dev.getAdjust().a, c.scale);
  EXPECT_EQ(dev.getAdjust().a, dev.getAdjust().d);
  EXPECT_EQ(dev.getAdjust().tx, c.tx);
  EXPECT_EQ(dev.getAdjust().ty, c.ty);
  const swf::BoundsRect& v = dev.getViewport();
  EXPECT_EQ(v.xmin, c.vx0);
  EXPECT_EQ(v.xmax, c.vx1);
  EXPECT_EQ(v.ymin, c.vy0);
  EXPECT_EQ(v.ymax, c.vy1);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FitTest,
    ::testing::Values(FitCase{"t640x480_m640x480", 640, 480, 12800, 9600, 1.6f, 0, 0, 0, 639, 0, 479},
                      FitCase{"t256_m550x400", 256, 256, 11000, 8000, 256.0f * 32 / 11000, 0, 1117, 0, 255, 34, 221},
                      FitCase{"t544x400_m550x400", 544, 400, 11000, 8000, 544.0f * 32 / 11000, 0, 70, 0, 543, 2, 397},
                      FitCase{"t512x480_m640x480", 512, 480, 12800, 9600, 1.28f, 0, 1536, 0, 511, 48, 431},
                      FitCase{"t640x480_m550x400", 640, 480, 11000, 8000, 640.0f * 32 / 11000, 0, 233, 0, 639, 7, 472},
                      FitCase{"unit", 64, 64, 2048, 2048, 1.0f, 0, 0, 0, 63, 0, 63},
                      FitCase{"tall", 100, 100, 1000, 2000, 1.6f, 800, 0, 25, 74, 0, 99}),
    [](const ::testing::TestParamInfo<FitCase>& i) { return std::string(i.param.name); });

TEST(GraphicDeviceTest, EmptyOrNegativeMovieFrameDrawsNothing) {
  for (auto size : {std::pair<int, int>{0, 0}, {0, 100}, {-20, 100}, {100, -1}}) {
    flashtest::Canvas<swf::Xrgb32Device> c(16, 16, 4);
    c.device->setMovieDimensions(size.first, size.second);
    c.device->setBackgroundColor(swf::MakeColor(255, 0, 0));
    c.device->setClipBox(swf::MakeBounds(0, 320, 0, 320));
    c.device->clearToBackground();
    FillStyle f;
    f.color = swf::MakeColor(255, 255, 255);
    f.color.pixel = c.device->pixelOf(f.color);
    c.device->addEdge(0, 0, 0, 512, &f, nullptr, false);
    c.device->addEdge(512, 512, 512, 0, &f, nullptr, false);
    c.device->rasterize();
    c.device->drawLine(0, 0, 300, 300, 32);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_EQ(flashtest::Read32(c.at(x, y)).r, 0) << x << "," << y;
    EXPECT_TRUE(c.guardsIntact());
    EXPECT_EQ(c.target.updateWidth, 0);
  }
}

// A recording device on the unit fit (one twip per sub-pixel).
class ScanTest : public ::testing::Test {
 protected:
  Target target{64, 64};
  RecordingDevice dev{&target.t};
  FillStyle a, b;
  void SetUp() override {
    dev.setMovieDimensions(2048, 2048);
    dev.setClipBox(swf::MakeBounds(0, 2048, 0, 2048));
  }
  // A vertical edge pair with fill a between them, for row checks.
  void verticalBand(int x0, int x1, int ya, int yb) {
    dev.addEdge(x0, yb, x0, ya, nullptr, &a, true);
    dev.addEdge(x1, ya, x1, yb, nullptr, &a, true);
  }
  std::vector<int> rows() const {
    std::vector<int> r;
    for (const Span& s : dev.spans) r.push_back(s.row);
    return r;
  }
};

TEST_F(ScanTest, EdgeRowParticipation) {
  struct Case {
    int ya, yb;
    std::vector<int> rows;
  } cases[] = {{0, 31, {0}},         {1, 31, {}},        {0, 64, {0, 1, 2}},
               {32, 96, {1, 2, 3}}, {33, 95, {2}},       {-64, 40, {0, 1}}};
  for (const Case& c : cases) {
    dev.spans.clear();
    verticalBand(32, 96, c.ya, c.yb);
    dev.rasterize();
    EXPECT_EQ(rows(), c.rows) << c.ya << ".." << c.yb;
  }
}

TEST_F(ScanTest, RightTriangleSpans) {
  // (0,0) down to (0,128), across to (64,128), hypotenuse back; fill on the
  // inside, which is the right-hand side of the downward left edge... as the
  // path runs: down the left, the fill lies to its left when y grows down.
  dev.addEdge(0, 0, 0, 128, &a, nullptr, true);
  dev.addEdge(0, 128, 64, 128, &a, nullptr, true);
  dev.addEdge(64, 128, 0, 0, &a, nullptr, true);
  dev.rasterize();
  const std::vector<Span> expected = {{'m', &a, 0, 0, 0},  {'m', &a, 1, 0, 16}, {'m', &a, 2, 0, 32},
                                      {'m', &a, 3, 0, 48}, {'m', &a, 4, 0, 64}};
  EXPECT_EQ(dev.spans, expected);
}

TEST_F(ScanTest, EdgeStartingAboveCanvas) {
  dev.addEdge(0, -64, 64, 64, nullptr, &a, false);   // step 128
  dev.addEdge(640, 64, 640, -64, nullptr, &a, false);
  dev.rasterize();
  ASSERT_EQ(dev.spans.size(), 3u);
  EXPECT_EQ(dev.spans[0], (Span{'s', &a, 0, 32, 640}));
  EXPECT_EQ(dev.spans[1], (Span{'s', &a, 1, 48, 640}));
  EXPECT_EQ(dev.spans[2], (Span{'s', &a, 2, 64, 640}));
}

TEST_F(ScanTest, CommonUpperEndOrdersSmallerStepFirst) {
  // Both insertion orders: a wrong order at row 0 is never repaired.
  for (bool leftFirst : {true, false}) {
    dev.spans.clear();
    if (leftFirst) {
      dev.addEdge(320, 0, 0, 320, &a, nullptr, true);
      dev.addEdge(640, 320, 320, 0, &a, nullptr, true);
    } else {
      dev.addEdge(640, 320, 320, 0, &a, nullptr, true);
      dev.addEdge(320, 0, 0, 320, &a, nullptr, true);
    }
    dev.rasterize();
    ASSERT_GE(dev.spans.size(), 2u);
    EXPECT_EQ(dev.spans[1], (Span{'m', &a, 1, 288, 352})) << leftFirst;
  }
}

TEST_F(ScanTest, CommonLowerEndOrdersLargerStepFirst) {
  // p runs (128,0)->(64,64), step -256; n starts at row 2 on p's x and ends
  // on p's lower end, step +512: it must go before p.
  dev.addEdge(128, 0, 64, 64, &a, nullptr, false);
  dev.addEdge(32, 48, 64, 64, &b, nullptr, false);
  dev.addEdge(320, 0, 320, 128, nullptr, nullptr, false);
  dev.rasterize();
  std::vector<Span> row2;
  for (const Span& s : dev.spans)
    if (s.row == 2) row2.push_back(s);
  const std::vector<Span> expected = {{'s', &b, 2, 64, 64}, {'s', &a, 2, 64, 320}};
  EXPECT_EQ(row2, expected);
}

TEST_F(ScanTest, SideComesFromFirstEdge) {
  // Fill only on the smaller-x side of the left edge: the whole row takes
  // side 0.
  dev.addEdge(32, 0, 32, 64, nullptr, &a, false);  // downward: style1 -> side 0
  dev.addEdge(96, 64, 96, 0, nullptr, nullptr, false);
  dev.rasterize();
  ASSERT_FALSE(dev.spans.empty());
  EXPECT_EQ(dev.spans[0], (Span{'s', &a, 0, 32, 96}));
}

TEST_F(ScanTest, DispatchByType) {
  FillStyle linear, radial, bitmap, none;
  linear.type = swf::kFillLinear;
  radial.type = swf::kFillRadial;
  bitmap.type = swf::kFillBitmapClipped;
  none.type = swf::kFillNone;
  const FillStyle* styles[] = {&linear, &radial, &bitmap, &none};
  for (int i = 0; i < 4; ++i) {
    const int x = i * 128;
    dev.addEdge(x, 31, x, 0, nullptr, styles[i], true);
    dev.addEdge(x + 64, 31, x + 64, 0, nullptr, nullptr, true);
  }
  dev.rasterize();
  const std::vector<Span> expected = {{'l', &linear.gradient, 0, 0, 64},
                                      {'r', &radial.gradient, 0, 128, 192},
                                      {'b', &bitmap, 0, 256, 320}};
  EXPECT_EQ(dev.spans, expected);
}

TEST_F(ScanTest, FullPoolDropsTheLaterEdgesAndTheRestStillDraws) {
  for (int i = 0; i < 4096; ++i) verticalBand(0, 16, 0, 31);
  EXPECT_EQ(dev.getPendingEdgeCount(), 8192);
  {
    TraceCapture trace;
    verticalBand(100, 200, 320, 351);  // row 10, past the full pool
    EXPECT_EQ(trace.texts(), (std::vector<std::string>{"seg == NULL\n", "seg == NULL\n"}));
  }
  EXPECT_EQ(dev.getPendingEdgeCount(), 8192);
  dev.rasterize();
  // 4096 left edges then 4096 right ones: every pair from a left edge fills
  EXPECT_EQ(dev.spans.size(), 4096u);
  EXPECT_EQ(rows(), std::vector<int>(4096, 0));
  EXPECT_EQ(dev.getPendingEdgeCount(), 0);
  // The scan emptied the pool: the same band is taken now.
  dev.spans.clear();
  verticalBand(100, 200, 320, 351);
  dev.rasterize();
  EXPECT_EQ(dev.spans, (std::vector<Span>{{'m', &a, 10, 100, 200}}));
}

// Clip rows 18 to 41: a box of twips 640 to 1280 on the unit fit, grown by
// two pixels on each side.
class ClipRowsTest : public ScanTest {
 protected:
  void SetUp() override {
    ScanTest::SetUp();
    dev.setClipBox(swf::MakeBounds(0, 2048, 640, 1280));
    ASSERT_EQ(dev.getClipRect().ymin, 18);
    ASSERT_EQ(dev.getClipRect().ymax, 42);
  }
};

struct ClipRowsCase {
  const char* name;
  int ya, yb;              // sub-pixel rows of a vertical band
  std::vector<int> rows;   // rows that reach the span fillers
  const char* trace;       // logged once per edge, or null
};

void PrintTo(const ClipRowsCase& c, std::ostream* os) { *os << c.name; }

class ClipRows : public ClipRowsTest, public ::testing::WithParamInterface<ClipRowsCase> {};

TEST_P(ClipRows, EdgesOutsideTheClipRowsAreDropped) {
  const ClipRowsCase& c = GetParam();
  TraceCapture trace;
  verticalBand(32, 96, c.ya, c.yb);
  EXPECT_EQ(trace.Count("above clipping limit\n"),
            c.trace && std::string(c.trace) == "above clipping limit\n" ? 2 : 0);
  EXPECT_EQ(trace.Count("below clipping limit\n"),
            c.trace && std::string(c.trace) == "below clipping limit\n" ? 2 : 0);
  dev.rasterize();
  EXPECT_EQ(rows(), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClipRows,
    ::testing::Values(
        ClipRowsCase{"WhollyAbove", 0, 96, {}, "above clipping limit\n"},
        ClipRowsCase{"EndsInTheFirstClipRow", 0, 18 * 32, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10,
                                                           11, 12, 13, 14, 15, 16, 17, 18},
                     nullptr},
        ClipRowsCase{"StartsOnTheClipEnd", 42 * 32, 44 * 32, {}, "below clipping limit\n"},
        ClipRowsCase{"StartsInTheLastClipRow", 41 * 32, 42 * 32, {41, 42}, nullptr},
        ClipRowsCase{"WhollyBelowCrossingNoScanLine", 50 * 32 + 1, 50 * 32 + 20, {},
                     "below clipping limit\n"}));

TEST_F(ScanTest, PairsEndingLeftOfTheCanvasAreSkipped) {
  // Three edges, fill on the right of each: the pair wholly left of x 0 is
  // skipped, the next one still fills; a pair ending on 0 is not skipped.
  for (int x : {-200, -100, 100}) dev.addEdge(x, 0, x, 31, &a, nullptr, false);
  dev.rasterize();
  EXPECT_EQ(dev.spans, (std::vector<Span>{{'s', &a, 0, -100, 100}}));
  dev.spans.clear();
  for (int x : {-64, 0}) dev.addEdge(x, 0, x, 31, &a, nullptr, false);
  dev.rasterize();
  EXPECT_EQ(dev.spans, (std::vector<Span>{{'s', &a, 0, -64, 0}}));
}

TEST_F(ScanTest, ARowStopsAtTheFirstPairPastTheRightLimit) {
  // The limit is 64 x 32 sub-pixels; a pair starting on it still fills.
  for (int x : {2048, 2100}) dev.addEdge(x, 0, x, 31, &a, nullptr, false);
  dev.rasterize();
  EXPECT_EQ(dev.spans, (std::vector<Span>{{'s', &a, 0, 2048, 2100}}));
  dev.spans.clear();
  for (int x : {2049, 2100}) dev.addEdge(x, 0, x, 31, &a, nullptr, false);
  dev.rasterize();
  EXPECT_TRUE(dev.spans.empty());
  // The list is not re-sorted, so an edge that runs right past the limit
  // stays first and ends its rows: row 2 draws nothing, although the pairs
  // after it lie inside the canvas.
  dev.spans.clear();
  dev.addEdge(0, 0, 3000, 64, &a, nullptr, false);
  for (int x : {100, 200, 300}) dev.addEdge(x, 0, x, 64, &a, nullptr, false);
  dev.rasterize();
  const std::vector<Span> expected = {
      {'s', &a, 0, 0, 100},    {'s', &a, 0, 100, 200}, {'s', &a, 0, 200, 300},
      {'s', &a, 1, 1500, 100}, {'s', &a, 1, 100, 200}, {'s', &a, 1, 200, 300}};
  EXPECT_EQ(dev.spans, expected);
}

TEST_F(ScanTest, CallbackReportsEveryNeighbourPairAndWritesNothing) {
  struct Got {
    std::vector<Span> spans;
  } got;
  dev.scanlineData = &got;
  dev.scanlineCallback = [](void* d, int row, int x1, int x2) {
    static_cast<Got*>(d)->spans.push_back({'c', nullptr, row, x1, x2});
  };
  for (int x : {32, 96, 200}) dev.addEdge(x, 0, x, 31, &a, nullptr, true);
  dev.rasterize();
  const std::vector<Span> expected = {{'c', nullptr, 0, 32, 96}, {'c', nullptr, 0, 96, 200}};
  EXPECT_EQ(got.spans, expected);
  EXPECT_TRUE(dev.spans.empty());
}

TEST_F(ScanTest, HostileCoordinatesStayExact) {
  // A diagonal through the canvas from far outside the 32-bit scaled range.
  dev.addEdge(-2000000000LL, -2000000000LL, 2000000000LL, 2000000000LL, nullptr, &a, false);
  dev.addEdge(1800, 2000, 1800, 0, nullptr, nullptr, false);
  dev.rasterize();
  ASSERT_FALSE(dev.spans.empty());
  for (const Span& s : dev.spans) EXPECT_EQ(s.x1, s.row * 32) << s.row;
}

TEST(ClipTest, ClipSpanAndBox) {
  Target target(64, 64);
  GraphicDevice dev(&target.t);
  dev.setMovieDimensions(2048, 2048);
  int row = 1, x1 = 40, x2 = 40;
  EXPECT_TRUE(dev.clipSpan(row, x1, x2));
  x1 = 100, x2 = 5000;
  EXPECT_FALSE(dev.clipSpan(row, x1, x2));
  EXPECT_EQ(x2, 64 * 32);  // exclusive, one past the last column: column 63 is written
  row = 63, x1 = 0, x2 = 100;
  EXPECT_FALSE(dev.clipSpan(row, x1, x2));  // and so is the bottom row
  row = 64, x1 = 0, x2 = 100;
  EXPECT_TRUE(dev.clipSpan(row, x1, x2));

  dev.setClipBox(swf::MakeBounds(100, 300, 100, 300));
  swf::BoundsRect c = dev.getClipRect();
  EXPECT_EQ(c.xmin, 1);
  EXPECT_EQ(c.xmax, 11);
  EXPECT_EQ(c.ymin, 1);
  EXPECT_EQ(c.ymax, 11);

  dev.setClipBox(swf::MakeBounds(0, 2048, 0, 2048));
  c = dev.getClipRect();
  EXPECT_EQ(c.xmax, 64);
  EXPECT_EQ(c.ymax, 64);

  dev.setClipBox(swf::MakeBounds(5000, 6000, 0, 100));  // right of the frame: empty
  c = dev.getClipRect();
  EXPECT_EQ(c.xmin, 64);
  EXPECT_EQ(c.xmax, 64);

  dev.enableClipping(false);
  EXPECT_EQ(dev.getClipRect().xmax, 64);
  EXPECT_EQ(dev.getClipRect().ymax, 64);
  dev.setClipBox(swf::MakeBounds(100, 300, 100, 300));  // ignored while off
  EXPECT_EQ(dev.getClipRect().xmin, 0);
}

TEST(BackgroundTest, FirstColourWinsAndItsClearFindsNoBackground) {
  flashtest::Canvas<swf::Xrgb32Device> c(8, 8, 4);
  EXPECT_EQ(c.device->setBackgroundColor(swf::MakeColor(10, 20, 30)), 1);
  EXPECT_EQ(c.target.updated, 0);  // the clear inside found the flag unset
  EXPECT_EQ(flashtest::Read32(c.at(3, 3)).r, 0);
  EXPECT_EQ(c.device->setBackgroundColor(swf::MakeColor(99, 99, 99)), 0);
  EXPECT_EQ(c.device->getBackgroundColor().red, 10);
  c.device->clearToBackground();
  EXPECT_EQ(flashtest::Read32(c.at(3, 3)), (flashtest::Channels{10, 20, 30}));
}

TEST(ColorTableTest, TransformsAndPreparesPixels) {
  flashtest::Canvas<swf::Rgb565Device> c(4, 4, 2);
  const swf::RgbaColor colors[] = {swf::MakeColor(255, 255, 255), swf::MakeColor(8, 4, 8)};
  swf::ColorTransform half;
  half.rMul = 0.5f;
  swf::RgbaColor* t = c.device->makeColorTable(colors, 2, &half);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t[0].red, 127);
  EXPECT_EQ(t[0].pixel, (15 << 11) | (63 << 5) | 31);
  EXPECT_EQ(t[1].pixel, 0x0021);  // red 4 >> 3 is 0
  delete[] t;
}

}  // namespace
