// The movie API: parse results, header information, wake-up times, the
// device chosen by pixel size, execute results, seeks, redraws that draw
// only what changed, null movies, and whole movies under the sanitizers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flash/MovieApi.h"
#include "flash/movie/MovieInstance.h"
#include "flash/swf/SwfParser.h"
#include "tests/flash/MovieKit.h"
#include "tests/flash/swf/SwfParseKit.h"
#include "tests/support/swf/SwfMovie.h"
#include "tests/support/swf/SwfSamples.h"
#include "tests/support/swf/SwfTags.h"

using namespace swfw;
using flashtest::MovieOf;
using flashtest::MovieRun;
using flashtest::RectShape;

namespace {

Bytes ThreeFrames(int rate = 0x0C00) {
  SwfMovie m(3, {0, 320, 0, 320}, rate);
  m.add(RectShape(1, 0, 0, 320, 320, {255, 0, 0, 255})).add(PlaceObject(1, 1, Matrix()));
  m.add(ShowFrame()).add(ShowFrame()).add(ShowFrame()).add(End());
  return m.bytes();
}

// Frame k shows a full-frame rectangle of its own colour.
uint32_t FrameColour(int k) { return static_cast<uint32_t>((k * 20) << 16 | (255 - k * 20) << 8 | k * 7); }

Bytes TenFrames() {
  SwfMovie m(10, {0, 320, 0, 320});
  m.add(SetBackgroundColor(0, 0, 0));
  for (int k = 0; k < 10; ++k) {
    const uint32_t c = FrameColour(k);
    m.add(RectShape(k + 1, 0, 0, 320, 320,
                    {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c), 255}));
    Place2 p;
    p.flags = k == 0 ? 0x02 : 0x03;
    p.id = k + 1;
    m.add(PlaceObject2(p)).add(ShowFrame());
  }
  m.add(End());
  return m.bytes();
}

TEST(MovieApiTest, ParseResults) {
  const Bytes whole = ThreeFrames();
  {
    swf::MovieHandle m = swf::MovieCreate();
    Bytes b = whole;
    EXPECT_EQ(swf::MovieParse(m, 0, b.data(), static_cast<int>(b.size())), 13);
    EXPECT_EQ(swf::MovieParse(m, 1, b.data(), static_cast<int>(b.size())), 0);  // no level 1
    swf::MovieClose(m);
  }
  {
    // A level being unloaded carries the number -1 until the next redraw:
    // it is never fed, though it waits for its header.
    swf::MovieHandle m = swf::MovieCreate();
    m->loadLevelHandler = [](const char*, int, void*) {};
    m->requestLevel("", 0);
    ASSERT_NE(m->findLevel(-1), nullptr);
    Bytes b = whole;
    EXPECT_EQ(swf::MovieParse(m, -1, b.data(), static_cast<int>(b.size())), 0);
    EXPECT_EQ(m->findLevel(-1)->getMainTimeline(), nullptr);
    swf::MovieClose(m);
  }
  {
    swf::MovieHandle m = swf::MovieCreate();
    Bytes b(whole.begin(), whole.begin() + 20);
    EXPECT_EQ(swf::MovieParse(m, 0, b.data(), 20), swf::ParseNeedData);
    EXPECT_EQ(swf::MovieParse(m, 0, b.data(), 20), swf::ParseNeedData);
    swf::MovieInfo info;
    info.frameRate = 99;
    swf::MovieGetInfo(m, &info);
    EXPECT_EQ(info.frameRate, 0);  // all zero before the header
    EXPECT_EQ(info.frameWidth, 0);
    swf::MovieClose(m);
  }
  for (const char* name : {"compressed", "no frames"}) {
    SwfMovie sm(std::string(name) == "compressed" ? 3 : 0, {0, 320, 0, 320});
    sm.add(ShowFrame()).add(End());
    if (std::string(name) == "compressed") sm.setSignature('C');
    Bytes b = sm.bytes();
    swf::MovieHandle m = swf::MovieCreate();
    EXPECT_EQ(swf::MovieParse(m, 0, b.data(), static_cast<int>(b.size())), 0) << name;
    swf::MovieInfo info;
    swf::MovieGetInfo(m, &info);
    EXPECT_EQ(info.frameCount, 0) << name;
    EXPECT_EQ(info.frameWidth, 0) << name;  // the rectangle was read, but no timeline
    swf::MovieClose(m);
  }
}

