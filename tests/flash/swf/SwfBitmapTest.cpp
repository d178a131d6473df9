// Bitmap characters: JPEG through libjpeg with colour quantisation, and
// lossless images through zlib, pixel by pixel against what was written.
#include <gtest/gtest.h>

#include <cstdlib>

#include "flash/movie/BitmapCharacter.h"
#include "flash/swf/SwfParser.h"
#include "tests/flash/swf/SwfParseKit.h"
#include "tests/support/swf/SwfImages.h"
#include "tests/support/swf/SwfMovie.h"
#include "tests/support/swf/SwfTags.h"

using namespace swfw;
using flashtest::Messages;
using flashtest::OneFrame;
using flashtest::ParseAll;
using flashtest::Parsed;

namespace {

// Checks that each bitmap tag is loaded as a BitmapCharacter: a colour table in colorMap, one
// index byte per pixel in rows of bytesPerLine, and an optional alphaPlane. At turns an index back
// into its colour. OneFrame wraps the given tags in a one-frame movie and parses it, and Messages
// collects the error and trace text printed during that parse. JPEG output goes through colour
// reduction, so it is compared within a tolerance, while lossless output is compared exactly.
// Failing tags must leave the parser running and must leave the level's JPEG tables in place for
// later DefineBits tags.
swf::RgbaColor At(const swf::BitmapCharacter& b, int x, int y) {
  return b.colorMap[b.pixels[static_cast<size_t>(y * b.bytesPerLine + x)]];
}

// JPEG data through quantisation and dithering: near, not equal.
void ExpectNear(const swf::BitmapCharacter& b, const Image& im, int tolerance, int skipFrom = -1,
                int skipTo = -1) {
  // Sizes must match exactly before any pixel is compared. With the default skip bounds of -1, no
  // column satisfies x < skipTo, so nothing is skipped.
  ASSERT_EQ(b.width, im.width);
  ASSERT_EQ(b.height, im.height);
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x) {
      if (x >= skipFrom && x < skipTo) continue;  // the edge JPEG blurs
      const swf::RgbaColor c = At(b, x, y);
      const Rgba& want = im.at(x, y);
      ASSERT_LE(std::abs(c.red - want.r), tolerance) << x << "," << y;
      ASSERT_LE(std::abs(c.green - want.g), tolerance) << x << "," << y;
      ASSERT_LE(std::abs(c.blue - want.b), tolerance) << x << "," << y;
    }
}

// Columns 6 to 9 are skipped wherever kSplit is compared, because the edge lies within them and
// JPEG blurs it.
const Image kSplit = SplitImage(16, 8, {200, 40, 40, 255}, {40, 40, 200, 255});

TEST(SwfBitmapTest, InterchangeJpeg2) {
  Messages m;
  const Image solid = SolidImage(16, 16, {200, 40, 40, 255});
  auto p = OneFrame({DefineBitsJpeg2(21, JpegInterchange(solid)), DefineBitsJpeg2(22, JpegInterchange(kSplit))});
  auto* b = p.as<swf::BitmapCharacter>(21);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->tagVersion, 2);
  // A width of 16 needs no row padding, so bytesPerLine equals the width.
  EXPECT_EQ(b->bytesPerLine, 16);
  EXPECT_LE(b->colorCount, 256);
  EXPECT_EQ(b->alphaPlane, nullptr);
  ExpectNear(*b, solid, 24);
  ExpectNear(*p.as<swf::BitmapCharacter>(22), kSplit, 24, 6, 10);
  EXPECT_NE(m.trace().find("flash: loading jpeg (interchange)\n"), std::string::npos);
  EXPECT_EQ(m.errors(), "");
}

