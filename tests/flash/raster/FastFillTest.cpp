// The bitmap span filler and the background clear against the plain
// per-pixel ones (ReferenceDevice.h): random fills, matrices, spans and
// clip boxes in every pixel format must give the same bytes, guard bands
// included.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "flash/movie/BitmapCharacter.h"
#include "tests/flash/raster/FlashTestSupport.h"
#include "tests/flash/raster/ReferenceDevice.h"

namespace {

// Binds a pixel format to its fast device and its bytes per pixel, so that one typed suite runs
// every check on each of the three formats. The three instantiations use 2, 3 and 4 bytes.
template <class PixelFormat, class FastDevice, int Bytes>
struct Pair {
  using Format = PixelFormat;
  using Fast = FastDevice;
  static constexpr int kBytes = Bytes;
};
using Pairs = ::testing::Types<Pair<swf::Rgb565Format, swf::Rgb565Device, 2>,
                               Pair<swf::Bgr24Format, swf::Bgr24Device, 3>,
                               Pair<swf::Xrgb32Format, swf::Xrgb32Device, 4>>;

// Holds two 64 x 48 canvases of the same format, one drawn by the fast device and one by the
// reference device. Each test drives both with identical calls and then compares their bytes.
template <class P>
class FastFill : public ::testing::Test {
 protected:
  using Ref = flashtest::ReferenceDevice<typename P::Format>;
  flashtest::Canvas<typename P::Fast> fast{64, 48, P::kBytes};
  flashtest::Canvas<Ref> ref{64, 48, P::kBytes};
  // The fixed seed gives every run the same random sequence, so a round number reported by a
  // failure can be replayed.
  std::mt19937 rng{20240611};

