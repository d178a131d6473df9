// Timelines: frames played in order, seeks that replay from frame 0, the
// action interpreter, labels, sprites that loop, levels that wait for
// frames still loading, and jumps that must not recurse without end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flash/movie/MovieInstance.h"
#include "flash/movie/Sprite.h"
#include "flash/swf/SwfParser.h"
#include "tests/flash/MovieKit.h"
#include "tests/support/swf/SwfMovie.h"
#include "tests/support/swf/SwfTags.h"

using namespace swfw;
using flashtest::MovieOf;
using flashtest::MovieRun;
using flashtest::RectShape;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

Bytes Replace(int id, int depth = 1) {
  Place2 p;
  p.flags = 0x01 | 0x02;
  p.id = id;
  p.depth = depth;
  return PlaceObject2(p);
}

Bytes Place(int id, int depth = 1, Matrix m = Matrix()) {
  Place2 p;
  p.flags = 0x02 | 0x04;
  p.id = id;
  p.depth = depth;
  p.matrix = m;
  return PlaceObject2(p);
}

// Four frames over a 16 x 16 frame: white, then red, green, blue at depth
// 1; frame 0 runs the given actions, frame 3 (labelled "three") goes to
// frame 1.
Bytes FourFrames(const Actions& frame0) {
  return MovieOf(4, 16, 16,
                 {SetBackgroundColor(0, 0, 0), RectShape(1, 0, 0, 320, 320, {255, 0, 0, 255}),
                  RectShape(2, 0, 0, 320, 320, {0, 255, 0, 255}),
                  RectShape(3, 0, 0, 320, 320, {0, 0, 255, 255}),
                  RectShape(4, 0, 0, 320, 320, {255, 255, 255, 255}), Place(4), DoAction(frame0),
                  ShowFrame(), Replace(1), ShowFrame(), Replace(2), ShowFrame(), FrameLabel("three"),
                  Replace(3), DoAction(Actions().gotoFrame(1)), ShowFrame(), End()});
}

struct ActionCase {
  const char* name;
  Actions actions;
  int current, next;
  bool playing;
  uint32_t colour;
};

// What the wake-up advance leaves after frame 0's actions.
TEST(TimelineTest, FrameZeroActions) {
  const ActionCase cases[] = {
      {"none", Actions(), 0, 1, true, kWhite},
      {"stop", Actions().op(0x07), 0, 0, false, kWhite},
      // Frame 3's own actions run after the jump: they go on to frame 1.
      {"go to frame 3", Actions().gotoFrame(3), 1, 1, false, kRed},
      {"go to frame 2", Actions().gotoFrame(2), 2, 2, false, kGreen},
      {"go to a frame not loaded", Actions().gotoFrame(9), 0, 1, true, kWhite},
      {"set target then stop", Actions().setTarget("x").op(0x07), 0, 1, true, kWhite},
      {"set target then go to", Actions().setTarget("x").gotoFrame(2), 0, 1, true, kWhite},
      {"target cleared again", Actions().setTarget("x").setTarget("").gotoFrame(2), 2, 2, false, kGreen},
      {"wait for a loaded frame", Actions().waitForFrame(0, 1).op(0x07), 0, 0, false, kWhite},
      {"wait for a frame not loaded", Actions().waitForFrame(9, 1).op(0x07), 0, 1, true, kWhite},
      {"wait skips records, not more", Actions().waitForFrame(9, 1).op(0x06).op(0x07), 0, 0, false, kWhite},
      {"label in another case", Actions().gotoLabel("Three"), 0, 1, true, kWhite},
      {"label", Actions().gotoLabel("three"), 1, 1, false, kRed},
      {"label under a target looks in sprites only", Actions().setTarget("x").gotoLabel("three"), 0, 1, true, kWhite},
      {"previous frame on frame 0", Actions().op(0x05), 0, 0, true, kWhite},
      {"next frame", Actions().op(0x04), 0, 1, true, kWhite},
      {"unknown action with a body", Actions().raw(0x96, {1, 2, 3, 4, 5}).op(0x07), 0, 0, false, kWhite},
      {"stop then play steps on", Actions().op(0x07).op(0x06), 0, 1, true, kWhite},
  };
  for (const ActionCase& c : cases) {
    MovieRun run(FourFrames(c.actions), 16, 16);
    ASSERT_EQ(run.status, 13) << c.name;
    run.advance();
    swf::Timeline* t = run.main();
    EXPECT_EQ(t->getCurrentFrame(), c.current) << c.name;
    EXPECT_EQ(t->getNextFrame(), c.next) << c.name;
    EXPECT_EQ(t->isPlaying(), c.playing) << c.name;
    EXPECT_EQ(run.at(8, 8), c.colour) << c.name;
  }
}