TEST(SwfBitmapTest, TablesThenImageInJpeg2AndDefineBits) {
  const JpegPair pair = JpegAbbreviated(kSplit);
  Bytes both = pair.tables;
  // JPEG2 data may carry its own tables in front of the image; this puts the tables from the pair
  // ahead of the image.
  both.insert(both.end(), pair.image.begin(), pair.image.end());
  Messages m;
  auto p = OneFrame({DefineBitsJpeg2(21, both), JpegTables(pair.tables), DefineBits(20, pair.image),
                     DefineBits(19, pair.image)});
  ExpectNear(*p.as<swf::BitmapCharacter>(21), kSplit, 24, 6, 10);
  ASSERT_NE(p.as<swf::BitmapCharacter>(20), nullptr);
  // DefineBits reports tagVersion 1, where JPEG2 reports 2.
  EXPECT_EQ(p.as<swf::BitmapCharacter>(20)->tagVersion, 1);
  ExpectNear(*p.as<swf::BitmapCharacter>(20), kSplit, 24, 6, 10);
  ExpectNear(*p.as<swf::BitmapCharacter>(19), kSplit, 24, 6, 10);  // the tables stay
  EXPECT_NE(m.trace().find("flash: loading jpeg (abbreviated)\n"), std::string::npos);
}

TEST(SwfBitmapTest, EndMarkerFirstIsPutRightInTheMovie) {
  // The data starts with an end-of-image marker placed before the start-of-image marker, and a
  // whole JPEG follows.
  Bytes data = {0xFF, 0xD9, 0xFF, 0xD8};
  const Bytes jpeg = JpegInterchange(kSplit);
  data.insert(data.end(), jpeg.begin(), jpeg.end());
  auto p = OneFrame({DefineBitsJpeg2(21, data)});
  ExpectNear(*p.as<swf::BitmapCharacter>(21), kSplit, 24, 6, 10);
  // The tag body starts after a 6-byte header and the id.
  const size_t at = p.bytes.size() - 4 - data.size();
  EXPECT_EQ(p.bytes[at + 1], 0xD8);
  // The parser wrote into the movie bytes: the first four bytes now read FF D8 FF D9, with the
  // start marker first.
  EXPECT_EQ(p.bytes[at + 3], 0xD9);
}

TEST(SwfBitmapTest, DefineBitsWithoutTablesFails) {
  Messages m;
  // The image holds no tables and none were given, so decoding fails. The background tag after it
  // still becomes a frame control, which shows parsing went on past the failure.
  auto p = OneFrame({DefineBits(20, JpegAbbreviated(kSplit).image), SetBackgroundColor(1, 1, 1)});
  EXPECT_EQ(p.find(20), nullptr);
  EXPECT_EQ(m.errors(), "Unable to read JPEG data\n");
  EXPECT_FALSE(p.parser->hasFailed());
  EXPECT_NE(p.parser->getMainTimeline()->getFrameControls(0), nullptr);
}

TEST(SwfBitmapTest, TablesBelongToTheirMovie) {
  Messages m;
  const JpegPair pair = JpegAbbreviated(kSplit);
  auto a = OneFrame({JpegTables(pair.tables)});
  auto b = OneFrame({DefineBits(20, pair.image)});
  // Tables given to one parsed movie do not carry over to another parse.
  EXPECT_EQ(b.find(20), nullptr);
}

