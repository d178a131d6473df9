// Button characters on their own: the records each state draws, the hit
// region, the bounds of a state, the transition table and the list a
// state change composes.
#include <gtest/gtest.h>

#include <vector>

#include "flash/movie/ButtonCharacter.h"
#include "flash/movie/DisplayList.h"
#include "tests/flash/movie/DrawKit.h"
#include "tests/flash/swf/SwfParseKit.h"
#include "tests/support/swf/SwfMovie.h"
#include "tests/support/swf/SwfShape.h"
#include "tests/support/swf/SwfTags.h"

using namespace swfw;
using flashtest::Area;
using flashtest::Frame32;
using flashtest::NoArea;
using flashtest::Parsed;
using flashtest::Pixel;

namespace {

enum { kRed = 1, kGreen = 2, kBlue = 3, kWhite = 4, kButton = 10, kSoundA = 30, kSoundB = 31 };
const Pixel red{200, 0, 0}, green{0, 200, 0}, blue{0, 0, 200}, white{255, 255, 255};

// A shape over pixels [x0, x1) x [y0, y1) fills its end row too.
Area Drawn(int x0, int y0, int x1, int y1) { return flashtest::FilledRect(x0, y0, x1, y1 + 1); }

Parsed Movie(const std::vector<Bytes>& tags) {
  SwfMovie m(1, {0, 128 * 20, 0, 64 * 20});
  // 20-pixel squares at the origin.
  m.add(DefineShape(1, kRed, {0, 400, 0, 400}, SquareShape({200, 0, 0, 255}, 400, false)));
  m.add(DefineShape(1, kGreen, {0, 400, 0, 400}, SquareShape({0, 200, 0, 255}, 400, false)));
  m.add(DefineShape(1, kBlue, {0, 400, 0, 400}, SquareShape({0, 0, 200, 255}, 400, false)));
  m.add(DefineShape(1, kWhite, {0, 400, 0, 400}, SquareShape({255, 255, 255, 255}, 400, false)));
  for (const Bytes& t : tags) m.add(t);
  m.add(ShowFrame()).add(End());
  return flashtest::ParseAll(m.bytes());
}

ButtonRecordSpec Rec(int mask, int id, int depth, int xPixels) {
  ButtonRecordSpec r;
  r.flags = mask;
  r.id = id;
  r.depth = depth;
  r.matrix = Matrix::Translate(xPixels * 20, 0);
  return r;
}

// Up: red at 0. Over: green at 30 under blue at 30 (the later record
// draws on top whatever its depth). Down: green at 30, blue at 60. Hit:
// white at 90, never drawn. A record of an undefined character is skipped.
std::vector<ButtonRecordSpec> StateRecords() {
  return {Rec(kUpState, kRed, 1, 0), Rec(kOverState | kDownState, kGreen, 9, 30),
          Rec(kDownState, kBlue, 3, 60), Rec(kHitState, kWhite, 4, 90),
          Rec(kUpState | kOverState | kDownState, 99, 5, 0), Rec(kOverState, kBlue, 1, 30)};
}

struct StateCase {
  int state;
  Area red, green, blue;
};

TEST(ButtonTest, EachStateDrawsItsRecordsInTagOrder) {
  auto p = Movie({DefineButton2(kButton, 0, StateRecords(), {})});
  auto* b = p.as<swf::ButtonCharacter>(kButton);
  const StateCase cases[] = {
      {swf::kButtonUp, Drawn(0, 0, 20, 20), NoArea(), NoArea()},
      {swf::kButtonOver, NoArea(), NoArea(), Drawn(30, 0, 50, 20)},
      {swf::kButtonDown, NoArea(), Drawn(30, 0, 50, 20), Drawn(60, 0, 80, 20)},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.state);
    Frame32 f(128, 64);
    EXPECT_FALSE(b->drawState(f.device(), nullptr, nullptr, c.state));
    EXPECT_EQ(f.areaOf(red), c.red);
    EXPECT_EQ(f.areaOf(green), c.green);
    EXPECT_EQ(f.areaOf(blue), c.blue);
    EXPECT_EQ(f.areaOf(white), NoArea());
  }
}

