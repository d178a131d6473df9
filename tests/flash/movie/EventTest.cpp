// Pointer and key events on writer-made movies with buttons, through the
// movie API into a 100 x 100 target: button states and their pixels, the
// actions their transitions run (recorded through the get-URL callback),
// state sounds, focus by pointer and by arrow keys, the next-button cycle
// and the activate key's timer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flash/movie/ButtonCharacter.h"
#include "flash/movie/MovieEvents.h"
#include "flash/movie/SoundOutput.h"
#include "tests/flash/MovieKit.h"
#include "tests/support/swf/SwfMovie.h"
#include "tests/support/swf/SwfShape.h"
#include "tests/support/swf/SwfTags.h"

using namespace swfw;
using flashtest::MovieRun;
using flashtest::RectShape;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kUp = 0xC80000, kOver = 0x00C800, kDown = 0x0000C8;
enum { kUpShape = 1, kOverShape = 2, kDownShape = 3, kHitShape = 4, kBigHitShape = 5 };

// Shapes of a 10-pixel square at the origin, one colour per state, and a
// hit square (never drawn) of 10 pixels and one of 30.
std::vector<Bytes> Shapes() {
  return {RectShape(kUpShape, 0, 0, 200, 200, {200, 0, 0, 255}),
          RectShape(kOverShape, 0, 0, 200, 200, {0, 200, 0, 255}),
          RectShape(kDownShape, 0, 0, 200, 200, {0, 0, 200, 255}),
          RectShape(kHitShape, 0, 0, 200, 200, {255, 0, 255, 255}),
          RectShape(kBigHitShape, 0, 0, 600, 600, {255, 0, 255, 255})};
}

// Each transition bit reports "name:bit" through the get-URL callback.
std::vector<ButtonConditionSpec> Reporting(const std::string& name) {
  std::vector<ButtonConditionSpec> conditions;
  for (int bit : {1, 2, 4, 8, 16, 32}) {
    ButtonConditionSpec c;
    c.conditions = bit;
    c.actions.getUrl(std::to_string(bit), name);
    conditions.push_back(c);
  }
  return conditions;
}

ButtonRecordSpec Record(int mask, int shape) {
  ButtonRecordSpec r;
  r.flags = mask;
  r.id = shape;
  return r;
}

// A button of the three coloured states and a 10-pixel hit square.
Bytes Button(int id, const std::string& name, int hitShape = kHitShape) {
  return DefineButton2(id, 0,
                       {Record(kUpState, kUpShape), Record(kOverState, kOverShape),
                        Record(kDownState, kDownShape), Record(kHitState, hitShape)},
                       Reporting(name));
}

Bytes PlaceAt(int id, int depth, int xPixels, int yPixels) {
  return PlaceObject(id, depth, Matrix::Translate(xPixels * 20, yPixels * 20));
}

// Collects what the actions report, and the cursor callback's calls.
struct Recorder {
  std::vector<std::string> urls;
  std::vector<int> cursor;
  void attach(swf::MovieInstance* m) {
    m->getUrlHandler = [](const char* url, const char* target, void* data) {
      static_cast<Recorder*>(data)->urls.push_back(std::string(target) + ":" + url);
    };
    m->getUrlData = this;
    m->cursorHandler = [](int over, void* data) { static_cast<Recorder*>(data)->cursor.push_back(over); };
    m->cursorData = this;
  }
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(urls);
    return out;
  }
};

using Urls = std::vector<std::string>;