// Whatever becomes of a bitmap tag, the level's tables stay for the
// DefineBits after it.
TEST(SwfBitmapTest, ARefusedBitmapLeavesTheTables) {
  const JpegPair pair = JpegAbbreviated(kSplit);
  SwfBytes huge;
  // Character 5, format 5, 65535 by 65535. That is about 4.3e9 pixels, far over the 2^24 limit,
  // behind a four-byte stream.
  huge.u16(5);
  huge.u8(5);
  huge.u16(65535);
  huge.u16(65535);
  huge.append(ZlibCompress({1, 2, 3, 4}));
  // Only the first 20 bytes of the image remain, which ends inside its header segments.
  const Bytes cutImage(pair.image.begin(), pair.image.begin() + 20);
  struct Case {
    const char* name;
    Bytes tag;
    bool kept;  // character 5 itself
    const char* errors;
  };
  const Case cases[] = {
      {"corrupt zlib", Tag(kDefineBitsLossless, {5, 0, 3, 1, 0, 1, 0, 0, 1, 2}), false,
       "Unable to read ZLIB data\n"},
      {"over 2^24 pixels", Tag(kDefineBitsLossless, huge.data()), false, "Unable to read ZLIB data\n"},
      {"unknown format", Tag(kDefineBitsLossless2, {5, 0, 7, 1, 0, 1, 0}), false,
       "Unable to read ZLIB data\n"},
      {"DefineBits cut in its header", DefineBits(5, cutImage), false, nullptr},
      {"DefineBits of one byte", DefineBits(5, {0xFF}), false, nullptr},
      {"JPEG2 of one byte", DefineBitsJpeg2(5, {0xFF}), false, nullptr},
      {"JPEG3 with bad alpha", DefineBitsJpeg3(5, JpegInterchange(kSplit), {0x78, 0x9C, 1, 2}), false,
       "Unable to read JPEG data\n"},
      {"0 x 4 lossless", DefineBitsLossless(1, 5, 5, 0, 4, 0, {}), true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Messages m;
    // The tables come first and DefineBits 20 comes last, so any case that drops or spoils the
    // tables would make character 20 fail.
    auto p = OneFrame({JpegTables(pair.tables), c.tag, DefineBits(20, pair.image)});
    EXPECT_EQ(p.find(5) != nullptr, c.kept);
    const auto* image = p.as<swf::BitmapCharacter>(20);
    EXPECT_NE(image, nullptr);
    if (image) ExpectNear(*image, kSplit, 24, 6, 10);
    // JPEG failures also carry the library's own message first.
    if (c.errors) {
      EXPECT_EQ(m.errors(), c.errors);
    } else {
      EXPECT_NE(m.errors().find("Unable to read JPEG data\n"), std::string::npos);
    }
    EXPECT_FALSE(p.parser->hasFailed());
  }
}

TEST(SwfBitmapTest, Jpeg3AlphaPlane) {
  Image faded = kSplit;
  for (size_t i = 0; i < faded.pixels.size(); ++i) faded.pixels[i].a = static_cast<uint8_t>(i * 2);
  // Alpha grows by 2 per pixel. With 16 * 8 = 128 pixels the largest alpha is 254, so the values
  // fit in uint8_t without wrapping.
  auto p = OneFrame({DefineBitsJpeg3(23, JpegInterchange(faded), ZlibAlpha(faded))});
  auto* b = p.as<swf::BitmapCharacter>(23);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->tagVersion, 3);
  ExpectNear(*b, faded, 24, 6, 10);
  ASSERT_NE(b->alphaPlane, nullptr);
  // The alpha plane is indexed the same way as the pixels; a 16-wide image has no padding, so
  // pixel i is at index i.
  for (int i = 0; i < 16 * 8; ++i) ASSERT_EQ(b->alphaPlane[static_cast<size_t>(i)], i * 2) << i;
}

TEST(SwfBitmapTest, Jpeg3WithBadAlpha) {
  Messages m;
  const Bytes jpeg = JpegInterchange(kSplit);
  SwfBytes past;
  past.u16(23);
  // The first field after the id is the alpha data offset, set to 0x7FFFFFFF, far past the end of
  // the tag.
  past.u32(0x7FFFFFFF);
  past.append(jpeg);
  // Character 24 has valid JPEG data, but its alpha stream 78 9C 01 02 does not inflate, so it is
  // refused too.
  auto p = OneFrame({Tag(kDefineBitsJpeg3, past.data()), DefineBitsJpeg3(24, jpeg, {0x78, 0x9C, 1, 2})});
  EXPECT_EQ(p.find(23), nullptr);
  EXPECT_EQ(p.find(24), nullptr);
  EXPECT_EQ(m.errors(), "Unable to read JPEG data\nUnable to read JPEG data\n");
}