// The record's own colour transform applies without a given one; a given
// one replaces it (it is not composed with it).
TEST(ButtonTest, GivenColourTransformReplacesTheRecords) {
  ButtonRecordSpec r = Rec(kUpState, kRed, 1, 0);
  r.cxform.hasAdd = true;
  r.cxform.add[1] = 50;
  auto p = Movie({DefineButton2(kButton, 0, {r}, {})});
  auto* b = p.as<swf::ButtonCharacter>(kButton);
  Frame32 own(128, 64);
  b->drawState(own.device(), nullptr, nullptr, swf::kButtonUp);
  EXPECT_EQ(own.areaOf({200, 50, 0}), Drawn(0, 0, 20, 20));
  swf::ColorTransform half;
  half.rMul = 0.5f;
  swf::AffineMatrix move;
  move.tx = 400;
  move.ty = 200;
  Frame32 given(128, 64);
  b->drawState(given.device(), &move, &half, swf::kButtonUp);
  EXPECT_EQ(given.areaOf({100, 0, 0}), Drawn(20, 10, 40, 30));
}

// A character that reports a change from its draw.
class Changing : public swf::Character {
 public:
  Changing() : Character(swf::kShapeType, 50) {}
  int execute(swf::GraphicDevice*, const swf::AffineMatrix*, const swf::ColorTransform*) override {
    ++draws;
    return 1;
  }
  int draws = 0;
};

TEST(ButtonTest, DrawReportsAChangeOfAnyRecord) {
  Changing c;
  swf::ButtonCharacter b(1);
  auto r = std::make_unique<swf::ButtonRecord>();
  r->stateMask = swf::kButtonOver;
  r->character = &c;
  b.addRecord(std::move(r));
  Frame32 f(8, 8);
  EXPECT_FALSE(b.drawState(f.device(), nullptr, nullptr, swf::kButtonUp));
  EXPECT_TRUE(b.drawState(f.device(), nullptr, nullptr, swf::kButtonOver));
  EXPECT_EQ(c.draws, 1);
}

struct Spans {
  int count = 0;
  int minRow = 1 << 30, maxRow = -1, minX = 1 << 30, maxX = -1;
  static void add(void* self, int row, int x1, int x2) {
    Spans* s = static_cast<Spans*>(self);
    ++s->count;
    if (row < s->minRow) s->minRow = row;
    if (row > s->maxRow) s->maxRow = row;
    if (x1 < s->minX) s->minX = x1;
    if (x2 > s->maxX) s->maxX = x2;
  }
};

// Only the hit records give spans, through the matrix and their own.
TEST(ButtonTest, RegionIsTheHitRecords) {
  auto p = Movie({DefineButton2(kButton, 0, StateRecords(), {})});
  auto* b = p.as<swf::ButtonCharacter>(kButton);
  swf::AffineMatrix move;
  move.ty = 200;
  Frame32 f(128, 64);
  Spans s;
  b->getRegion(f.device(), &move, &s, Spans::add);
  EXPECT_EQ(s.minX, 90 * 32);
  EXPECT_EQ(s.maxX, 110 * 32);
  EXPECT_EQ(s.minRow, 10);
  EXPECT_EQ(s.maxRow, 30);
  EXPECT_EQ(f.areaOf({0, 0, 0}).count, 128 * 64);

  // A button without hit records has no region.
  auto q = Movie({DefineButton2(kButton, 0, {Rec(kUpState, kRed, 1, 0)}, {})});
  Spans none;
  q.as<swf::ButtonCharacter>(kButton)->getRegion(f.device(), nullptr, &none, Spans::add);
  EXPECT_EQ(none.count, 0);
}