// A one-frame movie (stopped by its action) on a white background.
struct ButtonMovie {
  explicit ButtonMovie(const std::vector<Bytes>& tags) : run(Build(tags), 100, 100) {
    rec.attach(run.movie);
    run.advance();
  }
  static Bytes Build(const std::vector<Bytes>& tags) {
    SwfMovie m(1, {0, 2000, 0, 2000});
    m.add(SetBackgroundColor(255, 255, 255));
    for (const Bytes& s : Shapes()) m.add(s);
    for (const Bytes& t : tags) m.add(t);
    m.add(DoAction(Actions().op(0x07))).add(ShowFrame()).add(End());
    return m.bytes();
  }
  int send(int type, int x = 0, int y = 0, int key = 0) {
    swf::MovieEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.key = key;
    return swf::MovieExecute(run.movie, swf::ExecEvent, &e, nullptr);
  }
  int move(int x, int y) { return send(swf::EventPointerMove, x, y); }
  int press() { return send(swf::EventPointerDown); }
  int release() { return send(swf::EventPointerUp); }
  int key(int k) { return send(swf::EventKeyDown, 0, 0, k); }
  swf::DisplayEntry* entry(int depth) const {
    for (swf::DisplayEntry* e = run.list().getEntries(); e; e = e->next)
      if (e->depth == depth) return e;
    return nullptr;
  }
  int focusDepth() const { return run.movie->focusEntry ? run.movie->focusEntry->depth : -1; }

  MovieRun run;
  Recorder rec;
};