TEST(TimelineTest, LevelPlaysFramesInOrderAndStopsAfterTheLast) {
  MovieRun run(FourFrames(Actions()), 16, 16);
  std::vector<uint32_t> seen;
  std::vector<int> results;
  for (int i = 0; i < 4; ++i) {
    results.push_back(run.advance());
    seen.push_back(run.at(8, 8));
  }
  // Frame 3 goes to frame 1, which replays frames 0 and 1 without actions.
  EXPECT_EQ(seen, (std::vector<uint32_t>{kWhite, kRed, kGreen, kRed}));
  EXPECT_EQ(run.main()->getCurrentFrame(), 1);
  EXPECT_FALSE(run.main()->isPlaying());
  EXPECT_EQ(results, (std::vector<int>{1, 1, 1, 1}));

  // Without the jump the level stops on its last frame.
  MovieRun plain(MovieOf(2, 16, 16,
                         {SetBackgroundColor(0, 0, 0), RectShape(1, 0, 0, 320, 320, {255, 0, 0, 255}),
                          RectShape(2, 0, 0, 320, 320, {0, 255, 0, 255}), Place(1), ShowFrame(),
                          Replace(2), ShowFrame(), End()}),
                 16, 16);
  plain.advance();
  plain.advance();
  EXPECT_FALSE(plain.main()->isPlaying());
  EXPECT_EQ(plain.main()->getCurrentFrame(), 1);
  EXPECT_EQ(plain.advance(), 0);  // stopped, nothing changed
  EXPECT_EQ(plain.at(8, 8), kGreen);
}

// Frames that jump to each other: with actions replayed after every jump
// this would never end.
TEST(TimelineTest, BouncingJumpsTerminate) {
  const struct {
    const char* name;
    Actions frame0, frame1, frame2;
  } cases[] = {
      {"0 and 1", Actions().gotoFrame(1), Actions().gotoFrame(0), Actions()},
      {"1 and 2", Actions().gotoFrame(1), Actions().gotoFrame(2), Actions().gotoFrame(1)},
      {"by labels", Actions().gotoLabel("b"), Actions().gotoLabel("c"), Actions().gotoLabel("b")},
  };
  for (const auto& c : cases) {
    MovieRun run(MovieOf(3, 16, 16,
                         {RectShape(1, 0, 0, 320, 320, {255, 0, 0, 255}), Place(1),
                          DoAction(c.frame0), ShowFrame(), FrameLabel("b"), DoAction(c.frame1),
                          ShowFrame(), FrameLabel("c"), DoAction(c.frame2), ShowFrame(), End()}),
                 16, 16);
    run.advance();
    swf::Timeline* t = run.main();
    EXPECT_FALSE(t->isPlaying()) << c.name;
    EXPECT_GE(t->getCurrentFrame(), 0) << c.name;
    EXPECT_LT(t->getCurrentFrame(), t->getLoadedFrames()) << c.name;
    swf::MovieGotoFrame(run.movie, 2);  // seeking runs no actions
    EXPECT_EQ(t->getCurrentFrame(), 2) << c.name;
  }
}

// More frames and tags than the header declares: nothing lands past the
// frame table, and every index stays inside it.
TEST(TimelineTest, FramesBeyondTheDeclaredCount) {
  MovieRun run(MovieOf(1, 16, 16,
                       {SetBackgroundColor(0, 0, 0), RectShape(1, 0, 0, 320, 320, {255, 0, 0, 255}),
                        RectShape(2, 0, 0, 320, 320, {0, 255, 0, 255}), Place(1), ShowFrame(),
                        Replace(2), DoAction(Actions().op(0x05).op(0x04)), ShowFrame(),
                        FrameLabel("late"), ShowFrame(), End()}),
               16, 16);
  swf::Timeline* t = run.main();
  EXPECT_EQ(t->getLoadedFrames(), 1);
  run.advance();
  run.advance(swf::CmdPlay);
  for (int f : {0, 1, 2, 7}) {
    swf::MovieGotoFrame(run.movie, f);
    swf::MovieRenderNow(run.movie);
    EXPECT_EQ(t->getCurrentFrame(), 0);
    EXPECT_EQ(run.at(8, 8), kRed);
  }
}