TEST(SwfBitmapTest, GreyJpeg) {
  Image grey = SolidImage(16, 8, {0, 0, 0, 255});
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      // The grey steps from 0 to 240 in steps of 16 across the row.
      const uint8_t v = static_cast<uint8_t>(x * 16);
      grey.at(x, y) = {v, v, v, 255};
    }
  auto p = OneFrame({DefineBitsJpeg2(21, JpegInterchange(grey, 95, true))});
  auto* b = p.as<swf::BitmapCharacter>(21);
  ASSERT_NE(b, nullptr);
  ExpectNear(*b, grey, 24);
  for (int i = 0; i < b->colorCount; ++i) {
    // Grey input must give a grey palette: every entry has equal red, green and blue.
    EXPECT_EQ(b->colorMap[i].red, b->colorMap[i].green);
    EXPECT_EQ(b->colorMap[i].red, b->colorMap[i].blue);
  }
}

TEST(SwfBitmapTest, CutAndHostileJpegs) {
  Messages m;
  // Cut halfway through the entropy-coded data, which runs from after the
  // start-of-scan segment to the end-of-image marker.
  Bytes cut = JpegInterchange(SolidImage(64, 64, {9, 99, 199, 255}));
  size_t scan = 0;
  // FF DA is the start-of-scan marker. Its next two bytes are the segment length, high byte first,
  // and that length counts the two length bytes themselves. So the marker position + 2 + length is
  // the first byte of entropy-coded data.
  for (size_t i = 0; i + 3 < cut.size(); ++i)
    if (cut[i] == 0xFF && cut[i + 1] == 0xDA) {
      scan = i + 2 + (static_cast<size_t>(cut[i + 2]) << 8 | cut[i + 3]);
      break;
    }
  ASSERT_GT(scan, 0u);
  // The last two bytes are the end-of-image marker, so they are not counted as scan data.
  ASSERT_GT(cut.size() - 2, scan + 8);  // scan data worth cutting
  cut.resize(scan + (cut.size() - 2 - scan) / 2);
  Bytes huge = JpegInterchange(kSplit);
  for (size_t i = 0; i + 9 < huge.size(); ++i)
    if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
      huge[i + 5] = 0xEA;  // 60000 x 60000
      huge[i + 6] = 0x60;
      huge[i + 7] = 0xEA;
      huge[i + 8] = 0x60;
      break;
    }
  // Character 23 gets one byte of data and character 24 gets none; neither may be defined.
  auto p = OneFrame({DefineBitsJpeg2(21, cut), DefineBitsJpeg2(22, huge), DefineBitsJpeg2(23, {0xFF}),
                     DefineBitsJpeg2(24, {})});
  // The cut one ends at an end-of-image marker the source supplies, with
  // the library's warning; the rows decoded before the cut keep their colour.
  auto* b = p.as<swf::BitmapCharacter>(21);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->width, 64);
  EXPECT_EQ(b->height, 64);
  EXPECT_NE(m.errors().find("Premature end of JPEG file\n"), std::string::npos);
  const swf::RgbaColor top = At(*b, 0, 0);
  EXPECT_LE(std::abs(top.red - 9), 24);
  EXPECT_LE(std::abs(top.green - 99), 24);
  EXPECT_LE(std::abs(top.blue - 199), 24);
  EXPECT_EQ(p.find(22), nullptr);
  EXPECT_EQ(p.find(23), nullptr);
  EXPECT_EQ(p.find(24), nullptr);
  EXPECT_EQ(p.status, 13);
}

// Lossless images.

struct LayoutCase {
  // w is the width written in the tag, and width and bytesPerLine are what the character reports.
  // depth is the expected sourceDepth.
  int format, w, width, bytesPerLine, depth;
};