// Bounds of what the entry's state shows, through the records' matrices;
// the hit state measures the hit records.
TEST(ButtonTest, BoundsFollowTheEntryState) {
  auto p = Movie({DefineButton2(kButton, 0, StateRecords(), {})});
  auto* b = p.as<swf::ButtonCharacter>(kButton);
  struct Case {
    int state, xmin, xmax;
  } cases[] = {{swf::kButtonUp, 0, 400},
               {swf::kButtonOver, 600, 1000},
               {swf::kButtonDown, 600, 1600},
               {swf::kButtonHit, 1800, 2200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    swf::DisplayEntry e;
    e.state = c.state;
    swf::BoundsRect box;
    b->computeBounds(&box, &e);
    EXPECT_EQ(box.xmin, c.xmin);
    EXPECT_EQ(box.xmax, c.xmax);
    EXPECT_EQ(box.ymin, 0);
    EXPECT_EQ(box.ymax, 400);
  }
  swf::DisplayEntry none;
  none.state = 16;
  swf::BoundsRect box;
  b->computeBounds(&box, &none);
  EXPECT_TRUE(box.isEmpty());
}

TEST(ButtonTest, StateCharacterIsTheFirstRecordOfTheState) {
  auto p = Movie({DefineButton2(kButton, 0, StateRecords(), {})});
  auto* b = p.as<swf::ButtonCharacter>(kButton);
  swf::DisplayEntry e;
  e.state = swf::kButtonDown;
  b->selectStateCharacter(&e);
  EXPECT_EQ(e.stateCharacter, p.find(kGreen));
  EXPECT_EQ(e.stateMatrix.tx, 600);
  // No record shows the state: no character, the matrix stays.
  e.state = 16;
  b->selectStateCharacter(&e);
  EXPECT_EQ(e.stateCharacter, nullptr);
  EXPECT_EQ(e.stateMatrix.tx, 600);
}

// Each button's records show the one defined before it, 60000 deep: the
// walks through them stop at the nesting bound instead of the stack's end.
TEST(ButtonTest, LongChainsOfNestedButtonsAreCut) {
  SwfMovie m(1, {0, 128 * 20, 0, 64 * 20});
  m.add(DefineShape(1, kRed, {0, 400, 0, 400}, SquareShape({200, 0, 0, 255}, 400, false)));
  constexpr int kDepth = 60000;  // ids are 16 bits
  for (int id = 2; id <= kDepth; ++id)
    m.add(DefineButton2(id, 0, {Rec(kUpState | kHitState, id - 1, 1, 0)}, {}));
  m.add(ShowFrame()).add(End());
  auto p = flashtest::ParseAll(m.bytes());
  auto* outer = p.as<swf::ButtonCharacter>(kDepth);
  ASSERT_NE(outer, nullptr);
  swf::DisplayEntry e;
  e.state = swf::kButtonUp | swf::kButtonHit;
  swf::BoundsRect box;
  outer->computeBounds(&box, &e);
  EXPECT_TRUE(box.isEmpty());
  Frame32 f(128, 64);
  Spans s;
  outer->getRegion(f.device(), nullptr, &s, Spans::add);
  EXPECT_EQ(s.count, 0);
  // A short chain still reaches its shape.
  auto* near = p.as<swf::ButtonCharacter>(10);
  near->computeBounds(&box, &e);
  EXPECT_EQ(box.xmax, 400);
  near->getRegion(f.device(), nullptr, &s, Spans::add);
  EXPECT_GT(s.count, 0);
}

// One condition per transition bit, each with a go-to-frame of its bit.
Parsed EveryBitButton() {
  std::vector<ButtonConditionSpec> conditions;
  for (int bit : {1, 2, 4, 8, 16, 32, 64, 128, 256}) {
    ButtonConditionSpec c;
    c.conditions = bit;
    c.actions.gotoFrame(bit);
    conditions.push_back(c);
  }
  return Movie({DefineButton2(kButton, 0, {Rec(kUpState, kRed, 1, 0)}, conditions)});
}

struct TransitionCase {
  int from, to, plain, menu;  // expected bit; 0: no actions
};

TEST(ButtonTest, TransitionTableOverAllStatePairs) {
  auto p = EveryBitButton();
  auto* b = p.as<swf::ButtonCharacter>(kButton);
  const int U = swf::kButtonUp, O = swf::kButtonOver, D = swf::kButtonDown;
  const TransitionCase cases[] = {
      {U, U, 0, 0},   {U, O, 1, 1},  {U, D, 32, 128}, {O, U, 2, 2}, {O, O, 0, 0},
      {O, D, 4, 4},   {D, U, 16, 256}, {D, O, 8, 8},  {D, D, 0, 0},
      {swf::kButtonHit, U, 0, 0}, {O, swf::kButtonHit, 0, 0}, {0, O, 0, 0},
  };
  for (int menu : {0, 1}) {
    b->menu = menu;
    for (const TransitionCase& c : cases) {
      SCOPED_TRACE(testing::Message() << "menu " << menu << ": " << c.from << " -> " << c.to);
      const int bit = menu ? c.menu : c.plain;
      EXPECT_EQ(swf::ButtonCharacter::transitionBit(c.to, c.from, menu), bit);
      const swf::ActionRecord* a = b->transitionActions(c.to, c.from);
      if (bit == 0) {
        EXPECT_EQ(a, nullptr);
      } else {
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->frame, bit);
      }
    }
  }
}

