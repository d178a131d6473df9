// The stream parser: header, tag headers, the incremental loop and its
// status, and restarts at every byte.
#include <gtest/gtest.h>

#include "flash/movie/ShapeCharacter.h"
#include "flash/swf/SwfParser.h"
#include "tests/flash/swf/SwfDump.h"
#include "tests/flash/swf/SwfParseKit.h"
#include "tests/support/swf/SwfMovie.h"
#include "tests/support/swf/SwfSamples.h"
#include "tests/support/swf/SwfShape.h"
#include "tests/support/swf/SwfTags.h"

using namespace swfw;
using flashtest::ParseAll;

namespace {

// Three frames and nothing else: the smallest movie that reaches the end of the movie with more
// than one frame loaded.
Bytes ThreeFrames() {
  SwfMovie m(3);
  m.add(ShowFrame()).add(ShowFrame()).add(ShowFrame()).add(End());
  return m.bytes();
}

// Offers only the first n bytes of the same buffer. Calling again with a larger n shows how the
// parser resumes from where it stopped.
int ParseBytes(swf::SwfParser& p, Bytes& b, size_t n) {
  return p.parse(nullptr, b.data(), static_cast<uint32_t>(n));
}

TEST(SwfParserTest, ThreeFrameMovieInOneCall) {
  auto p = ParseAll(ThreeFrames());
  // All three flags come out of one call: the header is read, frame 0 wakes the movie up, and the
  // End tag is reached.
  EXPECT_EQ(p.status, swf::ParseHeaderDone | swf::ParseWakeUp | swf::ParseEndOfMovie);
  ASSERT_NE(p.parser->getMainTimeline(), nullptr);
  EXPECT_EQ(p.parser->getMainTimeline()->getLoadedFrames(), 3);
  EXPECT_EQ(p.parser->getFrameCount(), 3);
  EXPECT_EQ(p.parser->getVersion(), 6);
}

struct HeaderCase {
  const char* name;
  Bytes bytes;
  int first;   // status of a call with these bytes
  // Running the same call twice shows what the parser remembers. A rejection stays 0, and once the
  // header has been reported, HeaderDone is not raised again.
  int second;  // and of the same call again
};

Bytes WithByte(Bytes b, size_t at, uint8_t v) {
  b[at] = v;
  return b;
}

TEST(SwfParserTest, HeaderCases) {
  const Bytes movie = ThreeFrames();
  SwfMovie noFrames(0);
  noFrames.add(ShowFrame()).add(End());
  SwfMovie shortLength(1);
  // A file length of 20 is below the 21-byte minimum header, so the movie is refused even though
  // its tags are well formed.
  shortLength.setFileLength(20);
  shortLength.add(End());
  // A frame RECT of 31-bit fields makes a 29-byte header.
  SwfMovie wide(1, {-1000000000, 1000000000, 0, 1});
  wide.add(End());
  const Bytes wideBytes = wide.bytes();
  const HeaderCase cases[] = {
      {"20 bytes wait", Bytes(movie.begin(), movie.begin() + 20), swf::ParseNeedData,
       swf::ParseNeedData},
      {"compressed refused", WithByte(movie, 0, 0x43), 0, 0},
      {"bad signature", WithByte(movie, 2, 'X'), 0, 0},
      {"file length below 21", shortLength.bytes(), 0, 0},
      {"frame count 0 refused and remembered", noFrames.bytes(), 0, 0},
      {"wide rect waits for its header", Bytes(wideBytes.begin(), wideBytes.begin() + 25),
       swf::ParseNeedData, swf::ParseNeedData},
      {"header only", Bytes(movie.begin(), movie.begin() + 21),
       swf::ParseHeaderDone | swf::ParseNeedData, swf::ParseNeedData},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh parser, so one case's remembered state cannot leak into the next.
    swf::SwfParser p(0);
    Bytes b = c.bytes;
    EXPECT_EQ(ParseBytes(p, b, b.size()), c.first);
    EXPECT_EQ(ParseBytes(p, b, b.size()), c.second);
  }
}

TEST(SwfParserTest, RejectedMovieStaysRejectedWhateverFollows) {
  SwfMovie noFrames(0);
  noFrames.add(ShowFrame()).add(PlaceObject(1, 1, Matrix())).add(End());
  Bytes b = noFrames.bytes();
  swf::SwfParser p(0);
  EXPECT_EQ(ParseBytes(p, b, b.size()), 0);
  Bytes good = ThreeFrames();
  // Once rejected, the parser refuses even a good movie, and it never builds a main timeline.
  EXPECT_EQ(ParseBytes(p, good, good.size()), 0);
  EXPECT_TRUE(p.isRejected());
  EXPECT_EQ(p.getMainTimeline(), nullptr);
}

TEST(SwfParserTest, WideRectHeaderReadOnceComplete) {
  SwfMovie wide(2, {-1000000000, 1000000000, 0, 1});
  wide.add(ShowFrame()).add(End());
  Bytes b = wide.bytes();
  swf::SwfParser p(0);
  // 28 bytes is one short of the 29-byte header, so nothing is read yet and the header is left
  // pending.
  EXPECT_EQ(ParseBytes(p, b, 28), swf::ParseNeedData);
  EXPECT_TRUE(p.isHeaderPending());
  // The header is read only once it is complete. The 31-bit RECT fields then hold their full
  // values.
  EXPECT_EQ(ParseBytes(p, b, b.size()), swf::ParseHeaderDone | swf::ParseWakeUp | swf::ParseEndOfMovie);
  EXPECT_EQ(p.getFrameRect().xmin, -1000000000);
  EXPECT_EQ(p.getFrameRect().xmax, 1000000000);
}

TEST(SwfParserTest, FrameRateKeepsTheIntegerPart) {
  // The rate field is 8.8 fixed point and only its integer byte is kept: 0x0C80 is 12.5 and gives
  // 12, 0x0080 is 0.5 and gives 0, and 0x1E00 gives 30.
  for (auto [field, rate] : {std::pair{0x0C80, 12}, {0x0080, 0}, {0x1E00, 30}}) {
    SwfMovie m(1, {0, 100, 0, 100}, field);
    m.add(SetBackgroundColor(1, 2, 3)).add(ShowFrame()).add(End());
    EXPECT_EQ(ParseAll(m.bytes()).parser->getFrameRate(), rate) << field;
  }
}

TEST(SwfParserTest, ShortAndLongTagHeaders) {
  EXPECT_EQ(ShowFrame(), (Bytes{0x40, 0x00}));
  // A 70-byte body cannot fit in the 6-bit short length, so the tag takes the long form. That is a
  // 2-byte header with length 0x3F plus a 4-byte length, 76 bytes in all. Its first two bytes are
  // code 12 shifted left by 6 and or'ed with 0x3F, stored little-endian.
  EXPECT_EQ(Tag(kDoAction, Bytes(70, 0x07)).size(), 76u);
  EXPECT_EQ(Tag(kDoAction, Bytes(70, 0x07))[0], 0x3F);
  EXPECT_EQ(Tag(kDoAction, Bytes(70, 0x07))[1], 0x03);
  // The long form of any length, short bodies included, reads the same.
  SwfMovie m(2);
  // An empty ShowFrame written in long form still ends frame 0, so the DoAction after it belongs
  // to frame 1.
  m.add(Tag(kShowFrame, {}, true));
  m.add(Tag(kDoAction, Actions().op(0x07).bytes(), true));
  m.add(ShowFrame()).add(End());
  auto p = ParseAll(m.bytes());
  EXPECT_EQ(p.status, 13);
  const swf::FrameControl* c = p.parser->getMainTimeline()->getFrameControls(1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->kind, swf::kControlDoAction);
  ASSERT_NE(c->actions, nullptr);
  EXPECT_EQ(c->actions->code, 0x07);
}

TEST(SwfParserTest, TagCutInItsBodyIsReadOnceWhenComplete) {
  SwfMovie m(1);
  m.add(DefineShape(1, 5, {0, 400, 0, 400}, SquareShape({255, 0, 0, 255}, 400, false)));
  m.add(ShowFrame()).add(End());
  Bytes b = m.bytes();
  swf::SwfParser p(0);
  // The header of this movie is 21 bytes, so the cut falls 10 bytes into the DefineShape tag. The
  // parser must rewind to the tag's header and not define character 5 from half a body.
  const size_t cut = 21 + 10;
  EXPECT_EQ(ParseBytes(p, b, cut), swf::ParseHeaderDone | swf::ParseNeedData);
  EXPECT_EQ(p.getPosition(), 21u);  // back at the tag's header
  EXPECT_EQ(p.findCharacter(5), nullptr);
  // The second call finishes the movie without HeaderDone, which was already reported, and the
  // shape is defined exactly once.
  EXPECT_EQ(ParseBytes(p, b, b.size()), swf::ParseWakeUp | swf::ParseEndOfMovie);
  int shapes = 0;
  p.forEachCharacter([&](swf::Character*) { ++shapes; });
  EXPECT_EQ(shapes, 1);
}

TEST(SwfParserTest, LongLengthPastFourGigabytesWaits) {
  SwfMovie m(1);
  // The first two bytes make a long-form ShowFrame (code 1) whose 32-bit length is 0xFFFFFFF0.
  // That is far beyond the nine bytes that follow, so the parser waits for data in every call.
  m.add(Bytes{0x7F, 0x00, 0xF0, 0xFF, 0xFF, 0xFF, 1, 2, 3});
  Bytes b = m.bytes();
  swf::SwfParser p(0);
  EXPECT_EQ(ParseBytes(p, b, b.size()), swf::ParseHeaderDone | swf::ParseNeedData);
  EXPECT_EQ(ParseBytes(p, b, b.size()), swf::ParseNeedData);
}

TEST(SwfParserTest, AfterEndTheSameBytesChangeNothing) {
  Bytes b = RichMovie();
  swf::SwfParser p(0);
  ParseBytes(p, b, b.size());
  const std::string before = flashtest::DumpParser(p);
  // Once the End has been read, the same bytes yield only NeedData, and the dump shows the
  // parser's state unchanged.
  EXPECT_EQ(ParseBytes(p, b, b.size()), swf::ParseNeedData);
  EXPECT_EQ(flashtest::DumpParser(p), before);
  // A smaller size than already read is no data at all.
  EXPECT_EQ(ParseBytes(p, b, 40), swf::ParseNeedData);
}

TEST(SwfParserTest, BytesAfterEndReadOnAndNeverPassTheFrameTable) {
  SwfMovie m(2);
  m.add(ShowFrame()).add(End());
  // After the End: more ShowFrames, a control and a label for frames the
  // movie does not have, and padding zeros (End tags).
  m.add(ShowFrame()).add(ShowFrame()).add(PlaceObject(1, 1, Matrix())).add(FrameLabel("late"));
  // Each pair of zero bytes is an End tag, code 0 with length 0.
  m.add(Bytes{0, 0, 0, 0});
  Bytes b = m.bytes();
  swf::SwfParser p(0);
  EXPECT_EQ(ParseBytes(p, b, b.size()), swf::ParseHeaderDone | swf::ParseWakeUp | swf::ParseEndOfMovie);
  // Repeated calls read past the End. The checks below show that frame 2 is never loaded, and that
  // it gets no controls and no label.
  for (int i = 0; i < 4; ++i) ParseBytes(p, b, b.size());
  const swf::Timeline* t = p.getMainTimeline();
  EXPECT_EQ(t->getLoadedFrames(), 2);
  EXPECT_EQ(t->getLoadingFrame(), 2);
  EXPECT_EQ(t->getFrameControls(2), nullptr);
  EXPECT_EQ(t->getFrameLabel(2), nullptr);
}

TEST(SwfParserTest, UnreadCodesAreSkippedWhateverTheirBody) {
  // Each of these codes, including 1023, the largest a short header can carry, is skipped by its
  // length. Its body is never read, so the body's bytes cannot pose as tags.
  for (int code : {3, 18, 19, 24, 25, 37, 45, 46, 47, 49, 1023}) {
    SwfMovie m(1);
    m.add(Tag(code, {0x01, 0x02, 0x40, 0x00, 0xFF, 0xFF}));
    m.add(ShowFrame()).add(End());
    auto p = ParseAll(m.bytes());
    EXPECT_EQ(p.status, 13) << code;
    int count = 0;
    p.parser->forEachCharacter([&](swf::Character*) { ++count; });
    EXPECT_EQ(count, 0) << code;
    EXPECT_EQ(p.parser->getMainTimeline()->getFrameControls(0), nullptr) << code;
  }
}

// The strongest single check: whatever the split, a prefix and then the
// whole movie build what the whole movie builds in one call.
TEST(SwfParserTest, RichMovieSplitAtEveryByteParsesTheSame) {
  const Bytes movie = RichMovie();
  Bytes whole = movie;
  swf::SwfParser reference(0);
  ASSERT_EQ(ParseBytes(reference, whole, whole.size()), 13);
  const std::string expected = flashtest::DumpParser(reference);
  // Every split from 0 to the whole length is tried. At k equal to the size, the first call
  // already reads everything, so the flag checks apply only below it.
  for (size_t k = 0; k <= movie.size(); ++k) {
    Bytes b = movie;
    swf::SwfParser p(0);
    const int first = ParseBytes(p, b, k);
    const int second = ParseBytes(p, b, b.size());
    ASSERT_EQ(flashtest::DumpParser(p), expected) << "split at " << k;
    if (k < movie.size()) {
      // A partial first call must ask for data, and the second call must still reach the end of
      // the movie.
      ASSERT_NE(first & swf::ParseNeedData, 0) << k;
      ASSERT_NE(second & swf::ParseEndOfMovie, 0) << k;
    }
  }
}

TEST(SwfParserTest, RichMovieByteByByte) {
  const Bytes movie = RichMovie();
  Bytes whole = movie;
  swf::SwfParser reference(0);
  ParseBytes(reference, whole, whole.size());
  Bytes b = movie;
  swf::SwfParser p(0);
  int wakeUps = 0;
  // Every prefix length is offered in turn. The movie's wake-ups are counted: 3 of them, however
  // the bytes arrive.
  for (size_t k = 0; k <= b.size(); ++k)
    if (ParseBytes(p, b, k) & swf::ParseWakeUp) ++wakeUps;
  EXPECT_EQ(wakeUps, 3);
  EXPECT_EQ(flashtest::DumpParser(p), flashtest::DumpParser(reference));
}

TEST(SwfParserTest, RichMovieHasEveryKindOfCharacter) {
  auto p = ParseAll(RichMovie());
  ASSERT_EQ(p.status, 13);
  EXPECT_FALSE(p.parser->hasFailed());
  // The counts are indexed by getType(), so the array needs one slot for each type value that can
  // occur.
  int types[7] = {};
  p.parser->forEachCharacter([&](swf::Character* c) { ++types[c->getType()]; });
  EXPECT_EQ(types[swf::kShapeType], 4);
  EXPECT_EQ(types[swf::kTextType], 2);
  EXPECT_EQ(types[swf::kFontType], 2);
  EXPECT_EQ(types[swf::kSoundType], 2);
  EXPECT_EQ(types[swf::kBitmapType], 9);
  EXPECT_EQ(types[swf::kSpriteType], 2);
  EXPECT_EQ(types[swf::kButtonType], 2);
}

}  // namespace