// Entering gives up -> over, moving within gives nothing, a press over ->
// down, a release down -> over, leaving over -> up; each shows its colour.
TEST(EventTest, PointerDrivesTheStatesAndRunsEachTransitionOnce) {
  ButtonMovie m({Button(10, "A"), PlaceAt(10, 1, 20, 20)});
  EXPECT_EQ(m.run.at(25, 25), kUp);
  struct Step {
    const char* what;
    int (*act)(ButtonMovie&);
    Urls urls;
    uint32_t colour;
    int cursor;
  } steps[] = {
      {"enter", [](ButtonMovie& b) { return b.move(22, 23); }, {"A:1"}, kOver, 1},
      {"move within", [](ButtonMovie& b) { return b.move(28, 27); }, {}, kOver, 1},
      {"press", [](ButtonMovie& b) { return b.press(); }, {"A:4"}, kDown, 1},
      {"move while held", [](ButtonMovie& b) { return b.move(21, 21); }, {}, kDown, 1},
      {"release", [](ButtonMovie& b) { return b.release(); }, {"A:8"}, kOver, 1},
      {"leave", [](ButtonMovie& b) { return b.move(60, 60); }, {"A:2"}, kUp, 0},
      {"press outside", [](ButtonMovie& b) { return b.press(); }, {}, kUp, 0},
      {"enter held", [](ButtonMovie& b) { return b.move(25, 25); }, {"A:32"}, kDown, 1},
      {"leave held", [](ButtonMovie& b) { return b.move(5, 5); }, {"A:16"}, kUp, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    const int result = s.act(m);
    const Urls urls = m.rec.take();
    EXPECT_EQ(urls, s.urls);
    EXPECT_EQ(result, urls.empty() ? 0 : 1);  // a collected change reports a change
    EXPECT_TRUE(m.run.filled(20, 20, 29, 29, s.colour));
    EXPECT_EQ(m.run.at(19, 25), kWhite);
    EXPECT_EQ(m.rec.cursor.back(), s.cursor);
  }
}

// Two buttons under the pointer: the greater depth (drawn on top) wins.
TEST(EventTest, OverlappingButtonsTheTopOneTakesThePointer) {
  ButtonMovie m({Button(10, "low"), Button(11, "high"), PlaceAt(11, 5, 24, 24), PlaceAt(10, 2, 20, 20)});
  m.move(26, 26);
  EXPECT_EQ(m.rec.take(), (Urls{"high:1"}));
  EXPECT_EQ(m.focusDepth(), 5);
  EXPECT_EQ(m.run.at(26, 26), kOver);
  EXPECT_EQ(m.run.at(21, 21), kUp);
  // Only the lower one under the pointer: the focus moves.
  // One event runs one change, the first in walk order; the other waits
  // for the next event.
  m.move(21, 21);
  EXPECT_EQ(m.rec.take(), (Urls{"low:1"}));
  m.move(21, 22);
  EXPECT_EQ(m.rec.take(), (Urls{"high:2"}));
  EXPECT_EQ(m.focusDepth(), 2);
}

// A record for the hit state only is never drawn, yet makes its area
// hittable; the visible records elsewhere are not.
TEST(EventTest, HitOnlyRecordIsHitButNeverDrawn) {
  Bytes hitOnly = DefineButton2(12, 0, {Record(kHitState, kBigHitShape)}, Reporting("H"));
  ButtonMovie m({hitOnly, PlaceAt(12, 1, 40, 40)});
  EXPECT_TRUE(m.run.filled(0, 0, 99, 99, kWhite));
  m.move(45, 65);
  EXPECT_EQ(m.rec.take(), (Urls{"H:1"}));
  EXPECT_EQ(m.focusDepth(), 1);
  m.press();
  EXPECT_EQ(m.rec.take(), (Urls{"H:4"}));
  EXPECT_TRUE(m.run.filled(0, 0, 99, 99, kWhite));
  // The state records of a button do not count for hits: only its hit
  // records do.
  Bytes drawnOnly = DefineButton2(13, 0, {Record(kUpState | kOverState, kUpShape)}, Reporting("D"));
  ButtonMovie d({drawnOnly, PlaceAt(13, 1, 40, 40)});
  EXPECT_EQ(d.run.at(45, 45), kUp);
  d.move(45, 45);
  EXPECT_EQ(d.rec.take(), Urls{});
  EXPECT_EQ(d.focusDepth(), -1);
}

// Within the hit records' box only the spans count: a triangle is missed
// in the empty half of its box.
TEST(EventTest, HitTestFollowsTheSpans) {
  ShapeBuilder t;
  const int fill = t.addFill(FillStyleSpec::Solid({255, 0, 255, 255}));
  t.moveTo(0, 0);
  t.change(0, fill, 0);
  t.lineTo(600, 0);
  t.lineTo(-600, 600);
  t.lineTo(0, -600);
  Bytes triangle = DefineShape(1, 6, {0, 600, 0, 600}, t.withStyles(false));
  Bytes b = DefineButton2(12, 0, {Record(kUpState, kUpShape), Record(kHitState, 6)}, Reporting("T"));
  ButtonMovie m({triangle, b, PlaceAt(12, 1, 40, 40)});
  m.move(65, 65);  // in the box, past the diagonal
  EXPECT_EQ(m.focusDepth(), -1);
  m.move(62, 44);
  EXPECT_EQ(m.focusDepth(), 1);
  EXPECT_EQ(m.rec.take(), (Urls{"T:1"}));
}

// A button entered at the same event as another one leaves runs its change
// at the next event, unless that event's hit test comes first: moving on
// within it then records its state as its old one, and its entering
// actions never run.
TEST(EventTest, ChangeLeftPendingIsOverwrittenByTheNextHitTest) {
  ButtonMovie m({Button(10, "P"), Button(11, "Q"), PlaceAt(10, 1, 20, 20), PlaceAt(11, 2, 30, 20)});
  m.move(25, 25);
  EXPECT_EQ(m.rec.take(), (Urls{"P:1"}));
  m.move(35, 25);  // P leaves (first in walk order), Q enters
  EXPECT_EQ(m.rec.take(), (Urls{"P:2"}));
  m.move(36, 25);
  EXPECT_EQ(m.rec.take(), Urls{});
  EXPECT_EQ(m.entry(2)->state, swf::kButtonOver);
  EXPECT_EQ(m.entry(2)->oldState, swf::kButtonOver);
}

// A button showing one text and hit through another at the same place:
// the hit test takes the glyphs' spans, not the gap between them.
TEST(EventTest, TextButtonsHitByTheirGlyphs) {
  ShapeBuilder g;
  g.rectangle(0, 0, 1000, 1000, 1);
  auto text = [](int id, Rgba colour) {
    TextRecordSpec r;
    r.flags = 0x0F;
    r.fontId = 7;
    r.height = 200;  // 10-pixel glyphs
    r.color = colour;
    r.glyphs = {{0, 400}, {0, 0}};
    return DefineText(false, id, {0, 600, 0, 200}, Matrix(), 2, 12, {r});
  };
  Bytes b = DefineButton2(12, 0, {Record(kUpState | kOverState, 8), Record(kHitState, 9)},
                          Reporting("T"));
  ButtonMovie m({DefineFont(7, {g.outline()}), text(8, {200, 0, 0, 255}), text(9, {0, 0, 200, 255}),
                 b, PlaceAt(12, 1, 40, 40)});
  EXPECT_EQ(m.run.at(45, 45), kUp);
  EXPECT_EQ(m.run.at(65, 45), kUp);
  EXPECT_EQ(m.run.at(55, 45), kWhite);
  m.move(55, 45);  // between the glyphs
  EXPECT_EQ(m.focusDepth(), -1);
  m.move(65, 45);
  EXPECT_EQ(m.focusDepth(), 1);
  EXPECT_EQ(m.rec.take(), (Urls{"T:1"}));
}

// A DefineButton runs its one list on a press and nothing on the release.
TEST(EventTest, DefineButtonRunsItsListWhenPressed) {
  Bytes b = DefineButton(14, {Record(kUpState | kOverState, kUpShape), Record(kDownState, kDownShape),
                              Record(kHitState, kHitShape)},
                         Actions().getUrl("pressed", "B"));
  ButtonMovie m({b, PlaceAt(14, 1, 20, 20)});
  m.move(25, 25);
  EXPECT_EQ(m.rec.take(), Urls{});
  m.press();
  EXPECT_EQ(m.rec.take(), (Urls{"B:pressed"}));
  EXPECT_EQ(m.run.at(25, 25), kDown);
  m.release();
  EXPECT_EQ(m.rec.take(), Urls{});
}

class SoundSpy : public swf::SoundOutput {
 public:
  explicit SoundSpy(std::vector<int>* started) : started(started) {}
  void startSound(swf::Character* sound) override { started->push_back(sound->getId()); }
  void stopAllSounds() override {}
  bool hasActiveSounds() override { return false; }
  std::vector<int>* started;
};

// The state sound plays before the transition's actions: up slot 0, over
// slot 1, down slot 2.
TEST(EventTest, StateSoundsPlayOnTheirTransitions) {
  ButtonMovie m({DefineSound(30, 0, 1, {0}), DefineSound(31, 0, 1, {0}), DefineSound(32, 0, 1, {0}),
                 Button(10, "A"),
                 DefineButtonSound(10, {{30, {}}, {31, {}}, {32, {}}, {30, {}}}),
                 PlaceAt(10, 1, 20, 20)});
  std::vector<int> started;
  m.run.movie->sound.reset(new SoundSpy(&started));
  m.move(25, 25);
  EXPECT_EQ(started, std::vector<int>{31});
  m.press();
  EXPECT_EQ(started, (std::vector<int>{31, 32}));
  m.release();
  EXPECT_EQ(started, (std::vector<int>{31, 32, 31}));
  m.move(70, 70);
  EXPECT_EQ(started, (std::vector<int>{31, 32, 31, 30}));
  EXPECT_EQ(m.rec.take(), (Urls{"A:1", "A:4", "A:8", "A:2"}));
}

// A button inside a sprite jumps the sprite's timeline, not the level's.
TEST(EventTest, ButtonActionsJumpTheTimelineHoldingTheButton) {
  Bytes b = DefineButton2(10, 0,
                          {Record(kUpState, kUpShape), Record(kOverState, kOverShape),
                           Record(kHitState, kHitShape)},
                          {{4, Actions().gotoFrame(1)}});
  SwfBytes sprite;
  sprite.append(PlaceAt(10, 1, 20, 20));
  sprite.append(DoAction(Actions().op(0x07)));
  sprite.append(ShowFrame());
  sprite.append(PlaceAt(kDownShape, 2, 60, 60));
  sprite.append(ShowFrame());
  sprite.append(End());
  ButtonMovie m({b, DefineSprite(20, 2, sprite.data()), PlaceObject(20, 1, Matrix())});
  EXPECT_EQ(m.run.at(65, 65), kWhite);
  m.move(25, 25);
  EXPECT_EQ(m.press(), 1);
  EXPECT_EQ(m.run.at(65, 65), kDown);  // the sprite shows its frame 1
  EXPECT_EQ(m.run.main()->getCurrentFrame(), 0);
}

// Four neighbours around a focus at (45, 45) and a nearer one (D) up and
// to the right, outside the cone of a move right but inside that of a move
// up; a button without hit records (N) is never a candidate.
struct ArrowCase {
  int key;
  int expectedDepth;  // -1: no move
};

std::vector<Bytes> Neighbours() {
  Bytes noHit = DefineButton2(19, 0, {Record(kUpState, kUpShape)}, Reporting("N"));
  return {Button(10, "F"), Button(11, "R"), Button(12, "L"), Button(13, "A"), Button(14, "B"),
          Button(15, "D"), noHit,
          PlaceAt(10, 1, 40, 40),   // F, first in the walk
          PlaceAt(11, 2, 70, 40),   // R: 30 right
          PlaceAt(12, 3, 5, 40),    // L: 35 left
          PlaceAt(13, 4, 40, 5),    // A: 35 up
          PlaceAt(14, 5, 40, 80),   // B: 40 down
          PlaceAt(15, 6, 55, 20),   // D: 15 right, 20 up
          PlaceAt(19, 7, 55, 40)};  // N: 15 right, no hit area
}

TEST(EventTest, ArrowKeysMoveTheFocusWithinTheCone) {
  const ArrowCase cases[] = {
      {swf::KeyRight, 2}, {swf::KeyLeft, 3}, {swf::KeyUp, 6}, {swf::KeyDown, 5}};
  for (const ArrowCase& c : cases) {
    SCOPED_TRACE(c.key);
    ButtonMovie m(Neighbours());
    m.key(swf::KeyRight);  // no focus yet: the first button takes it
    EXPECT_EQ(m.focusDepth(), 1);
    EXPECT_EQ(m.rec.take(), (Urls{"F:1"}));
    EXPECT_EQ(m.run.at(45, 45), kOver);
    EXPECT_EQ(m.key(c.key), 1);
    EXPECT_EQ(m.focusDepth(), c.expectedDepth);
    const char* names = "?FRLABD";
    const std::string to(1, names[c.expectedDepth]);
    EXPECT_EQ(m.rec.take(), (Urls{"F:2", to + ":1"}));
    EXPECT_EQ(m.entry(1)->state, swf::kButtonUp);
    EXPECT_EQ(m.entry(c.expectedDepth)->state, swf::kButtonOver);
    EXPECT_EQ(m.run.at(45, 45), kUp);
  }
  // From R nothing lies further right: false, and the focus stays.
  ButtonMovie m(Neighbours());
  m.key(swf::KeyRight);
  m.key(swf::KeyRight);
  m.rec.take();
  EXPECT_EQ(m.key(swf::KeyRight), 0);
  EXPECT_EQ(m.focusDepth(), 2);
  EXPECT_EQ(m.rec.take(), Urls{});
  EXPECT_EQ(m.entry(2)->state, swf::kButtonOver);
}

// A button without hit spans has no place to be aimed at: it is no
// candidate (its unmeasured box would sit near the origin, next to F), and
// with the focus on one no move is made.
TEST(EventTest, ButtonsWithoutHitSpansAreNoCandidates) {
  Bytes noHit = DefineButton2(19, 0, {Record(kUpState, kUpShape)}, Reporting("N"));
  ButtonMovie m({Button(10, "F"), noHit, Button(11, "L"), PlaceAt(10, 1, 2, 2),
                 PlaceAt(19, 2, 50, 50), PlaceAt(11, 3, -40, 2)});
  m.key(swf::KeyLeft);
  EXPECT_EQ(m.focusDepth(), 1);
  EXPECT_EQ(m.key(swf::KeyLeft), 1);
  EXPECT_EQ(m.focusDepth(), 3);
  m.key(swf::KeyNextButton);  // L is the last: it stays; then F, then N
  m.key(swf::KeyNextButton);
  m.key(swf::KeyNextButton);
  EXPECT_EQ(m.focusDepth(), 2);
  for (int k : {swf::KeyUp, swf::KeyDown, swf::KeyLeft, swf::KeyRight}) {
    EXPECT_EQ(m.key(k), 0) << k;
    EXPECT_EQ(m.focusDepth(), 2);
  }
  m.key(swf::KeyNextButton);  // on to L: the walk's shared flag is left clear
}

// Vertical moves widen the cone by half the focus' width: a button 12
// pixels up and 14 across is in reach from a 30-pixel-wide focus only.
TEST(EventTest, VerticalMovesWidenTheConeByHalfTheFocusWidth) {
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide);
    ButtonMovie m({Button(10, "F", wide ? kBigHitShape : kHitShape), Button(11, "U"),
                   PlaceAt(10, 1, 40, 40), PlaceAt(11, 2, wide ? 69 : 59, wide ? 38 : 28)});
    m.key(swf::KeyUp);
    EXPECT_EQ(m.focusDepth(), 1);
    EXPECT_EQ(m.key(swf::KeyUp), wide ? 1 : 0);
    EXPECT_EQ(m.focusDepth(), wide ? 2 : 1);
  }
}