// A level still loading waits at its loaded frames and goes on after the
// next frame arrives.
TEST(TimelineTest, LoadingLevelWaitsForFrames) {
  const Bytes all = MovieOf(3, 16, 16,
                            {SetBackgroundColor(0, 0, 0), RectShape(1, 0, 0, 320, 320, {255, 0, 0, 255}),
                             RectShape(2, 0, 0, 320, 320, {0, 255, 0, 255}), Place(1), ShowFrame(),
                             Replace(2), ShowFrame(), ShowFrame(), End()});
  // Up to the second ShowFrame (a frame plays once the next one is read).
  const size_t cut = all.size() - 2 - 2;
  std::vector<uint8_t> bytes(all.begin(), all.begin() + static_cast<long>(cut));
  MovieRun run(bytes, 16, 16);
  swf::Timeline* t = run.main();
  ASSERT_EQ(t->getLoadedFrames(), 1);
  run.advance();
  EXPECT_TRUE(t->isWaitingForFrames());
  EXPECT_EQ(run.at(8, 8), kRed);
  run.advance();
  EXPECT_EQ(t->getCurrentFrame(), 0);

  run.bytes = all;
  swf::MovieParse(run.movie, 0, run.bytes.data(), static_cast<int>(run.bytes.size()));
  EXPECT_FALSE(t->isWaitingForFrames());
  run.advance();
  EXPECT_EQ(t->getCurrentFrame(), 1);
  EXPECT_EQ(run.at(8, 8), kGreen);
}

// A three-frame sprite placed in frame 0 shows its first frame after the
// wake-up, then loops 0, 1, 2, 0, ...
TEST(TimelineTest, SpritesLoopAndShowFromTheFirstAdvance) {
  Bytes nested = Place(1);
  for (const Bytes& t : {ShowFrame(), Replace(2), ShowFrame(), Replace(3), ShowFrame(), End()})
    nested.insert(nested.end(), t.begin(), t.end());
  MovieRun run(MovieOf(1, 16, 16,
                       {SetBackgroundColor(0, 0, 0), RectShape(1, 0, 0, 320, 320, {255, 0, 0, 255}),
                        RectShape(2, 0, 0, 320, 320, {0, 255, 0, 255}),
                        RectShape(3, 0, 0, 320, 320, {0, 0, 255, 255}), DefineSprite(9, 3, nested),
                        Place(9), ShowFrame(), End()}),
               16, 16);
  auto* sprite = static_cast<swf::Sprite*>(run.movie->levels->findCharacter(9));
  std::vector<int> frames;
  std::vector<uint32_t> colours;
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(run.advance(), 1);
    frames.push_back(sprite->getTimeline()->getCurrentFrame());
    colours.push_back(run.at(8, 8));
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
  EXPECT_EQ(colours, (std::vector<uint32_t>{kRed, kGreen, kBlue, kRed, kGreen, kBlue, kRed}));

  // A one-frame sprite stops after playing once.
  Bytes single = Place(1);
  for (const Bytes& t : {ShowFrame(), End()}) single.insert(single.end(), t.begin(), t.end());
  MovieRun once(MovieOf(1, 16, 16,
                        {RectShape(1, 0, 0, 320, 320, {255, 0, 0, 255}), DefineSprite(9, 1, single),
                         Place(9), ShowFrame(), End()}),
                16, 16);
  once.advance();
  auto* s = static_cast<swf::Sprite*>(once.movie->levels->findCharacter(9));
  EXPECT_FALSE(s->getTimeline()->isPlaying());
  EXPECT_EQ(once.advance(), 0);
}