// The condition declared last is looked at first.
TEST(ButtonTest, NewestMatchingConditionWins) {
  auto p = Movie({DefineButton2(kButton, 0, {Rec(kUpState, kRed, 1, 0)},
                                {{4 | 1, Actions().gotoFrame(1)}, {4, Actions().gotoFrame(2)},
                                 {8, Actions().gotoFrame(3)}})});
  auto* b = p.as<swf::ButtonCharacter>(kButton);
  EXPECT_EQ(b->transitionActions(swf::kButtonDown, swf::kButtonOver)->frame, 2);
  EXPECT_EQ(b->transitionActions(swf::kButtonOver, swf::kButtonUp)->frame, 1);
}

std::vector<int> Codes(const swf::ActionRecord* a) {
  std::vector<int> codes;
  for (; a; a = a->next) codes.push_back(a->code);
  return codes;
}

// A DefineButton runs its one list on entering down, and nothing else;
// the composed list starts with the end record when no sound is set.
TEST(ButtonTest, DefineButtonRunsItsListOnPress) {
  auto p = Movie({DefineButton(kButton, {Rec(kUpState, kRed, 1, 0)},
                               Actions().op(0x07).gotoFrame(4))});
  auto* b = p.as<swf::ButtonCharacter>(kButton);
  struct Case {
    int from, to;
    std::vector<int> codes;
  } cases[] = {{swf::kButtonOver, swf::kButtonDown, {0x00, 0x07, 0x81}},
               {swf::kButtonUp, swf::kButtonDown, {0x00, 0x07, 0x81}},
               {swf::kButtonDown, swf::kButtonOver, {0x00}},
               {swf::kButtonUp, swf::kButtonOver, {0x00}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    swf::DisplayEntry e;
    e.oldState = c.from;
    e.state = c.to;
    swf::ButtonRunList list;
    b->collectTransition(&e, &list);
    EXPECT_EQ(Codes(list.first), c.codes);
    EXPECT_EQ(e.oldState, c.to);
  }
  // The end record only points into the button's list: the list stays
  // whole and owned by the button when the run list goes.
  EXPECT_EQ(Codes(b->getPendingActions()), (std::vector<int>{0x07, 0x81}));
}

// The state sound goes first: up plays slot 0, over slot 1, down slot 2;
// slot 3 is never played.
TEST(ButtonTest, StateSoundLeadsTheList) {
  auto p = Movie({DefineSound(kSoundA, 0, 1, {0}), DefineSound(kSoundB, 0, 1, {0}),
                  DefineSound(kSoundB + 1, 0, 1, {0}),
                  DefineButton2(kButton, 0, {Rec(kUpState, kRed, 1, 0)},
                                {{2, Actions().op(0x06)}, {4, Actions().op(0x07)}}),
                  DefineButtonSound(kButton, {{kSoundA, {}}, {kSoundB, {}}, {kSoundB + 1, {}},
                                              {kSoundA, {}}})});
  auto* b = p.as<swf::ButtonCharacter>(kButton);
  struct Case {
    int from, to, sound;
    std::vector<int> codes;
  } cases[] = {{swf::kButtonOver, swf::kButtonUp, kSoundA, {0x01, 0x00, 0x06}},
               {swf::kButtonUp, swf::kButtonOver, kSoundB, {0x01, 0x00}},
               {swf::kButtonOver, swf::kButtonDown, kSoundB + 1, {0x01, 0x00, 0x07}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    swf::DisplayEntry e;
    e.oldState = c.from;
    e.state = c.to;
    swf::ButtonRunList list;
    b->collectTransition(&e, &list);
    EXPECT_EQ(Codes(list.first), c.codes);
    EXPECT_EQ(list.first->sound, p.find(c.sound));
  }
  // Without a sound for the state the list starts at the end record.
  auto q = Movie({DefineSound(kSoundA, 0, 1, {0}),
                  DefineButton2(kButton, 0, {Rec(kUpState, kRed, 1, 0)}, {}),
                  DefineButtonSound(kButton, {{0, {}}, {kSoundA, {}}})});
  swf::DisplayEntry e;
  e.oldState = swf::kButtonOver;
  e.state = swf::kButtonUp;
  swf::ButtonRunList list;
  q.as<swf::ButtonCharacter>(kButton)->collectTransition(&e, &list);
  EXPECT_EQ(Codes(list.first), (std::vector<int>{0x00}));
}

}  // namespace