// Distances are squared in 64 bits: a far button 60000 pixels to the right
// must lose to one 46000 pixels away (32-bit squares would wrap).
TEST(EventTest, FarButtonsCompareWithoutOverflow) {
  ButtonMovie m({Button(10, "F"), Button(11, "near"), Button(12, "far"), PlaceAt(10, 1, 40, 40),
                 PlaceAt(12, 2, 60000, 40), PlaceAt(11, 3, 46000, 40)});
  m.key(swf::KeyRight);
  EXPECT_EQ(m.focusDepth(), 1);
  m.key(swf::KeyRight);
  EXPECT_EQ(m.focusDepth(), 3);
}

// Key 6 walks the buttons in order; on the last it stays, and the press
// after that starts again at the first. A press changes two buttons: the
// key-down runs the change first in walk order, the key-up the other.
TEST(EventTest, NextButtonKeyCycles) {
  ButtonMovie m({Button(10, "a"), Button(11, "b"), Button(12, "c"), PlaceAt(10, 1, 10, 10),
                 PlaceAt(11, 2, 40, 10), PlaceAt(12, 3, 70, 10)});
  const struct {
    int focus;
    Urls urls;
  } presses[] = {{1, {"a:1"}},         {2, {"a:2", "b:1"}}, {3, {"b:2", "c:1"}},
                 {3, {}},              {1, {"a:1", "c:2"}}, {2, {"a:2", "b:1"}}};
  for (const auto& p : presses) {
    m.key(swf::KeyNextButton);
    EXPECT_EQ(m.focusDepth(), p.focus);
    m.send(swf::EventKeyUp);
    EXPECT_EQ(m.rec.take(), p.urls);
    EXPECT_EQ(m.entry(p.focus)->state, swf::kButtonOver);
    for (int d = 1; d <= 3; ++d) {
      if (d != p.focus) {
        EXPECT_EQ(m.entry(d)->state, swf::kButtonUp) << d;
      }
    }
    EXPECT_TRUE(m.run.filled(10 + (p.focus - 1) * 30, 10, 19 + (p.focus - 1) * 30, 19, kOver));
  }
}