TEST(MovieApiTest, InfoAndWakeUpTimes) {
  MovieRun run(ThreeFrames(0x0C80), 16, 16);
  swf::MovieInfo info;
  swf::MovieGetInfo(run.movie, &info);
  EXPECT_EQ(info.frameRate, 12);
  EXPECT_EQ(info.frameCount, 3);
  EXPECT_EQ(info.frameWidth, 320);
  EXPECT_EQ(info.frameHeight, 320);
  EXPECT_EQ(info.version, 6);
  EXPECT_EQ(run.movie->msPerFrame, 83);
  run.advance();
  EXPECT_EQ(run.wake.seconds, 0);  // the engine clock reads zero
  EXPECT_EQ(run.wake.microseconds, 83000);

  // Below one frame a second the interval is not computed.
  MovieRun slow(ThreeFrames(0x0080), 16, 16);
  EXPECT_EQ(slow.movie->msPerFrame, 0);
  slow.advance();
  EXPECT_EQ(slow.wake.microseconds, 0);

  // One frame a second: a full second in microseconds, carried only when
  // it exceeds one.
  MovieRun one(ThreeFrames(0x0100), 16, 16);
  one.advance();
  EXPECT_EQ(one.wake.seconds, 0);
  EXPECT_EQ(one.wake.microseconds, 1000000);

  swf::EngineTime now{5, 6};
  EXPECT_EQ(swf::getEngineTime(&now), 0);
  EXPECT_EQ(now.seconds, 0);
  EXPECT_EQ(now.microseconds, 0);
}

TEST(MovieApiTest, ExecuteResults) {
  MovieRun none(ThreeFrames(), 16, 16, false);
  EXPECT_EQ(none.advance(), 0);  // no device yet
  EXPECT_EQ(swf::MovieExecute(none.movie, swf::CmdPlay, nullptr, nullptr), 0);

  MovieRun run(ThreeFrames(), 16, 16);
  EXPECT_EQ(run.advance(swf::CmdStop), 0);  // stopped before the frame: nothing plays
  EXPECT_EQ(swf::MovieExecute(run.movie, swf::CmdPlay, nullptr, nullptr), 1);
  EXPECT_EQ(run.advance(swf::CmdPlay), 1);
  swf::MovieExecute(run.movie, swf::CmdRewind, nullptr, nullptr);
  EXPECT_EQ(run.main()->getCurrentFrame(), 0);
  EXPECT_EQ(run.main()->getNextFrame(), 0);
  swf::MovieExecute(run.movie, swf::CmdStop | swf::CmdStep, nullptr, nullptr);  // 0x50: no command
  EXPECT_TRUE(run.main()->isPlaying());
  swf::MovieExecute(run.movie, swf::CmdStop, nullptr, nullptr);
  swf::MovieExecute(run.movie, swf::CmdStep, nullptr, nullptr);
  EXPECT_EQ(run.main()->getCurrentFrame(), 0);
  EXPECT_EQ(run.main()->getNextFrame(), 1);

  // Events go to the first level; a pending timer keeps the result at 1,
  // and with the clock at zero it never comes due.
  swf::MovieEvent move;
  move.type = swf::EventPointerMove;
  EXPECT_EQ(swf::MovieExecute(run.movie, swf::ExecEvent, &move, nullptr), 0);
  EXPECT_EQ(swf::MovieExecute(run.movie, swf::ExecEvent, nullptr, nullptr), 0);
  swf::armTimer(&run.movie->timer, 250);
  EXPECT_EQ(run.movie->timer.microseconds, 250000);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(swf::MovieExecute(run.movie, 0, nullptr, nullptr), 1);
  EXPECT_FALSE(swf::timerDue(run.movie->timer));
  swf::armTimer(&run.movie->timer, 0);
  EXPECT_TRUE(swf::timerDue(run.movie->timer));
  EXPECT_EQ(swf::MovieExecute(run.movie, 0, nullptr, nullptr), 0);  // delivered, cleared
  EXPECT_EQ(run.movie->timer.seconds, -1);
}

