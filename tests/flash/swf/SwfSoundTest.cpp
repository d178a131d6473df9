// Sound characters and the ADPCM decoder, against samples worked out by
// hand from the step and index tables.
#include <gtest/gtest.h>

#include <cstring>

#include "flash/movie/SoundCharacter.h"
#include "flash/swf/AdpcmDecoder.h"
#include "tests/flash/swf/SwfParseKit.h"
#include "tests/support/swf/SwfMovie.h"
#include "tests/support/swf/SwfTags.h"

using namespace swfw;
using flashtest::ParseAll;
using flashtest::Parsed;

namespace {

Parsed OneSound(int flags, uint32_t count, const Bytes& data) {
  SwfMovie m(1);
  m.add(DefineSound(30, flags, count, data)).add(ShowFrame()).add(End());
  return ParseAll(m.bytes());
}

std::vector<int> Samples(const swf::SoundCharacter& s) {
  std::vector<int> out(s.getSampleBytes() / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    int16_t v;
    std::memcpy(&v, s.samples.get() + 2 * i, 2);
    out[i] = v;
  }
  return out;
}

struct AdpcmCase {
  const char* name;
  int codeBits;
  int sample, index;
  std::vector<int> codes;
  std::vector<int> expected;
  int finalIndex;
};

TEST(SwfSoundTest, AdpcmCodesOfEveryWidth) {
  const AdpcmCase cases[] = {
      // 2-bit, step 19: 01 adds 19 + 9; 11 at step 23 takes 23 + 11; 00 at step 28 adds 14.
      {"2-bit", 2, 1000, 10, {1, 3, 0}, {1000, 1028, 994, 1008}, 13},
      // 3-bit, step 7: 011 adds 7 + 3 + 1; 110 at 11 takes 11 + 2; 001 at 13 adds 6 + 3.
      {"3-bit", 3, -500, 0, {3, 6, 1}, {-500, -489, -502, -493}, 5},
      // 4-bit, step 16: 0101 adds 16 + 4 + 2; 1101 at 23 takes 23 + 5 + 2.
      {"4-bit", 4, 0, 8, {5, 13}, {0, 22, -8}, 16},
      // 5-bit, step 130: 01011 adds 130 + 32 + 16 + 8; 10110 at 230 takes 115 + 57 + 14.
      {"5-bit", 5, 0, 30, {11, 22}, {0, 186, 0}, 35},
      // Clamps: 32000 + 5670 stays at 32767, index 63 + 8 = 71.
      {"prediction clamp", 4, 32000, 63, {7}, {32000, 32767}, 71},
      // The sign bit alone at index 0: no change, and the index stays at 0.
      {"index clamp", 4, -3, 0, {8}, {-3, -3}, 0},
  };
  for (const AdpcmCase& c : cases) {
    SCOPED_TRACE(c.name);
    AdpcmStream a(c.codeBits);
    a.header(c.sample, c.index);
    for (int code : c.codes) a.code(code);
    const Bytes data = a.bytes();
    swf::AdpcmDecoder d(data.data(), data.size(), 0);
    std::vector<int16_t> out(c.expected.size() + 2, 77);
    EXPECT_EQ(d.decode(out.data(), static_cast<int>(c.expected.size())),
              static_cast<int>(c.expected.size()));
    EXPECT_EQ(d.getCodeBits(), c.codeBits);
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(out[i], c.expected[i]) << i;
    EXPECT_EQ(out[c.expected.size()], 77);
    EXPECT_EQ(d.getStepIndex(0), c.finalIndex);
  }
}

TEST(SwfSoundTest, DefineSoundDecodesTheNotedStream) {
  auto p = OneSound(0x1E, 3, {0x80, 0x00, 0x08, 0x5D});
  auto* s = p.as<swf::SoundCharacter>(30);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getType(), swf::kSoundType);
  EXPECT_EQ(s->sampleRate, 44000);
  EXPECT_EQ(s->bytesPerSample, 2);
  EXPECT_EQ(s->stereo, 0);
  EXPECT_EQ(s->sampleCount, 3);
  EXPECT_EQ(Samples(*s), (std::vector<int>{0, 22, -8}));
}