TEST(SwfBitmapTest, LosslessRowLayouts) {
  // A 13-wide image comes back three ways. Colour-mapped widens both width and bytesPerLine to 16,
  // 15-bit pads bytesPerLine to an even 14, and 32-bit keeps 13.
  for (const LayoutCase& c : {LayoutCase{3, 13, 16, 16, 1}, {4, 13, 13, 14, 2}, {5, 13, 13, 13, 4}}) {
    SCOPED_TRACE(c.format);
    const Image im = SolidImage(c.w, 2, {255, 255, 255, 255});
    Bytes data = c.format == 3 ? LosslessColormapped(c.w, 2, {{1, 2, 3, 255}}, std::vector<uint8_t>(26, 0), false)
                 : c.format == 4 ? Lossless15(im)
                                 : Lossless32(im, false);
    auto p = OneFrame({DefineBitsLossless(1, 24, c.format, c.w, 2, 0, data)});
    auto* b = p.as<swf::BitmapCharacter>(24);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->width, c.width);
    EXPECT_EQ(b->bytesPerLine, c.bytesPerLine);
    EXPECT_EQ(b->height, 2);
    EXPECT_EQ(b->sourceDepth, c.depth);
    // Both lossless tag versions report tagVersion 0.
    EXPECT_EQ(b->tagVersion, 0);
  }
}

// No columns or no rows: an empty image with the sizes and colour table a
// larger one would have, provided its stream ends where the pixels would.
TEST(SwfBitmapTest, ZeroSizedLosslessImagesLoadEmpty) {
  struct Case {
    const char* name;
    int version, format, w, h, tableSize;
    Bytes inflated;
    bool loads;
    int width, bytesPerLine, colors;
  };
  const Case cases[] = {
      {"32-bit 0 x 4", 1, 5, 0, 4, 0, {}, true, 0, 0, 0},
      {"15-bit 0 x 4", 2, 4, 0, 4, 0, {}, true, 0, 0, 0},
      {"15-bit 3 x 0", 1, 4, 3, 0, 0, {}, true, 3, 4, 0},
      {"colour-mapped 5 x 0", 1, 3, 5, 0, 1, {1, 2, 3, 4, 5, 6}, true, 8, 8, 2},
      {"colour-mapped 0 x 0 with alpha", 2, 3, 0, 0, 0, {9, 8, 7, 6}, true, 0, 0, 1},
      {"32-bit 0 x 4 with pixel bytes", 1, 5, 0, 4, 0, {1, 2, 3, 4}, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Messages m;
    auto p = OneFrame({DefineBitsLossless(c.version, 24, c.format, c.w, c.h, c.tableSize, c.inflated)});
    auto* b = p.as<swf::BitmapCharacter>(24);
    EXPECT_FALSE(p.parser->hasFailed());
    if (!c.loads) {
      EXPECT_EQ(b, nullptr);
      EXPECT_EQ(m.errors(), "Unable to read ZLIB data\n");
      continue;
    }
    EXPECT_NE(b, nullptr);
    if (!b) continue;
    EXPECT_EQ(m.errors(), "");
    EXPECT_EQ(b->width, c.width);
    EXPECT_EQ(b->height, c.h);
    EXPECT_EQ(b->bytesPerLine, c.bytesPerLine);
    EXPECT_EQ(b->colorCount, c.colors);
    // The pixel buffer is allocated even when it holds no bytes.
    EXPECT_NE(b->pixels, nullptr);
    EXPECT_EQ(b->alphaPlane != nullptr, c.format == 3 && c.version == 2);
    const size_t entry = c.version == 2 ? 4 : 3;
    for (size_t i = 0; i < static_cast<size_t>(c.colors); ++i) {
      const swf::RgbaColor& e = b->colorMap[i];
      EXPECT_EQ(e.red, c.inflated[i * entry]);
      EXPECT_EQ(e.green, c.inflated[i * entry + 1]);
      EXPECT_EQ(e.blue, c.inflated[i * entry + 2]);
      // Version 1 entries carry no alpha byte, so their alpha reads as 0.
      EXPECT_EQ(e.alpha, entry == 4 ? c.inflated[i * entry + 3] : 0);
    }
  }
}

TEST(SwfBitmapTest, ColourMappedPixelByPixel) {
  const std::vector<Rgba> palette = {{255, 0, 0, 10}, {0, 255, 0, 20}, {0, 0, 255, 30}, {9, 8, 7, 40}};
  std::vector<uint8_t> idx;
  // (i * 7) % 4 cycles through the four entries in the order 0, 3, 2, 1, so every entry is used.
  for (int i = 0; i < 5 * 3; ++i) idx.push_back(static_cast<uint8_t>((i * 7) % 4));
  for (int version : {1, 2}) {
    SCOPED_TRACE(version);
    // A table size of 3 means four entries, which matches the palette.
    auto p = OneFrame({DefineBitsLossless(version, 24, 3, 5, 3, 3,
                                          LosslessColormapped(5, 3, palette, idx, version == 2))});
    auto* b = p.as<swf::BitmapCharacter>(24);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->colorCount, 4);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        const Rgba& want = palette[idx[static_cast<size_t>(y * 5 + x)]];
        const swf::RgbaColor c = At(*b, x, y);
        EXPECT_EQ(c.red, want.r);
        EXPECT_EQ(c.green, want.g);
        EXPECT_EQ(c.blue, want.b);
        if (version == 2) {
          // The colour-mapped width 5 becomes 8, so both the pixel rows and the alpha rows are 8
          // bytes apart.
          EXPECT_EQ(b->alphaPlane[static_cast<size_t>(y * 8 + x)], want.a);
        }
      }
    if (version == 1) {
      EXPECT_EQ(b->alphaPlane, nullptr);
    }
    // Index 5 is the first padding byte of row 0, after the five real pixels.
    EXPECT_EQ(b->pixels[5], 0);  // the row padding
  }
}