// Key 5 presses the focus: it goes down and runs its press actions; the
// key-up that would bring it back waits on a 250 ms timer that the engine's
// clock (standing at zero) never reaches, so every later call reports a
// pending timer.
TEST(EventTest, ActivateKeyPressesAndArmsTheKeyUpTimer) {
  ButtonMovie m({Button(10, "A"), PlaceAt(10, 1, 20, 20)});
  EXPECT_EQ(m.key(swf::KeyActivate), 0);  // no focus: nothing happens
  EXPECT_EQ(m.run.movie->timer.seconds, -1);
  m.key(swf::KeyNextButton);
  m.rec.take();
  EXPECT_EQ(m.key(swf::KeyActivate), 1);
  EXPECT_EQ(m.rec.take(), (Urls{"A:4"}));
  EXPECT_EQ(m.run.at(25, 25), kDown);
  EXPECT_EQ(m.run.movie->timer.seconds, 0);
  EXPECT_EQ(m.run.movie->timer.microseconds, 250000);
  EXPECT_EQ(m.run.movie->pendingEvent.type, swf::EventKeyUp);
  EXPECT_EQ(m.run.movie->pendingEvent.key, swf::KeyActivate);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(swf::MovieExecute(m.run.movie, 0, nullptr, nullptr), 1);
  EXPECT_EQ(m.entry(1)->state, swf::kButtonDown);
  // Were it delivered, the key-up would bring the over state back.
  EXPECT_TRUE(m.run.movie->routeEvent(m.run.movie->pendingEvent));
  EXPECT_EQ(m.rec.take(), (Urls{"A:8"}));
  EXPECT_EQ(m.run.at(25, 25), kOver);
}

