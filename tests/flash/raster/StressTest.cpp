// Fixed-seed random and hostile shapes on every pixel format: nothing may
// be read or written outside the data and the target (run under the
// sanitizers).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "flash/movie/BitmapCharacter.h"
#include "flash/movie/CharacterDictionary.h"
#include "flash/movie/ShapeCharacter.h"
#include "tests/flash/raster/FlashTestSupport.h"
#include "tests/support/swf/SwfShape.h"

namespace {

using flashtest::Canvas;
using swfw::FillStyleSpec;
using swfw::ShapeBuilder;

// Dictionary for the random bitmap fills: id 3 is an 8 x 8 bitmap with an alpha plane and id 4 is
// a shape, while ids 2 and 5 are not added here.
struct Fixture {
  swf::CharacterDictionary dict;
  Fixture() {
    auto* bm = new swf::BitmapCharacter(3);
    std::unique_ptr<uint8_t[]> px(new uint8_t[8 * 8]);
    std::unique_ptr<uint8_t[]> alpha(new uint8_t[8 * 8]);
    // Indices step by 7 and alpha values by 4, with alpha running from 0 up to 252 across the 64
    // texels.
    for (int i = 0; i < 64; ++i) px[i] = static_cast<uint8_t>(i * 7), alpha[i] = static_cast<uint8_t>(i * 4);
    std::unique_ptr<swf::RgbaColor[]> map(new swf::RgbaColor[256]);
    bm->setImage(8, 8, 8, std::move(px), std::move(map), 5, std::move(alpha));
    dict.addCharacter(bm);
    dict.addCharacter(new swf::ShapeCharacter(4, 1));
  }
};

// One target per format, reused across shapes: cleared before each draw.
template <class Device>
struct Target {
  Canvas<Device> c;
  // 48 x 40 pixels, with the movie and clip box sized at 20 units per pixel.
  explicit Target(int bpp) : c(48, 40, bpp) {
    c.device->setMovieDimensions(48 * 20, 40 * 20);
    c.device->setBackgroundColor(swf::MakeColor(0, 0, 0));
    c.device->setClipBox(swf::MakeBounds(0, 48 * 20, 0, 40 * 20));
  }
  // Draws data as a shape of each version in both modes.
  void draw(Fixture& fx, const std::vector<uint8_t>& data, const swf::AffineMatrix& m) {
    // Cleared once per call, so the three versions draw over one another.
    c.device->clearToBackground();
    swf::ColorTransform cx;
    cx.aMul = 0.75f;
    cx.rAdd = 40;
    for (int version = 1; version <= 3; ++version) {
      swf::ShapeCharacter s(1, version);
      s.setShapeData(data.data(), data.size());
      // Version 1 reads the data without styles when its size is even, so both layouts are tried
      // on the same bytes.
      s.hasStyles = version != 1 || data.size() % 2;
      s.withAlpha = version == 3;
      s.dictionary = &fx.dict;
      // Only version 2 draws with the colour transform.
      s.execute(c.device.get(), &m, version == 2 ? &cx : nullptr);
      int spans = 0;
      // The span count is never checked; the region pass only has to stay within bounds.
      s.getRegion(c.device.get(), &m, &spans, [](void* d, int, int, int) { ++*static_cast<int*>(d); });
      // The clip box is set back to the whole target before the next version draws.
      c.device->setClipBox(swf::MakeBounds(0, 48 * 20, 0, 40 * 20));
    }
    // A fatal assertion here is what the tests detect with HasFatalFailure.
    ASSERT_TRUE(c.guardsIntact());
  }
};

struct AllFormats {
  Target<swf::Rgb565Device> t16{2};
  Target<swf::Bgr24Device> t24{3};
  Target<swf::Xrgb32Device> t32{4};
  void draw(Fixture& fx, const std::vector<uint8_t>& data, const swf::AffineMatrix& m) {
    t16.draw(fx, data, m);
    t24.draw(fx, data, m);
    t32.draw(fx, data, m);
  }
};

// Kind 0 keeps the default matrix, kind 1 sets only the two scales, kind 2 adds the skew terms,
// and kind 3 keeps the skew but zeroes the scales. Scales drawn from -40..40 include mirrors.
swf::AffineMatrix RandomMatrix(std::mt19937& rng) {
  std::uniform_real_distribution<float> scale(-40.0f, 40.0f);
  std::uniform_int_distribution<int> coin(0, 3);
  swf::AffineMatrix m;
  const int kind = coin(rng);
  if (kind == 0) return m;
  m.a = scale(rng);
  m.d = scale(rng);
  if (kind >= 2) {
    m.b = scale(rng);
    m.c = scale(rng);
  }
  if (kind == 3) {
    m.a = m.d = 0.0f;  // degenerate fills and mirrored quarter turns
  }
  m.tx = std::uniform_int_distribution<int>(-40000, 40000)(rng);
  m.ty = std::uniform_int_distribution<int>(-40000, 40000)(rng);
  return m;
}

// A well-formed shape with random styles and records, coordinates from
// small to near the int range.
std::vector<uint8_t> RandomShape(std::mt19937& rng) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // Every value is drawn in its own statement: the order of draws is then
  // the same for every compiler.
  auto color = [&]() {
    swfw::Rgba c;
    c.r = static_cast<uint8_t>(pick(0, 255));
    c.g = static_cast<uint8_t>(pick(0, 255));
    c.b = static_cast<uint8_t>(pick(0, 255));
    c.a = static_cast<uint8_t>(pick(0, 255));
    return c;
  };
  const bool withAlpha = pick(0, 1) == 1;
  ShapeBuilder w;
  const int fills = pick(0, 4);
  for (int i = 0; i < fills; ++i) {
    switch (pick(0, 3)) {
      case 0:
        w.addFill(FillStyleSpec::Solid(color()));
        break;
      case 1:
      case 2: {
        std::vector<swfw::GradientStop> stops;
        // Up to ten stops, so some gradients have more than eight.
        const int n = pick(0, 10);
        for (int j = 0; j < n; ++j) {
          swfw::GradientStop stop;
          stop.ratio = pick(0, 255);
          stop.color = color();
          stops.push_back(stop);
        }
        const int type = pick(0, 1) ? 0x10 : 0x12;
        swfw::Matrix m;
        m.hasScale = true;
        m.scaleX = pick(-200000, 200000);
        m.scaleY = pick(-200000, 200000);
        m.hasRotate = pick(0, 1);
        m.rotate0 = pick(-70000, 70000);
        m.rotate1 = pick(-70000, 70000);
        m.tx = pick(-100000, 100000);
        m.ty = pick(-100000, 100000);
        w.addFill(FillStyleSpec::Gradient(type, m, stops));
        break;
      }
      default: {
        const int type = pick(0, 1) ? 0x40 : 0x41;
        // Ids 2 to 5 cover the fixture's bitmap and shape as well as ids it lacks.
        const int id = pick(2, 5);
        const int scale = pick(-3000000, 3000000);
        const int tx = pick(-5000, 5000);
        const int ty = pick(-5000, 5000);
        w.addFill(FillStyleSpec::Bitmap(type, id, swfw::Matrix::Scale(scale, scale, tx, ty)));
      }
    }
  }
  const int lines = pick(0, 3);
  for (int i = 0; i < lines; ++i) {
    swfw::LineStyleSpec line;
    line.width = pick(0, 2000);
    line.color = color();
    w.addLine(line);
  }
  w.setIndexBits(3, 2);  // indices may run past the arrays
  const int records = pick(1, 40);
  // One shape in three uses coordinates up to 2^20, and the rest stay within 3000.
  const int range = pick(0, 2) == 0 ? (1 << 20) : 3000;
  auto coordinate = [&](int lo, int hi, int divisor) { return pick(lo, hi) / divisor; };
  for (int i = 0; i < records; ++i) {
    switch (pick(0, 3)) {
      case 0: {
        const bool move = pick(0, 1);
        const int x = pick(-range, range), y = pick(-range, range);
        const int fill0 = pick(-1, 5), fill1 = pick(-1, 5), line = pick(-1, 3);
        w.change(fill0, fill1, line);  // a record of its own, with the move
        if (move) w.moveTo(x, y);
        break;
      }
      case 1: {
        const int dx = coordinate(-range, range, 8);
        const int dy = coordinate(-range, range, 8);
        w.lineTo(dx, dy);
        break;
      }
      case 2: {
        const int cdx = coordinate(-range, range, 8);
        const int cdy = coordinate(-range, range, 8);
        const int adx = coordinate(-range, range, 8);
        const int ady = coordinate(-range, range, 8);
        w.curveTo(cdx, cdy, adx, ady);
        break;
      }
      default:
        // A vertical edge of up to 4000 units in either direction.
        w.lineTo(0, pick(-4000, 4000));
    }
  }
  // One shape in four is written without its end record.
  const bool terminate = pick(0, 3) != 0;
  return w.withStyles(withAlpha, terminate);
}