TEST(MovieApiTest, GotoFrameWrapsAndReplays) {
  MovieRun run(TenFrames(), 16, 16);
  run.advance();
  const struct {
    int asked, shown;
  } cases[] = {{-5, 0}, {25, 5}, {9, 9}, {10, 0}, {3, 3}, {0, 0}};
  for (const auto& c : cases) {
    swf::MovieGotoFrame(run.movie, c.asked);
    EXPECT_EQ(run.main()->getCurrentFrame(), c.shown) << c.asked;
    EXPECT_EQ(run.main()->getNextFrame(), c.shown) << c.asked;
    swf::MovieRenderNow(run.movie);
    EXPECT_EQ(run.at(8, 8), FrameColour(c.shown)) << c.asked;
  }
}

TEST(MovieApiTest, RenderNowDrawsOnlyWhatChanged) {
  MovieRun run(TenFrames(), 16, 16);
  run.advance();
  swf::MovieRenderNow(run.movie);
  run.pixels[5] = 0x123456;  // a canary
  swf::MovieRenderNow(run.movie);
  EXPECT_EQ(run.at(5, 0), 0x123456u);
  swf::MovieGotoFrame(run.movie, 4);
  EXPECT_EQ(run.at(5, 0), 0x123456u);  // seeking draws nothing
  swf::MovieRenderNow(run.movie);
  EXPECT_EQ(run.at(5, 0), FrameColour(4));
}

// The device by bytes per pixel: the frame fills a 16 x 16 target in each,
// every column and row included.
TEST(MovieApiTest, DeviceByPixelSize) {
  flashtest::Messages messages;
  for (int bpp : {2, 3, 4, 1, 5}) {
    Bytes bytes = MovieOf(1, 16, 16, {SetBackgroundColor(40, 80, 120), ShowFrame(), End()});
    swf::MovieHandle m = swf::MovieCreate();
    swf::MovieParse(m, 0, bytes.data(), static_cast<int>(bytes.size()));
    std::vector<uint8_t> pixels(16 * 16 * 4, 0);
    swf::RenderTarget t = swf::PackedTarget(pixels.data(), 16, 16, bpp);
    messages.clear();
    const int ok = swf::MovieInitGraphics(m, &t);
    EXPECT_EQ(ok, bpp >= 2 && bpp <= 4 ? 1 : 0) << bpp;
    const int changed = swf::MovieExecute(m, swf::ExecAdvance, nullptr, nullptr);
    if (!ok) {
      EXPECT_EQ(messages.errors(), "Unsupported depth\n");
      EXPECT_EQ(changed, 0);
      EXPECT_EQ(m->device, nullptr);
    } else {
      EXPECT_NE(messages.trace().find("before setmoviedimension"), std::string::npos);
      EXPECT_EQ(t.updated, 1) << bpp;
      EXPECT_EQ(t.updateWidth, 16) << bpp;
      EXPECT_EQ(t.updateHeight, 16) << bpp;
      const uint8_t* last = &pixels[static_cast<size_t>(15 * t.bytesPerLine + 15 * bpp)];
      int stored = 0, expected = 0;
      if (bpp == 2) stored = last[0] | last[1] << 8, expected = (40 >> 3) << 11 | (80 >> 2) << 5 | (120 >> 3);
      if (bpp == 3) stored = last[0] << 16 | last[1] << 8 | last[2], expected = 120 << 16 | 80 << 8 | 40;
      if (bpp == 4) stored = last[0] | last[1] << 8 | last[2] << 16, expected = 40 << 16 | 80 << 8 | 120;
      EXPECT_EQ(stored, expected) << bpp;
    }
    swf::MovieClose(m);
  }
}

// A movie of another shape is letterboxed: 550 x 400 pixels into 256 x 256
// leaves rows 34 to 221 for the frame, all of them filled.
TEST(MovieApiTest, LetterboxedFrameFillsItsRows) {
  SwfMovie sm(1, {0, 11000, 0, 8000});
  sm.add(SetBackgroundColor(255, 0, 0)).add(ShowFrame()).add(End());
  MovieRun run(sm.bytes(), 256, 256);
  run.advance();
  EXPECT_EQ(run.at(0, 33), 0u);
  EXPECT_TRUE(run.filled(0, 34, 255, 221, 0xFF0000));
  EXPECT_EQ(run.at(0, 222), 0u);
}