TEST(EventTest, MovieWithoutButtonsIgnoresKeys) {
  ButtonMovie m({});
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(m.key(k), 0) << k;
  EXPECT_EQ(m.run.movie->focusEntry, nullptr);
  EXPECT_EQ(m.move(10, 10), 0);
  EXPECT_EQ(m.run.movie->pointerX, 320);
  EXPECT_EQ(m.send(4), 0);  // not an event type
}

// The old focus' action on leaving rebuilds the display list holding the
// new one: the new focus is found again where it stood (frame 0), or is
// gone (frame 1 removes it). Run under the sanitizers.
TEST(EventTest, ArrowKeyActionsThatRebuildTheListAreSafe) {
  for (int frame : {0, 1}) {
    SCOPED_TRACE(frame);
    Bytes f = DefineButton2(10, 0,
                            {Record(kUpState, kUpShape), Record(kOverState, kOverShape),
                             Record(kHitState, kHitShape)},
                            {{2, Actions().gotoFrame(frame)}});
    SwfMovie movie(2, {0, 2000, 0, 2000});
    movie.add(SetBackgroundColor(255, 255, 255));
    for (const Bytes& s : Shapes()) movie.add(s);
    movie.add(f).add(Button(11, "R")).add(PlaceAt(10, 1, 20, 20)).add(PlaceAt(11, 2, 60, 20));
    movie.add(DoAction(Actions().op(0x07))).add(ShowFrame());
    movie.add(RemoveObject2(2)).add(ShowFrame()).add(End());
    MovieRun run(movie.bytes(), 100, 100);
    Recorder rec;
    rec.attach(run.movie);
    run.advance();
    swf::MovieEvent e;
    e.type = swf::EventKeyDown;
    e.key = swf::KeyRight;
    swf::MovieExecute(run.movie, swf::ExecEvent, &e, nullptr);  // focus on the first
    const int result = swf::MovieExecute(run.movie, swf::ExecEvent, &e, nullptr);
    EXPECT_EQ(run.main()->getCurrentFrame(), frame);
    if (frame == 0) {
      ASSERT_NE(run.movie->focusEntry, nullptr);
      EXPECT_EQ(run.movie->focusEntry->depth, 2);
      EXPECT_EQ(run.movie->focusEntry->state, swf::kButtonOver);
      EXPECT_EQ(rec.take(), (Urls{"R:1"}));
      EXPECT_EQ(result, 1);
      EXPECT_EQ(run.at(65, 25), kOver);
    } else {
      EXPECT_EQ(run.movie->focusEntry, nullptr);
      EXPECT_EQ(result, 0);
      EXPECT_EQ(run.at(65, 25), kWhite);
    }
  }
}

}  // namespace