// Go-to-label with a target moves the first sprite shown that has it.
TEST(TimelineTest, LabelUnderTargetMovesASprite) {
  Bytes nested = Place(1);
  for (const Bytes& t : {ShowFrame(), FrameLabel("blue"), Replace(3), ShowFrame(), End()})
    nested.insert(nested.end(), t.begin(), t.end());
  MovieRun run(MovieOf(1, 16, 16,
                       {SetBackgroundColor(0, 0, 0), RectShape(1, 0, 0, 320, 320, {255, 0, 0, 255}),
                        RectShape(3, 0, 0, 320, 320, {0, 0, 255, 255}), DefineSprite(9, 2, nested),
                        Place(9), DoAction(Actions().op(0x07).setTarget("s").gotoLabel("blue")),
                        ShowFrame(), End()}),
               16, 16);
  run.advance();
  auto* sprite = static_cast<swf::Sprite*>(run.movie->levels->findCharacter(9));
  EXPECT_EQ(sprite->getTimeline()->getCurrentFrame(), 1);
  EXPECT_EQ(run.at(8, 8), kBlue);
  EXPECT_FALSE(run.main()->isPlaying());
  EXPECT_EQ(run.main()->getCurrentFrame(), 0);  // the level itself stays
}

// Only the first background colour of a movie is taken.
TEST(TimelineTest, FirstBackgroundColourWins) {
  MovieRun run(MovieOf(2, 16, 16,
                       {SetBackgroundColor(0, 0, 255), RectShape(1, 0, 0, 100, 100, {255, 0, 0, 255}),
                        Place(1), ShowFrame(), SetBackgroundColor(255, 0, 0),
                        Place(1, 1, Matrix::Translate(200, 200)), ShowFrame(), End()}),
               16, 16);
  run.advance();
  EXPECT_EQ(run.at(12, 12), kBlue);
  run.advance();
  EXPECT_EQ(run.at(2, 2), kBlue);  // cleared where the square was
  EXPECT_EQ(run.at(12, 12), kRed);
}

class SoundSpy : public swf::SoundOutput {
 public:
  explicit SoundSpy(std::vector<std::string>* log) : log(log) {}
  void startSound(swf::Character* s) override { log->push_back("start " + std::to_string(s->getId())); }
  void stopAllSounds() override { log->push_back("stop"); }
  bool hasActiveSounds() override { return false; }
  std::vector<std::string>* log;
};

TEST(TimelineTest, SoundsStartAndStopOnlyWithActions) {
  std::vector<std::string> log;
  MovieRun run(MovieOf(2, 16, 16,
                       {DefineSound(7, 0x00, 2, {1, 2}), StartSound(7), ShowFrame(),
                        DoAction(Actions().op(0x09)), StopSound(), ShowFrame(), End()}),
               16, 16);
  run.movie->sound.reset(new SoundSpy(&log));
  run.advance();
  swf::MovieGotoFrame(run.movie, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"start 7"}));
  run.advance(swf::CmdPlay);
  EXPECT_EQ(log, (std::vector<std::string>{"start 7", "stop", "stop"}));
}

struct UrlLog {
  std::vector<std::string> calls;
};

TEST(TimelineTest, GetUrlReachesTheHostOrRequestsALevel) {
  UrlLog log;
  MovieRun run(MovieOf(1, 16, 16,
                       {DoAction(Actions()
                                     .getUrl("page.html", "_blank")
                                     .getUrl("one.swf", "_level1")
                                     .getUrl("x.swf", "_level")
                                     .getUrl("y.swf", "_level-3")
                                     .getUrl("", "_level0")),
                        ShowFrame(), End()}),
               16, 16);
  run.movie->getUrlData = run.movie->loadLevelData = &log;
  run.movie->getUrlHandler = [](const char* url, const char* target, void* data) {
    static_cast<UrlLog*>(data)->calls.push_back(std::string("url ") + url + " " + target);
  };
  run.movie->loadLevelHandler = [](const char* url, int level, void* data) {
    static_cast<UrlLog*>(data)->calls.push_back(std::string("level ") + url + " " + std::to_string(level));
  };
  run.advance();
  // "_level" alone names no level (six characters); "_level-3" no number
  // a level may have; an empty url only unloads.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"url page.html _blank", "level one.swf 1",
                                                 "url x.swf _level"}));
  // Level 0 was unloaded at the redraw; the new level 1 is in the list.
  ASSERT_NE(run.movie->levels, nullptr);
  EXPECT_EQ(run.movie->levels->level, 1);
  EXPECT_EQ(run.movie->levels->next, nullptr);
}

}  // namespace