  // Both bounds are inclusive, as with any std::uniform_int_distribution: pick(0, 1) yields 0 or
  // 1.
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  // Gives both devices the same movie size (64 x 20 by 48 x 20 twips) and the same background.
  // After that, their output can differ only through their filling code.
  void fit() {
    for (swf::GraphicDevice* d : {static_cast<swf::GraphicDevice*>(fast.device.get()),
                                  static_cast<swf::GraphicDevice*>(ref.device.get())}) {
      d->setMovieDimensions(64 * 20, 48 * 20);
      d->setBackgroundColor(swf::MakeColor(10, 20, 30));
    }
  }
  // The clip box always goes to both devices. A box set on one device only would make the byte
  // comparison meaningless.
  void clip(const swf::BoundsRect& box) {
    fast.device->setClipBox(box);
    ref.device->setClipBox(box);
  }
  // Compares the whole backing memory, guard bytes included, so a write outside the pixel rows
  // also counts as a mismatch.
  bool same() const { return fast.memory == ref.memory; }
  // A term of the texel matrix: zero, small or steep, either sign.
  float term() {
    // Picks one of five kinds, each equally likely. 65536 is one texel per step in 16.16, so case
    // 3 gives 1/1 to 1/9 of a texel and case 4 gives -1 to -3 whole texels.
    switch (pick(0, 4)) {
      case 0: return 0.0f;
      case 1: return static_cast<float>(pick(-65536, 65536));
      case 2: return static_cast<float>(pick(-400000, 400000));
      case 3: return 65536.0f / static_cast<float>(pick(1, 9));
      default: return -65536.0f * static_cast<float>(pick(1, 3));
    }
  }
};
TYPED_TEST_SUITE(FastFill, Pairs);

TYPED_TEST(FastFill, BitmapSpansMatchThePlainFiller) {
  this->fit();
  this->clip(swf::MakeBounds(0, 64 * 20, 0, 48 * 20));
  // Different bytes everywhere, so a pixel left alone shows.
  for (size_t i = 0; i < this->fast.memory.size(); ++i)
    if (this->fast.memory[i] != this->fast.kSentinel)
      this->fast.memory[i] = this->ref.memory[i] = static_cast<uint8_t>(this->pick(0, 255));
  for (int round = 0; round < 300; ++round) {
    // The row stride `line` exceeds the width by 0 to 3 bytes. A filler that stepped through rows
    // by width instead of by stride would read the wrong texels.
    const int w = this->pick(1, 12), h = this->pick(1, 12), line = w + this->pick(0, 3);
    const bool withAlpha = this->pick(0, 1) == 1;
    std::unique_ptr<uint8_t[]> px(new uint8_t[static_cast<size_t>(line) * h]);
    std::unique_ptr<uint8_t[]> alpha;
    // Texel values stay within 0..20, the 21 entries of `table` below. A short colorTableCount
    // leaves some texels at or past the count.
    for (int i = 0; i < line * h; ++i) px[i] = static_cast<uint8_t>(this->pick(0, 20));
    if (withAlpha) {
      alpha.reset(new uint8_t[static_cast<size_t>(line) * h]);
      // Each alpha byte is either fully opaque or a random value from 0 to 254, so opaque and
      // non-opaque texels are mixed within one bitmap.
      for (int i = 0; i < line * h; ++i) alpha[i] = static_cast<uint8_t>(this->pick(0, 1) ? 255 : this->pick(0, 254));
    }
    std::unique_ptr<swf::RgbaColor[]> map(new swf::RgbaColor[256]);
    for (int i = 0; i < 256; ++i) map[i] = swf::MakeColor(this->pick(0, 255), this->pick(0, 255), this->pick(0, 255));
    swf::BitmapCharacter bm(5);
    // setImage takes ownership of the three buffers, so px, map and alpha are empty after this
    // line.
    bm.setImage(w, h, line, std::move(px), std::move(map), 256, std::move(alpha));

    std::vector<swf::RgbaColor> table(21);
    for (swf::RgbaColor& c : table) {
      c = swf::MakeColor(this->pick(0, 255), this->pick(0, 255), this->pick(0, 255));
      // Uses the fast device's pixel value for both devices, which share one pixel format, so the
      // table itself cannot cause a mismatch.
      c.pixel = this->fast.device->pixelOf(c);
    }
    std::vector<uint8_t> alphaTable(256);
    for (uint8_t& a : alphaTable) a = static_cast<uint8_t>(this->pick(0, 255));
    swf::FillStyle f;
    f.type = swf::kFillBitmap;
    f.bitmap = &bm;
    f.colorTable = table.data();
    // One fill in four draws a colour count from 0 to 21; the rest use all 21 entries.
    f.colorTableCount = this->pick(0, 3) == 0 ? this->pick(0, 21) : 21;
    f.alphaTable = withAlpha && this->pick(0, 1) ? alphaTable.data() : nullptr;
    f.bitmapMatrix.a = this->term();
    f.bitmapMatrix.b = this->term();
    f.bitmapMatrix.c = this->pick(0, 1) ? 0.0f : this->term();
    f.bitmapMatrix.d = this->term();
    // A whole offset of -30 to 30 texels in 16.16, plus a fraction of up to about ±1.07 texels
    // (70000 / 65536).
    f.bitmapMatrix.tx = static_cast<int64_t>(this->pick(-30, 30)) * 65536 + this->pick(-70000, 70000);
    f.bitmapMatrix.ty = static_cast<int64_t>(this->pick(-30, 30)) * 65536 + this->pick(-70000, 70000);
    // In one round in ten, tx becomes 2^33 to 2^40, a value that a 32-bit integer would wrap.
    if (this->pick(0, 9) == 0) f.bitmapMatrix.tx = int64_t(1) << this->pick(33, 40);
    // Odd rounds replace the random matrix with an enlargement of 1 to 5 times, with no rotation
    // and a small negative offset.
    if (round % 2) {
      // Enlarged and unrotated, on the canvas: texel rows repeat over rows.
      f.bitmapMatrix.a = 65536.0f / static_cast<float>(this->pick(1, 5));
      f.bitmapMatrix.d = 65536.0f / static_cast<float>(this->pick(1, 5));
      f.bitmapMatrix.b = f.bitmapMatrix.c = 0.0f;
      f.bitmapMatrix.tx = -this->pick(0, 4 * 65536);
      f.bitmapMatrix.ty = -this->pick(0, 4 * 65536);
    }
    // Each fill is one scan, as in a shape's draw.
    this->fast.device->rasterize();
    // Both devices begin a new scan at the same point, so any state they keep per scan stays in
    // step.
    this->ref.device->rasterize();
    for (int s = 0; s < 8; ++s) {
      // Rows -2, -1 and 48 to 50 lie off the 48-row canvas, and x2 can be smaller than x1. The odd
      // spans are compared along with the normal ones.
      const int row = this->pick(-2, 50);
      const int x1 = this->pick(-300, 2200), x2 = x1 + this->pick(-10, 2400);
      this->fast.device->spanBitmap(&f, row, x1, x2);
      this->ref.device->spanBitmap(&f, row, x1, x2);
    }
    // Rows one after another, as a scan fills a shape: enlarged texel
    // rows repeat.
    const int top = this->pick(-2, 40), x1 = this->pick(-100, 1000), x2 = x1 + this->pick(0, 1500);
    // Ten consecutive rows with one x range, so successive rows reuse the same enlarged texel row.
    for (int row = top; row < top + 10; ++row) {
      this->fast.device->spanBitmap(&f, row, x1, x2);
      this->ref.device->spanBitmap(&f, row, x1, x2);
    }
    // Stops at the first round that differs; with the fixed seed, that round can be replayed.
    ASSERT_TRUE(this->same()) << "round " << round;
  }
  // Checked once after all rounds, to catch any write into the fast canvas's guard area.
  EXPECT_TRUE(this->fast.guardsIntact());
}

// A target whose rows follow one another with no gap, inside one guard
// row above and below, its first pixel offset bytes into a row.
template <class Device>
struct Packed {
  // Fills every byte outside the target, so the first and last bytes, which lie in the guard rows,
  // show any stray write.
  static constexpr uint8_t kSentinel = 0xA5;
  // Holds h + 2 rows of w x bpp bytes: one guard row, the target rows, then one guard row. For
  // example, 37 x 4 x 13 = 1924 bytes.
  std::vector<uint8_t> memory;
  swf::RenderTarget target;
  std::unique_ptr<Device> device;
  Packed(int w, int h, int bpp, int offset)
      : memory(static_cast<size_t>(w) * bpp * (h + 2), kSentinel) {
    // The target starts after the whole first guard row, plus `offset` bytes. With offset 1 or 2,
    // the pixels no longer fall on pixel-size boundaries.
    target = swf::PackedTarget(&memory[static_cast<size_t>(w) * bpp + static_cast<size_t>(offset)], w,
                               h, bpp);
    device.reset(new Device(&target));
    device->setMovieDimensions(w * 20, h * 20);
  }
};

TYPED_TEST(FastFill, ClearMatchesThePlainClear) {
  this->fit();
  // Rows in one block, each colour (bytes alike or not), pixels aligned
  // or not.
  const swf::RgbaColor colours[] = {swf::MakeColor(10, 20, 30), swf::MakeColor(0, 0, 0),
                                    swf::MakeColor(255, 255, 255), swf::MakeColor(7, 7, 7)};
  for (int offset : {0, 1, 2}) {
    for (swf::RgbaColor colour : colours) {
      Packed<typename TypeParam::Fast> a(37, 11, TypeParam::kBytes, offset);
      Packed<typename TestFixture::Ref> b(37, 11, TypeParam::kBytes, offset);
      for (auto* d : {static_cast<swf::GraphicDevice*>(a.device.get()),
                      static_cast<swf::GraphicDevice*>(b.device.get())}) {
        d->setBackgroundColor(colour);
        // The clip box extends 100 twips beyond the target on every side, so the clear is compared
        // where the clip box is larger than the target.
        d->setClipBox(swf::MakeBounds(-100, 37 * 20 + 100, -100, 11 * 20 + 100));
        d->clearToBackground();
      }
      EXPECT_EQ(a.memory, b.memory);
      // The first and last bytes lie in the guard rows, so they must still hold the sentinel after
      // the clear.
      EXPECT_EQ(a.memory.front(), a.kSentinel);
      EXPECT_EQ(a.memory.back(), a.kSentinel);
    }
  }
  // Clip boxes may lie partly or wholly off the canvas, and a negative extent from pick(-50, ...)
  // makes them inverted.
  for (int round = 0; round < 200; ++round) {
    const int x0 = this->pick(-400, 1400), y0 = this->pick(-400, 1100);
    this->clip(swf::MakeBounds(x0, x0 + this->pick(-50, 1500), y0, y0 + this->pick(-50, 1200)));
    // Paint something under it first, so the clear has to cover it.
    swf::FillStyle f;
    f.color = swf::MakeColor(this->pick(0, 255), 200, 100);
    f.color.pixel = this->fast.device->pixelOf(f.color);
    // Paints every third row from 0 to 64 x 32, so each clear has colour to cover wherever its
    // clip box falls.
    for (int row = 0; row < 48; row += 3) {
      this->fast.device->spanSolid(&f, row, 0, 64 * 32);
      this->ref.device->spanSolid(&f, row, 0, 64 * 32);
    }
    this->fast.device->clearToBackground();
    this->ref.device->clearToBackground();
    ASSERT_TRUE(this->same()) << "round " << round;
    // The update area recorded by each target must match as well as the pixels.
    EXPECT_EQ(this->fast.target.updateWidth, this->ref.target.updateWidth);
    EXPECT_EQ(this->fast.target.updateHeight, this->ref.target.updateHeight);
  }
  EXPECT_TRUE(this->fast.guardsIntact());
}

}  // namespace