TEST(SwfBitmapTest, ReducedColours) {
  struct Case {
    const char* name;
    int format;
    Bytes pixel;
    int r, g, b, a;
  };
  const Case cases[] = {
      {"15-bit white", 4, {0x7F, 0xFF}, 0xF0, 0xF0, 0xF0, 1},
      {"15-bit each channel", 4, {0x42, 0x1F}, 0x80, 0x80, 0xF0, 1},  // r 10000 g 10000 b 11111
      {"32-bit", 5, {0xFF, 0x12, 0x34, 0x56}, 0x00, 0x20, 0x40, 0xFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes data = c.pixel;
    // Each 15-bit row in the data is padded to 4 bytes, so one pixel needs a second, zero pixel
    // after it.
    if (c.format == 4) data.insert(data.end(), {0, 0});  // the row's padding pixel
    auto p = OneFrame({DefineBitsLossless(2, 24, c.format, 1, 1, 0, data)});
    auto* b = p.as<swf::BitmapCharacter>(24);
    ASSERT_NE(b, nullptr);
    const swf::RgbaColor got = At(*b, 0, 0);
    EXPECT_EQ(got.red, c.r);
    EXPECT_EQ(got.green, c.g);
    EXPECT_EQ(got.blue, c.b);
    EXPECT_EQ(got.alpha, c.a);
    EXPECT_EQ(b->alphaPlane, nullptr);
  }
}

TEST(SwfBitmapTest, ColoursEqualInTheirKeptBitsShareAnEntry) {
  Image im = SolidImage(3, 1, {0x20, 0x40, 0x60, 0x11});
  // 0x20 and 0x3F share their top three bits 001, and likewise for green and blue, so both pixels
  // reduce to one colour.
  im.at(1, 0) = {0x3F, 0x5F, 0x7F, 0x99};  // the same top three bits
  im.at(2, 0) = {0xE0, 0x00, 0x00, 0x22};
  auto p = OneFrame({DefineBitsLossless(2, 24, 5, 3, 1, 0, Lossless32(im, true))});
  auto* b = p.as<swf::BitmapCharacter>(24);
  EXPECT_EQ(b->colorCount, 2);
  EXPECT_EQ(b->pixels[0], b->pixels[1]);
  // The shared entry keeps the alpha of the first pixel that produced it, 0x11, not 0x99.
  EXPECT_EQ(b->colorMap[b->pixels[0]].alpha, 0x11);
  EXPECT_EQ(At(*b, 2, 0).red, 0xE0);
}

TEST(SwfBitmapTest, FullPaletteTakesTheNearestEntry) {
  // 512 distinct reduced colours: the first 256 make the palette.
  Image im = SolidImage(512, 1, {0, 0, 0, 255});
  for (int i = 0; i < 512; ++i)
    im.at(i, 0) = {static_cast<uint8_t>((i >> 6) << 5), static_cast<uint8_t>(((i >> 3) & 7) << 5),
                   static_cast<uint8_t>((i & 7) << 5), 255};
  auto p = OneFrame({DefineBitsLossless(1, 24, 5, 512, 1, 0, Lossless32(im, false))});
  auto* b = p.as<swf::BitmapCharacter>(24);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->colorCount, 256);
  // Entries are made in the order the colours first appear, so pixel i gets entry i.
  for (int i = 0; i < 256; ++i) ASSERT_EQ(b->pixels[static_cast<size_t>(i)], i);
  // Red 0x80 is not in the palette (it holds red 0 to 0x60): the nearest
  // entry has red 0x60 and the same green and blue.
  const swf::RgbaColor c = At(*b, 256 + 9, 0);
  EXPECT_EQ(c.red, 0x60);
  EXPECT_EQ(c.green, 0x20);
  EXPECT_EQ(c.blue, 0x20);
}

