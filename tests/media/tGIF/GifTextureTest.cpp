/*
 * Checks that the tGIF texture turns GIF bytes into one 32-bit word per pixel, with red in the low
 * byte and alpha 0xFF, and that it refuses files it cannot use without touching what it already
 * holds. Each test builds a file with the gif writer helpers, hands it to LoadTexture through a
 * BaseResource, and compares the copied-out width, height and pixels with what the palette
 * predicts. The parameterised suites cover blocks that must be skipped before the image, refused
 * files and zero-sized images. The last tests use a recording renderer to see when UpdateSettings
 * creates and uploads a renderer texture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kernel/BaseResource.h"
#include "kernel/Kernel.h"
#include "tests/support/KernelTeardown.h"
#include "media/tGIF/tGIF.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/gif/GifWriter.h"

namespace {

using gif::Rgb;

// Four distinct colours, so any swapped index or channel shows up; index 3 also has three
// different nonzero channels.
const std::vector<Rgb> kFour = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}};

// Packs a colour the way the loader is expected to store it: {255, 0, 0} gives 0xFF0000FF and {10,
// 20, 30} gives 0xFF1E140A.
uint32_t Word(Rgb c) { return c.r | (c.g << 8) | (c.b << 16) | 0xFF000000u; }

// Snapshot of a texture after one load, taken before the resource is released.
struct Loaded {
  bool ok = false;
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

// Width and height are read even when LoadTexture fails, so the refused tests can check that the
// old values survived. The pixel count is computed in size_t so that large sides cannot overflow
// int. The pixels are copied before Deinit releases the resource data.
Loaded Load(tGIF& texture, const std::vector<uint8_t>& bytes) {
  BaseResource resource("image.gif");
  resource.SetData(bytes.data(), static_cast<int>(bytes.size()));
  Loaded l;
  l.ok = texture.LoadTexture(&resource);
  l.width = texture.m_iWidth;
  l.height = texture.m_iHeight;
  if (texture.m_pPixels)
    l.pixels.assign(texture.m_pPixels, texture.m_pPixels + size_t(l.width) * l.height);
  resource.Deinit();
  return l;
}

// Fresh texture for tests that need no earlier state.
Loaded Load(const std::vector<uint8_t>& bytes) {
  tGIF texture;
  return Load(texture, bytes);
}

// 4 x 3, every colour of kFour, in an order that tells rows apart.
gif::Image Small() { return {4, 3, {0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 3, 3}}; }

// Indices past the end of the palette map to opaque black. For example, index 2 with a two-entry
// palette gives 0xFF000000, as the missing-global-table test expects.
std::vector<uint32_t> Expected(const gif::Image& image, const std::vector<Rgb>& palette) {
  std::vector<uint32_t> out;
  for (uint8_t i : image.indices) out.push_back(i < palette.size() ? Word(palette[i]) : 0xFF000000u);
  return out;
}

// Options with only the LZW minimum code size set and every other encoder option at its default.
gif::LzwOptions Bits(int m) {
  gif::LzwOptions o;
  o.minCodeSize = m;
  return o;
}

// 60,000 noisy 8-bit indices fill the LZW table many times over, so the decoder has to handle
// full-width codes and table resets.
TEST(GifTexture, EightBitImageWithFullTablesAndTwelveBitCodes) {
  gif::Image image{300, 200, std::vector<uint8_t>(300 * 200)};
  std::vector<Rgb> palette(256);
  for (int i = 0; i < 256; ++i) palette[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)};
  uint32_t s = 1;
  // Each index is the top byte of a linear congruential step, spreading the values over all 256
  // palette entries.
  for (uint8_t& v : image.indices) v = static_cast<uint8_t>((s = s * 1103515245u + 12345u) >> 24);
  const Loaded l = Load(gif::WriteGif(image, palette));
  ASSERT_TRUE(l.ok);
  EXPECT_EQ(l.width, 300);
  EXPECT_EQ(l.height, 200);
  EXPECT_EQ(l.pixels, Expected(image, palette));
}

// Two colours give the smallest table the writer emits, one bit per index.
TEST(GifTexture, OneBitImageHasATwoEntryTable) {
  gif::Image image{5, 2, {0, 1, 1, 0, 1, 1, 1, 0, 0, 0}};
  const std::vector<Rgb> two = {{1, 2, 3}, {250, 251, 252}};
  const auto bytes = gif::WriteGif(image, two);
  ASSERT_EQ(bytes[10] & 0x87, 0x80);  // global table of 2^(0+1) entries
  const Loaded l = Load(bytes);
  ASSERT_TRUE(l.ok);
  EXPECT_EQ(l.pixels, Expected(image, two));
}

// Viewing the first two words as bytes, pixel 0 (kFour[0]) must read 255,0,0,255 and pixel 1 must
// read 0,255,0,255.
TEST(GifTexture, PixelWordsHoldRedInTheLowestByteAndOpaqueAlpha) {
  const Loaded l = Load(gif::WriteGif(Small(), kFour));
  ASSERT_TRUE(l.ok);
  const uint8_t* b = reinterpret_cast<const uint8_t*>(l.pixels.data());
  EXPECT_EQ(std::vector<uint8_t>(b, b + 8), (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255}));
}

// Blocks that come before the image and must be skipped whole, each
// holding the bytes the block loop would otherwise take as introducers.
struct Preamble {
  // Shown as the test name suffix.
  const char* name;
  std::vector<uint8_t> bytes;
};

// Lets gtest print the case name instead of a byte dump.
void PrintTo(const Preamble& p, std::ostream* os) { *os << p.name; }

class GifExtensions : public ::testing::TestWithParam<Preamble> {};

// The preamble goes between the header and the image descriptor, and the result must match a file
// without it.
TEST_P(GifExtensions, AreSkippedByTheirSubBlocks) {
  gif::GifBuilder b;
  b.Header(4, 3, kFour).Raw(GetParam().bytes).ImageBlock(Small(), {}, Bits(2)).Trailer();
  const Loaded l = Load(b.Bytes());
  ASSERT_TRUE(l.ok);
  EXPECT_EQ(l.width, 4);
  EXPECT_EQ(l.height, 3);
  EXPECT_EQ(l.pixels, Expected(Small(), kFour));
}

// Builds just one extension block. subBlock sets the data chunk size, so a small value splits the
// data over several sub-blocks.
std::vector<uint8_t> Ext(uint8_t label, std::vector<uint8_t> data, int subBlock = 255) {
  gif::GifBuilder b;
  b.Extension(label, data, subBlock);
  return b.Bytes();
}

// 0x2C, 0x21 and 0x3B are GIF's image, extension and trailer introducers. Each entry hides one
// inside extension data, which only skipping by sub-block lengths steps over correctly.
const Preamble kPreambles[] = {
    // Delay 44 hundredths: the 0x2C follows the first zero byte.
    {"graphic_control_delay_44", {0x21, 0xF9, 0x04, 0x00, 0x2C, 0x00, 0x00, 0x00}},
    {"graphic_control_delay_33", {0x21, 0xF9, 0x04, 0x00, 0x21, 0x00, 0x00, 0x00}},
    {"graphic_control_delay_59", {0x21, 0xF9, 0x04, 0x00, 0x3B, 0x00, 0x00, 0x00}},
    {"graphic_control_transparent_44", {0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x2C, 0x00}},
    {"comment_with_introducer_bytes", Ext(0xFE, {'a', 0x00, 0x2C, 0x3B, 0x21, 0x00, 0x2C})},
    {"application_in_short_sub_blocks",
     Ext(0xFF, {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 0x03, 0x01, 0x00, 0x00}, 3)},
    {"two_extensions_and_a_stray_byte",
     [] {
       // A comment extension whose data is two trailer bytes.
       auto v = Ext(0xFE, {0x3B, 0x3B});
       // A lone zero byte between blocks, which the loader must pass over.
       v.push_back(0x00);
       // A graphic control extension after the stray byte whose data holds an image introducer.
       auto w = Ext(0xF9, {0x00, 0x2C, 0x01, 0x00});
       v.insert(v.end(), w.begin(), w.end());
       return v;
     }()},
};

INSTANTIATE_TEST_SUITE_P(Blocks, GifExtensions, ::testing::ValuesIn(kPreambles),
                         [](const auto& info) { return std::string(info.param.name); });

// The local table replaces only as many entries as it has. Indices 0 and 1 come from local, while
// 5 and 7 still come from global.
TEST(GifTexture, LocalTableLoadsOverTheGlobalOne) {
  const std::vector<Rgb> global = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}, {6, 6, 6}, {7, 7, 7}, {8, 8, 8}};
  const std::vector<Rgb> local = {{100, 0, 0}, {0, 100, 0}};  // entries 0 and 1 only
  gif::Image image{4, 1, {0, 1, 5, 7}};
  gif::GifBuilder b;
  b.Header(4, 1, global).ImageBlock(image, local, Bits(3)).Trailer();
  const Loaded l = Load(b.Bytes());
  ASSERT_TRUE(l.ok);
  EXPECT_EQ(l.pixels, (std::vector<uint32_t>{Word(local[0]), Word(local[1]), Word(global[5]),
                                             Word(global[7])}));
}

// Entry 2 is set by neither table and must come out opaque black.
TEST(GifTexture, NoGlobalTableLeavesTheUnsetEntriesBlack) {
  gif::Image image{3, 1, {0, 1, 2}};
  gif::GifBuilder b;
  b.Header(3, 1, {}).ImageBlock(image, {{9, 9, 9}, {8, 8, 8}}, Bits(2)).Trailer();
  const Loaded l = Load(b.Bytes());
  ASSERT_TRUE(l.ok);
  EXPECT_EQ(l.pixels, (std::vector<uint32_t>{Word({9, 9, 9}), Word({8, 8, 8}), 0xFF000000u}));
}

// The image is placed at (100, 50) on a 640 x 480 screen, yet the texture takes the descriptor's 4
// x 3 and ignores the screen size and offset.
TEST(GifTexture, ImageSmallerThanTheScreenKeepsItsOwnSize) {
  gif::GifBuilder b;
  const auto data = gif::EncodeImageData(Small().indices.data(), 12, Bits(2));
  // The ImageBlock overload takes position, size, local table, interlace flag and ready-encoded
  // data.
  b.Header(640, 480, kFour).ImageBlock(100, 50, 4, 3, {}, false, data).Trailer();
  const Loaded l = Load(b.Bytes());
  ASSERT_TRUE(l.ok);
  EXPECT_EQ(l.width, 4);
  EXPECT_EQ(l.height, 3);
}

// The interlace flag is set, yet the pixels are expected in stored order. Index 2 is also expected
// opaque even after the graphic control block.
TEST(GifTexture, InterlacedRowsStayInStoredOrderAndTransparencyIsOpaque) {
  gif::Image image{1, 4, {0, 1, 2, 3}};
  gif::GifBuilder b;
  b.Header(1, 4, kFour).GraphicControl(0, 2);
  b.ImageBlock(0, 0, 1, 4, {}, true, gif::EncodeImageData(image.indices.data(), 4, Bits(2))).Trailer();
  const Loaded l = Load(b.Bytes());
  ASSERT_TRUE(l.ok);
  EXPECT_EQ(l.pixels, Expected(image, kFour));
}

// Frames after the first are ignored, so the all-index-3 second frame must not show.
TEST(GifTexture, AnimationGivesItsFirstImage) {
  gif::Image second{4, 3, std::vector<uint8_t>(12, 3)};
  gif::GifBuilder b;
  b.Header(4, 3, kFour, "89a").GraphicControl(44).ImageBlock(Small(), {}, Bits(2));
  b.GraphicControl(44).ImageBlock(second, {}, Bits(2)).Trailer();
  EXPECT_EQ(Load(b.Bytes()).pixels, Expected(Small(), kFour));
}

// The six signature bytes are not checked; even arbitrary text loads.
TEST(GifTexture, AnySixLeadingBytesAreAccepted) {
  auto bytes = gif::WriteGif(Small(), kFour);
  for (const char* head : {"GIF87a", "GIF89a", "xyz123"}) {
    std::memcpy(bytes.data(), head, 6);
    EXPECT_TRUE(Load(bytes).ok) << head;
  }
}

// Indices run only over 1..3, so any entry-0 pixel must be fill for the part lost when the file is
// cut. For example, i = 0 gives 1 + 0 % 3 = 1.
TEST(GifTexture, TruncatedImageDataKeepsWhatWasDecodedAndShowsEntryZeroAfter) {
  gif::Image image{64, 64, std::vector<uint8_t>(64 * 64)};
  for (size_t i = 0; i < image.indices.size(); ++i) image.indices[i] = 1 + (i * 7 / 64) % 3;
  auto bytes = gif::WriteGif(image, kFour);
  bytes.resize(bytes.size() / 2);
  const Loaded l = Load(bytes);
  ASSERT_TRUE(l.ok);
  // The buffer keeps the full 64 x 64 size even though only part was decoded.
  ASSERT_EQ(l.pixels.size(), 64u * 64u);
  EXPECT_EQ(l.pixels[0], Word(kFour[image.indices[0]]));
  EXPECT_EQ(l.pixels.back(), Word(kFour[0]));
}

// Minimum code sizes 1 and 10 make the decoder refuse the data, as LzwDecoderTest shows, but the
// load still succeeds with every pixel set to entry 0.
TEST(GifTexture, RefusedCodeSizeSucceedsWithEntryZeroEverywhere) {
  for (uint8_t m : {1, 10}) {
    gif::GifBuilder b;
    // Image data is the code-size byte, one two-byte sub-block and the terminator.
    b.Header(2, 2, kFour).ImageBlock(0, 0, 2, 2, {}, false, {m, 0x02, 0x84, 0x0B, 0x00}).Trailer();
    const Loaded l = Load(b.Bytes());
    ASSERT_TRUE(l.ok) << int(m);
    EXPECT_EQ(l.pixels, std::vector<uint32_t>(4, Word(kFour[0]))) << int(m);
  }
}

// Files that hold no usable image: LoadTexture fails and the texture keeps
// what it had.
struct Refused {
  // Shown as the test name suffix.
  const char* name;
  std::vector<uint8_t> bytes;
};

// Prints the case name for gtest.
void PrintTo(const Refused& r, std::ostream* os) { *os << r.name; }

class GifRefused : public ::testing::TestWithParam<Refused> {};

// A good 4 x 3 load comes first, so the checks after the failed load see the values it left.
TEST_P(GifRefused, LeavesTheTextureAsItWas) {
  tGIF texture;
  ASSERT_TRUE(Load(texture, gif::WriteGif(Small(), kFour)).ok);
  const Loaded l = Load(texture, GetParam().bytes);
  EXPECT_FALSE(l.ok);
  EXPECT_EQ(l.width, 4);
  EXPECT_EQ(l.height, 3);
  EXPECT_EQ(l.pixels, Expected(Small(), kFour));
}

// A valid file for Small() cut to its first n bytes.
std::vector<uint8_t> Cut(size_t n) {
  auto v = gif::WriteGif(Small(), kFour);
  v.resize(n);
  return v;
}

// A 1 x 1 screen with a w x h image descriptor, so only the descriptor's sides decide whether the
// size limits apply.
std::vector<uint8_t> Descriptor(int w, int h) {
  gif::GifBuilder b;
  b.Header(1, 1, kFour).ImageBlock(0, 0, w, h, {}, false, {2, 0x02, 0x84, 0x0B, 0x00}).Trailer();
  return b.Bytes();
}

// Cut(9) stops inside the 13 header bytes. Cut(13 + 11) stops one byte short of kFour's 12-byte
// table. Cut(13 + 12 + 6) stops inside the image descriptor.
const Refused kRefused[] = {
    {"empty", {}},
    {"header_cut", Cut(9)},
    {"global_table_cut", Cut(13 + 11)},
    {"descriptor_cut", Cut(13 + 12 + 6)},
    {"trailer_before_image",
     [] {
       // The trailer ends the block loop before the image that follows it is reached.
       gif::GifBuilder b;
       b.Header(4, 3, kFour).Trailer().ImageBlock(Small(), {}, Bits(2));
       return b.Bytes();
     }()},
    {"no_image_before_the_end",
     [] {
       // Stray zero bytes and an unknown byte, then end of data with no image found.
       gif::GifBuilder b;
       b.Header(4, 3, kFour).Raw({0x00, 0x00, 0x01});
       return b.Bytes();
     }()},
    {"extension_cut", [] {
       // A sub-block that claims 16 bytes but supplies only two.
       gif::GifBuilder b;
       b.Header(4, 3, kFour).Raw({0x21, 0xFE, 0x10, 'a', 'b'});
       return b.Bytes();
     }()},
    {"local_table_cut", [] {
       gif::GifBuilder b;
       // Flags 0x87 ask for a 256-entry local table (768 bytes), but only three bytes follow.
       b.Header(4, 3, kFour).Raw({0x2C, 0, 0, 0, 0, 4, 0, 3, 0, 0x87, 1, 2, 3});
       return b.Bytes();
     }()},
    {"width_65535_height_65535", Descriptor(65535, 65535)},
    {"side_above_16384", Descriptor(16385, 1)},
    {"pixels_above_2_to_26", Descriptor(16384, 4097)},
    // An empty image still has its sides checked.
    {"zero_width_height_above_16384", Descriptor(0, 16385)},
};

INSTANTIATE_TEST_SUITE_P(Files, GifRefused, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// Side lengths of an image that has no pixels.
struct Empty {
  const char* name;
  int width, height;
};

// Prints the case name for gtest.
void PrintTo(const Empty& e, std::ostream* os) { *os << e.name; }

class GifEmpty : public ::testing::TestWithParam<Empty> {};

// The texture is tied to a kernel whose renderer records calls, so UpdateSettings can be observed.
TEST_P(GifEmpty, LoadsAsAnImageOfNoPixelsInPlaceOfTheOldOne) {
  ScopedTestKernel kernel;
  RecordingRenderer renderer;
  kernel->m_pRenderer = &renderer;
  tGIF texture;
  texture.m_pKernel = kernel.get();
  ASSERT_TRUE(Load(texture, gif::WriteGif(Small(), kFour)).ok);
  const Empty& c = GetParam();
  const Loaded l = Load(texture, Descriptor(c.width, c.height));
  EXPECT_TRUE(l.ok);
  EXPECT_EQ(l.width, c.width);
  EXPECT_EQ(l.height, c.height);
  // The copy is empty because the zero-sized load yields no pixels to copy.
  EXPECT_TRUE(l.pixels.empty());
  // The empty image goes to the renderer as the new image, at its own size.
  EXPECT_TRUE(texture.UpdateSettings());
  EXPECT_EQ(renderer.CallsStartingWith("UploadTexture"),
            std::vector<std::string>{"UploadTexture(" + std::to_string(c.width) + "," +
                                     std::to_string(c.height) + ")"});
  // The renderer is destroyed before the kernel, so the kernel must not keep pointing at it.
  kernel->m_pRenderer = nullptr;
}

// Each case has a zero side; 16384 is the largest side the refused cases leave accepted.
INSTANTIATE_TEST_SUITE_P(Sizes, GifEmpty,
                         ::testing::Values(Empty{"zero_width", 0, 5}, Empty{"zero_height", 5, 0},
                                           Empty{"zero_by_zero", 0, 0},
                                           Empty{"zero_by_16384", 0, 16384},
                                           Empty{"16384_by_zero", 16384, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The texture is created through the kernel's class registry by file extension, then loaded twice.
TEST(GifTexture, UpdateSettingsCreatesOneRendererTextureAndKeepsItAcrossLoads) {
  ScopedTestKernel kernel;
  RecordingRenderer renderer;
  kernel->m_pRenderer = &renderer;
  CreateClass_tGIF(kernel.get());
  BasePlugin* object = kernel->CreateByExtension("picture.gif");
  ASSERT_NE(object, nullptr);
  ASSERT_EQ(object->Kind(), KindTexture);
  tGIF* texture = static_cast<tGIF*>(object);
  EXPECT_EQ(texture->GetTextureId(), kNoTexture);

  ASSERT_TRUE(Load(*texture, gif::WriteGif(Small(), kFour)).ok);
  // The renderer handle is created by UpdateSettings only.
  EXPECT_EQ(texture->GetTextureId(), kNoTexture);  // loading leaves the handle alone
  EXPECT_TRUE(texture->UpdateSettings());
  GLTexture* first = texture->GetTextureId();
  EXPECT_NE(first, kNoTexture);
  ASSERT_TRUE(Load(*texture, gif::WriteGif({2, 2, {0, 1, 2, 3}}, kFour)).ok);
  EXPECT_TRUE(texture->UpdateSettings());
  // A second load reuses the same handle, so CreateTexture is recorded once while each load's size
  // is uploaded.
  EXPECT_EQ(texture->GetTextureId(), first);
  EXPECT_EQ(renderer.CallsStartingWith("CreateTexture").size(), 1u);
  EXPECT_EQ(renderer.CallsStartingWith("UploadTexture"),
            (std::vector<std::string>{"UploadTexture(4,3)", "UploadTexture(2,2)"}));
  // The object came from CreateByExtension, and the test deletes it itself.
  delete texture;
  kernel->m_pRenderer = nullptr;
}

// With no image loaded, UpdateSettings still creates a handle but uploads nothing.
TEST(GifTexture, UpdateSettingsWithoutPixelsUploadsNothing) {
  ScopedTestKernel kernel;
  RecordingRenderer renderer;
  kernel->m_pRenderer = &renderer;
  tGIF texture;
  texture.m_pKernel = kernel.get();
  EXPECT_TRUE(texture.UpdateSettings());
  EXPECT_EQ(renderer.CallsStartingWith("CreateTexture").size(), 1u);
  EXPECT_TRUE(renderer.CallsStartingWith("UploadTexture").empty());
  kernel->m_pRenderer = nullptr;
}

// Fixed identity values, an Update that reports success, and a Create that ignores its name
// argument and returns an unnamed new object the caller must delete.
TEST(GifTexture, ClassFacts) {
  tGIF texture;
  EXPECT_EQ(texture.ClassId(), StringToId("tGIF"));
  EXPECT_EQ(texture.Kind(), 4);
  EXPECT_STREQ(texture.Description(), "Compusewer GIF :) Texture Loader");
  RenderContext ctx{};
  EXPECT_TRUE(texture.Update(&ctx));
  BasePlugin* copy = texture.Create("ignored");
  EXPECT_STREQ(copy->m_szName, "");
  delete copy;
}

}  // namespace