TEST(MovieApiTest, NullMovieIsIgnoredEverywhere) {
  uint8_t data[4] = {};
  EXPECT_EQ(swf::MovieParse(nullptr, 0, data, 4), 0);
  swf::MovieInfo info;
  info.frameCount = 7;
  swf::MovieGetInfo(nullptr, &info);
  EXPECT_EQ(info.frameCount, 0);
  swf::RenderTarget t;
  t.bytesPerPixel = 4;
  EXPECT_EQ(swf::MovieInitGraphics(nullptr, &t), 0);
  swf::MovieEvent e;
  swf::EngineTime wake;
  EXPECT_EQ(swf::MovieExecute(nullptr, swf::ExecAdvance | swf::ExecEvent, &e, &wake), 0);
  swf::MovieGotoFrame(nullptr, 3);
  swf::MovieRenderNow(nullptr);
  swf::MovieClose(nullptr);
  // A movie without a header does nothing either.
  swf::MovieHandle m = swf::MovieCreate();
  EXPECT_EQ(swf::MovieExecute(m, swf::ExecAdvance, nullptr, &wake), 0);
  swf::MovieGotoFrame(m, 2);
  swf::MovieRenderNow(m);
  EXPECT_EQ(swf::MovieInitGraphics(m, nullptr), 0);
  swf::MovieClose(m);
}

// Every tag the engine reads, in every pixel format: wake up, play, seek to
// every frame, redraw, close. The sanitizers watch.
TEST(MovieApiTest, WholeMovieRuns) {
  for (int bpp : {2, 3, 4}) {
    Bytes bytes = RichMovie();
    swf::MovieHandle m = swf::MovieCreate();
    EXPECT_NE(swf::MovieParse(m, 0, bytes.data(), static_cast<int>(bytes.size())) & swf::ParseEndOfMovie, 0);
    std::vector<uint8_t> pixels(96 * 64 * 4, 0);
    swf::RenderTarget t = swf::PackedTarget(pixels.data(), 96, 64, bpp);
    ASSERT_EQ(swf::MovieInitGraphics(m, &t), 1);
    swf::EngineTime wake;
    for (int i = 0; i < 6; ++i) swf::MovieExecute(m, swf::ExecAdvance | swf::CmdPlay, nullptr, &wake);
    for (int f = -1; f <= 5; ++f) {
      swf::MovieGotoFrame(m, f);
      swf::MovieRenderNow(m);
    }
    // Keyboard focus on a button when the movie goes.
    for (swf::DisplayEntry* e = m->mainTimeline()->getDisplayList().getEntries(); e; e = e->next)
      if (e->character->actsAsButton()) m->focusEntry = e;
    swf::MovieClose(m);
  }
}

// Very long lists from a movie: actions, controls, characters and display
// entries are all freed in loops when the movie closes.
TEST(MovieApiTest, LongListsCloseWithoutRecursion) {
  Actions many;
  for (int i = 0; i < 300000; ++i) many.op(0x04);
  SwfMovie m(1, {0, 320, 0, 320});
  for (int id = 1; id <= 30000; ++id) m.add(RectShape(id, 0, 0, 20, 20, {1, 2, 3, 255}));
  for (int depth = 30000; depth >= 1; --depth) m.add(PlaceObject(30000 - depth % 1000, depth, Matrix()));
  Place2 move;
  move.flags = 0x05;
  move.depth = 7;
  for (int i = 0; i < 100000; ++i) m.add(PlaceObject2(move));
  m.add(DoAction(many)).add(ShowFrame()).add(End());
  MovieRun run(m.bytes(), 16, 16);
  EXPECT_EQ(run.status & swf::ParseEndOfMovie, swf::ParseEndOfMovie);
  run.advance();
  int entries = 0;
  for (swf::DisplayEntry* e = run.list().getEntries(); e; e = e->next) ++entries;
  EXPECT_EQ(entries, 30000);
}

}  // namespace