TEST(StressTest, RandomWellFormedShapes) {
  Fixture fx;
  AllFormats targets;
  // Fixed seed, so every run draws the same 300 shapes.
  std::mt19937 rng(20240611);
  for (int i = 0; i < 300; ++i) {
    const std::vector<uint8_t> data = RandomShape(rng);
    targets.draw(fx, data, RandomMatrix(rng));
    // Stops at the first shape whose draw hit a fatal assertion, naming its index.
    if (HasFatalFailure()) FAIL() << "shape " << i;
  }
}

TEST(StressTest, RandomBytes) {
  Fixture fx;
  AllFormats targets;
  std::mt19937 rng(77);
  for (int i = 0; i < 600; ++i) {
    // 0 to 200 random bytes, each drawn as a shape of all three versions.
    std::vector<uint8_t> data(std::uniform_int_distribution<int>(0, 200)(rng));
    for (uint8_t& b : data) b = static_cast<uint8_t>(rng());
    targets.draw(fx, data, RandomMatrix(rng));
    if (HasFatalFailure()) FAIL() << "bytes " << i;
  }
}

TEST(StressTest, HostileGeometry) {
  Fixture fx;
  AllFormats targets;
  // A 100-pixel stroke under a x30 placement, and a move near the int
  // limit followed by edges back into view.
  ShapeBuilder zoom;
  zoom.addLine({2000, {255, 255, 255, 255}});
  zoom.change(-1, -1, 1);
  zoom.moveTo(-100000, -100000);
  zoom.lineTo(120000, 130000);
  zoom.curveTo(60000, -60000, 60000, 60000);
  swf::AffineMatrix x30;
  x30.a = x30.d = 30.0f;
  targets.draw(fx, zoom.withStyles(false), x30);

  ShapeBuilder far;
  far.addFill(FillStyleSpec::Solid({255, 0, 0, 255}));
  far.addLine({40, {0, 255, 0, 255}});
  far.change(-1, 1, 1);
  // Starts at 2^30 - 1 and steps back about 2^16 per edge, 41 times in x, so the path stays near
  // the int limit. The same bytes are then drawn once scaled by 16384 and once untransformed.
  far.moveTo((1 << 30) - 1, (1 << 30) - 1);
  far.lineTo(-(1 << 16) + 1, 0);
  for (int i = 0; i < 40; ++i) far.lineTo(-(1 << 16) + 1, -(1 << 16) + 1);
  far.lineTo(0, (1 << 16) - 1);
  const swfw::Bytes farBytes = far.withStyles(false);
  swf::AffineMatrix big;
  big.a = big.d = 16384.0f;
  targets.draw(fx, farBytes, big);
  targets.draw(fx, farBytes, swf::AffineMatrix());
}

}  // namespace
