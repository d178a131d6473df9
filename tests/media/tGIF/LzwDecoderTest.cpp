/*
 * Tests the GIF LZW decoder alone, taking image data (minimum code size byte, then sub-blocks) and
 * writing at most a given count of indices. Round trips compare its output with the writer's
 * encoder over many option mixes. Hand-packed code streams pin down code-width growth, the code
 * being defined, clears and where the output must stop. Damaged, cut and random streams show that
 * the decoder stops inside the output bounds. The 0xEE fill in the helper marks bytes the decoder
 * never wrote.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/Random.h"
#include "media/tGIF/LzwDecoder.h"
#include "tests/support/gif/GifWriter.h"

namespace {

// Indices below 2^bits: noise, long runs, or a few repeating patterns that
// make the encoder emit many codes that are defined by their own use.
std::vector<uint8_t> MakeIndices(size_t count, int bits, const std::string& kind, uint32_t seed) {
  // Colours is capped at 256, so for 9 bits the indices still fit a byte and stay below 2^9.
  std::vector<uint8_t> v(count);
  const int colours = 1 << (bits > 8 ? 8 : bits);
  RuntimeSrand(seed);
  for (size_t i = 0; i < count; ++i) {
    // Noise draws from the seeded generator; runs change value every 97 indices; pattern puts 1 at
    // every third index and 0 elsewhere.
    if (kind == "noise") v[i] = static_cast<uint8_t>(RuntimeRand() % colours);
    else if (kind == "runs") v[i] = static_cast<uint8_t>((i / 97) % colours);
    else v[i] = static_cast<uint8_t>((i % 3 == 0 ? 1 : 0) % colours);  // "pattern"
  }
  // Flat first passes through the pattern branch and is then overwritten with the top colour,
  // giving long strings of one index.
  if (kind == "flat") v.assign(count, static_cast<uint8_t>(colours - 1));
  return v;
}

// The output starts as 0xEE so that bytes the decoder never wrote can be told apart from decoded
// indices.
std::vector<uint8_t> Decode(const std::vector<uint8_t>& data, size_t count, size_t* written = nullptr,
                            int* status = nullptr) {
  std::vector<uint8_t> out(count, 0xEE);
  LzwDecoder lzw;
  const int s = lzw.Decode(data.data(), data.size(), out.data(), count);
  if (written) *written = lzw.Written();
  if (status) *status = s;
  return out;
}

// Encoder options for one round trip plus the kind and number of indices to encode.
struct RoundTrip {
  const char* name;
  int minCodeSize;
  int subBlock;
  bool clearWhenFull;
  int clearEvery;
  const char* kind;
  size_t count;
};

// Prints the case name for gtest.
void PrintTo(const RoundTrip& r, std::ostream* os) { *os << r.name; }

class LzwRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(LzwRoundTrip, DecodesWhatTheEncoderWrote) {
  const RoundTrip& c = GetParam();
  const std::vector<uint8_t> indices = MakeIndices(c.count, c.minCodeSize, c.kind, 7);
  gif::LzwOptions o;
  o.minCodeSize = c.minCodeSize;
  o.subBlockSize = c.subBlock;
  o.clearWhenFull = c.clearWhenFull;
  o.clearEvery = c.clearEvery;
  const std::vector<uint8_t> data = gif::EncodeImageData(indices.data(), indices.size(), o);
  size_t written = 0;
  EXPECT_EQ(Decode(data, c.count, &written), indices);
  EXPECT_EQ(written, c.count);
}

// Sub-block sizes of 1 and 7 split codes across many blocks. clearWhenFull false lets the table
// stay full, and clearEvery forces early clears.
const RoundTrip kRoundTrips[] = {
    {"bits2_noise", 2, 255, true, 0, "noise", 5000},
    {"bits3_pattern", 3, 255, true, 0, "pattern", 4000},
    {"bits4_runs_subblock7", 4, 7, true, 0, "runs", 6000},
    {"bits5_noise_subblock1", 5, 1, true, 0, "noise", 3000},
    {"bits8_noise_full_table_clears", 8, 255, true, 0, "noise", 300 * 200},
    {"bits8_noise_deferred_clear", 8, 255, false, 0, "noise", 300 * 200},
    {"bits8_noise_clear_every_100", 8, 255, true, 100, "noise", 20000},
    {"bits8_flat_long_strings", 8, 255, true, 0, "flat", 300 * 200},
    {"bits9_noise", 9, 200, true, 0, "noise", 30000},
    {"bits2_one_bit_image_deferred", 2, 255, false, 0, "pattern", 60000},
};

INSTANTIATE_TEST_SUITE_P(Streams, LzwRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

// Codes packed least significant bit first, each with its own width.
std::vector<uint8_t> Pack(int minCodeSize, const std::vector<std::pair<int, int>>& codes) {
  // Bit accumulator: n counts pending bits, and each full byte is flushed low byte first.
  uint64_t acc = 0;
  int n = 0;
  std::vector<uint8_t> bytes;
  for (auto [code, bits] : codes) {
    acc |= static_cast<uint64_t>(code) << n;
    n += bits;
    while (n >= 8) {
      bytes.push_back(static_cast<uint8_t>(acc));
      acc >>= 8;
      n -= 8;
    }
  }
  // A partial last byte is padded with zeros in its high bits.
  if (n) bytes.push_back(static_cast<uint8_t>(acc));
  std::vector<uint8_t> data{static_cast<uint8_t>(minCodeSize)};
  // ToSubBlocks ends with the zero terminator, which one test below drops again.
  const std::vector<uint8_t> blocks = gif::ToSubBlocks(bytes);
  data.insert(data.end(), blocks.begin(), blocks.end());
  return data;
}

TEST(LzwDecoder, CodeBeingDefinedRepeatsThePreviousStringAndItsFirstByte) {
  // Clear (4), 0, 6 and end (5) in 3 bits each: 0, then 6 = "0" + "0".
  size_t written = 0;
  // The same bytes Pack(2, {{4,3},{0,3},{6,3},{5,3}}) produces: 4, 0 and the low two bits of 6
  // make 0x84, then the last bit of 6 and then 5 make 0x0B.
  const std::vector<uint8_t> out = Decode({0x02, 0x02, 0x84, 0x0B, 0x00}, 5, &written);
  EXPECT_EQ(written, 3u);
  EXPECT_EQ(out, (std::vector<uint8_t>{0, 0, 0, 0xEE, 0xEE}));
}

TEST(LzwDecoder, CodeWidthGrowsAfterTheTableReachesTheLimit) {
  // m = 2: entries 6 and 7 fill 3 bits, so the code after them is 4 bits.
  // Clear, 1, 2 (defines 6 = 1 2), 3 (defines 7 = 2 3, width grows), 6 in 4 bits.
  const auto data = Pack(2, {{4, 3}, {1, 3}, {2, 3}, {3, 3}, {6, 4}, {5, 4}});
  EXPECT_EQ(Decode(data, 5), (std::vector<uint8_t>{1, 2, 3, 1, 2}));
}

// Without a leading clear the first code must still be read at minimum width with a fresh table.
TEST(LzwDecoder, StreamWithoutLeadingClearDecodesAsIfItHadOne) {
  const std::vector<uint8_t> indices = MakeIndices(20000, 8, "noise", 3);
  gif::LzwOptions with, without;
  without.leadingClear = false;
  const auto a = gif::EncodeImageData(indices.data(), indices.size(), with);
  const auto b = gif::EncodeImageData(indices.data(), indices.size(), without);
  ASSERT_NE(a, b);
  EXPECT_EQ(Decode(b, indices.size()), indices);
}

// Clears that produce no output must neither write nor change state, up to the end code: only 2
// and 1 come out.
TEST(LzwDecoder, RepeatedClearCodesAndAClearRightBeforeTheEnd) {
  const auto data = Pack(2, {{4, 3}, {4, 3}, {4, 3}, {2, 3}, {1, 3}, {4, 3}, {4, 3}, {5, 3}});
  size_t written = 0;
  EXPECT_EQ(Decode(data, 4, &written), (std::vector<uint8_t>{2, 1, 0xEE, 0xEE}));
  EXPECT_EQ(written, 2u);
}

// 1000 indices are encoded but room is given for 600, and the 16 bytes after it must stay 0xEE.
TEST(LzwDecoder, OutputPastTheImageIsDropped) {
  const std::vector<uint8_t> indices = MakeIndices(1000, 4, "noise", 5);
  gif::LzwOptions o;
  o.minCodeSize = 4;
  const auto data = gif::EncodeImageData(indices.data(), indices.size(), o);
  std::vector<uint8_t> out(600 + 16, 0xEE);
  LzwDecoder lzw;
  lzw.Decode(data.data(), data.size(), out.data(), 600);
  EXPECT_EQ(lzw.Written(), 600u);
  EXPECT_TRUE(std::equal(out.begin(), out.begin() + 600, indices.begin()));
  for (size_t i = 600; i < out.size(); ++i) ASSERT_EQ(out[i], 0xEE) << i;
}

TEST(LzwDecoder, ImageFilledByEachKindOfCodeStopsTheOutputThere) {
  // The image fills with the first code after a clear, with a single index
  // and with a string; what follows must not land past it.
  struct Case {
    // Each pair is code value and bit width for Pack.
    std::vector<std::pair<int, int>> codes;
    size_t count;
  } cases[] = {
      {{{4, 3}, {1, 3}, {2, 3}, {3, 3}, {5, 3}}, 1},
      {{{4, 3}, {1, 3}, {2, 3}, {3, 3}, {5, 3}}, 2},
      {{{4, 3}, {1, 3}, {2, 3}, {6, 3}, {3, 4}, {5, 4}}, 3},
  };
  // The third case's code 6 expands to 1 2 after 1 2 have been written, so the image ends in the
  // middle of a string.
  for (const Case& c : cases) {
    std::vector<uint8_t> out(c.count + 4, 0xEE);
    LzwDecoder lzw;
    const auto data = Pack(2, c.codes);
    lzw.Decode(data.data(), data.size(), out.data(), c.count);
    EXPECT_EQ(lzw.Written(), c.count);
    for (size_t i = c.count; i < out.size(); ++i) EXPECT_EQ(out[i], 0xEE) << c.count << " " << i;
  }
}

// Half the code bytes and no terminator: the decoder must stop where the bits run out, having
// written a correct prefix.
TEST(LzwDecoder, DataEndingInsideACodeEndsTheDecode) {
  const std::vector<uint8_t> indices = MakeIndices(5000, 8, "noise", 9);
  gif::LzwOptions o;
  o.endCode = false;
  std::vector<uint8_t> codes = gif::EncodeCodes(indices.data(), indices.size(), o);
  codes.resize(codes.size() / 2);
  std::vector<uint8_t> data{8};
  const auto blocks = gif::ToSubBlocks(codes);
  data.insert(data.end(), blocks.begin(), blocks.end() - 1);  // no terminator either
  size_t written = 0;
  const std::vector<uint8_t> out = Decode(data, indices.size(), &written);
  EXPECT_GT(written, 1000u);
  EXPECT_LT(written, 4000u);
  EXPECT_TRUE(std::equal(out.begin(), out.begin() + written, indices.begin()));
  EXPECT_EQ(out[written], 0xEE);
}

TEST(LzwDecoder, ZeroLengthSubBlockInsideTheDataEndsTheDecode) {
  const std::vector<uint8_t> indices = MakeIndices(3000, 8, "noise", 11);
  auto data = gif::EncodeImageData(indices.data(), indices.size(), {});
  // data[0] is the code size and data[1] the first 255-byte block's length, so index 257 is the
  // second length. Only the first block then decodes.
  data[1 + 256] = 0;  // the second sub-block's length
  size_t written = 0;
  Decode(data, indices.size(), &written);
  EXPECT_GT(written, 100u);
  EXPECT_LT(written, 500u);
}

// The code sizes refused here are 0, 1, 10, 11 and 255, so only the range 2 to 9 is accepted.
TEST(LzwDecoder, RefusedMinimumCodeSizesDecodeNothing) {
  for (int m : {0, 1, 10, 11, 255}) {
    int status = 0;
    // Written starts at 9 to show the decoder resets it to 0.
    size_t written = 9;
    const auto out = Decode({static_cast<uint8_t>(m), 0x02, 0x84, 0x0B, 0x00}, 3, &written, &status);
    EXPECT_EQ(status, -1) << m;
    EXPECT_EQ(written, 0u) << m;
    EXPECT_EQ(out, (std::vector<uint8_t>{0xEE, 0xEE, 0xEE})) << m;
  }
}

TEST(LzwDecoder, SelfReferringEntryEndsAtTheStackBound) {
  // m = 2: code 7 arrives while 6 is next (taken as the code being
  // defined), so prev becomes 7; the second 7 then defines entry 7 with
  // prefix 7, and the third walks a chain that never ends.
  const auto data = Pack(2, {{4, 3}, {0, 3}, {7, 3}, {7, 3}, {7, 4}, {1, 4}, {5, 4}});
  size_t written = 0;
  const auto out = Decode(data, 100, &written);
  EXPECT_EQ(written, 6u);  // 0, then 0 0, then 0 0 0; the endless chain adds nothing
  EXPECT_EQ(out[6], 0xEE);
}

// Random codes of random widths after a clear (8 for m = 3) must never push the count past the
// 4096 requested.
TEST(LzwDecoder, HostileCodeStreamsTerminateInsideTheBounds) {
  RuntimeSrand(99);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::pair<int, int>> codes{{1 << 3, 4}};
    for (int i = 0; i < 3000; ++i) codes.push_back({RuntimeRand() & 0xFFF, 4 + (RuntimeRand() % 9)});
    const auto data = Pack(3, codes);
    size_t written = 0;
    Decode(data, 4096, &written);
    ASSERT_LE(written, 4096u);
  }
}

}  // namespace