TEST(SwfSoundTest, StereoHeaderOrderAndCarriedState) {
  AdpcmStream a(4);
  a.header(100, 0);
  a.header(-100, 63);
  a.code(1);
  a.code(1);
  const Bytes data = a.bytes();
  swf::AdpcmDecoder d(data.data(), data.size(), 1);
  int16_t out[4];
  EXPECT_EQ(d.decode(out, 1), 1);  // the state carries over to the next call
  EXPECT_EQ(d.decode(out + 2, 1), 1);
  EXPECT_EQ(out[0], 100);
  EXPECT_EQ(out[1], -100);
  EXPECT_EQ(out[2], 101);          // step 7: 7 >> 2 for the low bit, then 7 >> 3
  EXPECT_EQ(out[3], -100 + 1134);  // step 3024: 3024 >> 2 for the low bit, then 3024 >> 3
}

TEST(SwfSoundTest, EveryBlockOf4096FramesStartsWithAHeader) {
  AdpcmStream a(2);
  a.header(-7, 0);
  for (int i = 1; i < 4096; ++i) a.code(0);
  a.header(12345, 5);
  auto p = OneSound(0x12, 4097, a.bytes());
  const std::vector<int> s = Samples(*p.as<swf::SoundCharacter>(30));
  ASSERT_EQ(s.size(), 4097u);
  EXPECT_EQ(s[0], -7);
  EXPECT_EQ(s[4096], 12345);
}

struct FormatCase {
  int flags;
  uint32_t count;
  int rate, bytes, stereo;
  size_t size;
  bool decoded;
};

TEST(SwfSoundTest, FormatsRatesAndSizes) {
  const Bytes data = {0xC0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                      17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34};
  const FormatCase cases[] = {
      {0x1E, 2, 44000, 2, 0, 4, true},   // ADPCM
      {0x3E, 2, 44000, 2, 0, 4, true},   // odd formats are ADPCM too
      {0x2E, 2, 44000, 2, 0, 4, false},  // even ones are copied
      {0x0F, 10, 44000, 2, 1, 40, false},
      {0x00, 3, 5500, 1, 0, 3, false},
      {0x04, 3, 11000, 1, 0, 3, false},
      {0x09, 3, 22000, 1, 1, 6, false},
      {0x10, 100, 5500, 1, 0, 200, true},  // 8-bit ADPCM still holds 16-bit samples
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.flags);
    auto p = OneSound(c.flags, c.count, data);
    auto* s = p.as<swf::SoundCharacter>(30);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->sampleRate, c.rate);
    EXPECT_EQ(s->bytesPerSample, c.bytes);
    EXPECT_EQ(s->stereo, c.stereo);
    EXPECT_EQ(s->sampleCount, static_cast<int>(c.count));
    ASSERT_EQ(s->getSampleBytes(), c.size);
    if (c.decoded) {
      // 0xC0: 5-bit codes from a header of sample 0.
      EXPECT_EQ(s->samples[0], 0);
    } else {
      EXPECT_EQ(std::memcmp(s->samples.get(), data.data(), c.size), 0);
    }
  }
}

TEST(SwfSoundTest, ShortAndHostileSounds) {
  // Data shorter than the count: the rest stays zero.
  auto copy = OneSound(0x00, 8, {1, 2, 3});
  auto* s = copy.as<swf::SoundCharacter>(30);
  EXPECT_EQ(std::vector<uint8_t>(s->samples.get(), s->samples.get() + 8),
            (std::vector<uint8_t>{1, 2, 3, 0, 0, 0, 0, 0}));
  AdpcmStream a(4);
  a.header(500, 10);
  a.code(4);
  auto shortAdpcm = OneSound(0x12, 1000, a.bytes());
  const std::vector<int> decoded = Samples(*shortAdpcm.as<swf::SoundCharacter>(30));
  EXPECT_EQ(decoded[0], 500);
  EXPECT_NE(decoded[1], 0);
  for (size_t i = 3; i < decoded.size(); ++i) ASSERT_EQ(decoded[i], 0) << i;
  // A tag cut within its fields, and a count of four thousand million.
  SwfMovie m(1);
  m.add(Tag(kDefineSound, {31, 0, 0x02}));
  m.add(DefineSound(32, 0x1F, 0xFFFFFFFFu, {0x55}));
  m.add(ShowFrame()).add(End());
  auto p = ParseAll(m.bytes());
  EXPECT_EQ(p.status, 13);
  ASSERT_NE(p.find(31), nullptr);
  EXPECT_EQ(p.as<swf::SoundCharacter>(31)->sampleCount, 0);
  EXPECT_EQ(p.find(32), nullptr);
  EXPECT_FALSE(p.parser->hasFailed());
}

}  // namespace