TEST(SwfBitmapTest, LosslessEdgeCases) {
  Messages m;
  // One table entry; indices past the table read a zero map.
  const Bytes oneEntry = LosslessColormapped(2, 1, {{5, 6, 7, 200}}, {0, 9}, true);
  // A stream that ends inside the colour table.
  const Bytes tableOnly = ZlibCompress({1, 2, 3, 4});
  SwfBytes early;
  // This Lossless2 tag is character 26, format 3, 2 by 2, with a table size of 3, which is four
  // RGBA entries. Its stream holds only four bytes.
  early.u16(26);
  early.u8(3);
  early.u16(2);
  early.u16(2);
  early.u8(3);
  early.append(tableOnly);
  // A stream cut short, a corrupt one, and a huge image of a few bytes.
  Bytes cut = ZlibCompress(Lossless32(SolidImage(8, 8, {1, 2, 3, 255}), false));
  cut.resize(cut.size() / 2);
  SwfBytes cutTag, corrupt, huge, format;
  // Four tags all use id 30, so none of them may define it, and each one adds one ZLIB error.
  for (SwfBytes* t : {&cutTag, &corrupt, &huge, &format}) t->u16(30);
  cutTag.u8(5);
  cutTag.u16(8);
  cutTag.u16(8);
  cutTag.append(cut);
  corrupt.u8(5);
  corrupt.u16(1);
  corrupt.u16(1);
  corrupt.append({0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0xFF});
  huge.u8(5);
  huge.u16(65535);
  huge.u16(65535);
  huge.append(ZlibCompress({1, 2, 3, 4}));
  // Format 7 has no data after the sizes.
  format.u8(7);
  format.u16(1);
  format.u16(1);
  auto p = OneFrame({DefineBitsLossless(2, 25, 3, 2, 1, 0, oneEntry), Tag(kDefineBitsLossless2, early.data()),
                     Tag(kDefineBitsLossless, cutTag.data()), Tag(kDefineBitsLossless, corrupt.data()),
                     Tag(kDefineBitsLossless, huge.data()), Tag(kDefineBitsLossless, format.data())});
  auto* one = p.as<swf::BitmapCharacter>(25);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->colorCount, 1);
  EXPECT_EQ(one->alphaPlane[0], 200);
  // Index 9 is past the single entry, so its alpha is 0.
  EXPECT_EQ(one->alphaPlane[1], 0);
  auto* e = p.as<swf::BitmapCharacter>(26);
  ASSERT_NE(e, nullptr);
  // A stream that ends inside the table still loads, with all 8 bytes of the two padded rows left
  // at index 0.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(e->pixels[static_cast<size_t>(i)], 0);
  EXPECT_EQ(p.find(30), nullptr);
  EXPECT_EQ(m.errors(),
            "Unable to read ZLIB data\nUnable to read ZLIB data\nUnable to read ZLIB data\n"
            "Unable to read ZLIB data\n");
  EXPECT_NE(m.trace().find("Zlib data error : "), std::string::npos);
  EXPECT_FALSE(p.parser->hasFailed());
}

}  // namespace
