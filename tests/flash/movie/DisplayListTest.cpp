// Display lists: placement, replacement and removal by depth, the
// invalidated box, composed matrices and colour transforms, buttons taking
// over entries, the keyboard focus across replacements, and teardown.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "flash/movie/ButtonCharacter.h"
#include "flash/movie/DisplayList.h"
#include "flash/movie/MovieInstance.h"
#include "flash/movie/Sprite.h"
#include "tests/flash/MovieKit.h"
#include "tests/support/swf/SwfMovie.h"
#include "tests/support/swf/SwfTags.h"

namespace {

// A character of fixed bounds that counts what is asked of it.
class Probe : public swf::Character {
 public:
  explicit Probe(int id, swf::BoundsRect b = swf::MakeBounds(0, 10, 0, 20))
      : Character(swf::kShapeType, id), bounds(b) {}
  int execute(swf::GraphicDevice*, const swf::AffineMatrix* m,
              const swf::ColorTransform* cx) override {
    ++draws;
    lastMatrix = m ? *m : swf::AffineMatrix();
    lastCx = cx ? *cx : swf::ColorTransform();
    hadCx = cx != nullptr;
    return 0;
  }
  void computeBounds(swf::BoundsRect* box, swf::DisplayEntry*) override {
    ++measures;
    *box = bounds;
  }
  swf::BoundsRect bounds;
  int draws = 0;
  int measures = 0;
  swf::AffineMatrix lastMatrix;
  swf::ColorTransform lastCx;
  bool hadCx = false;
};

std::unique_ptr<swf::ButtonRecord> Record(int mask, swf::Character* c, int tx = 0) {
  std::unique_ptr<swf::ButtonRecord> r(new swf::ButtonRecord);
  r->stateMask = mask;
  r->character = c;
  r->matrix.tx = tx;
  return r;
}

class DisplayListTest : public ::testing::Test {
 protected:
  const swf::AffineMatrix* At(int tx) {
    matrices.emplace_back();
    matrices.back().tx = tx;
    return &matrices.back();
  }
  const swf::ColorTransform* RedAdd(int add) {
    cxforms.emplace_back();
    cxforms.back().rAdd = add;
    return &cxforms.back();
  }
  Probe* Char(int id) {
    for (auto& p : probes)
      if (p->getId() == id) return p.get();
    return nullptr;
  }
  swf::DisplayEntry* EntryAt(int depth) {
    for (swf::DisplayEntry* e = list.getEntries(); e; e = e->next)
      if (e->depth == depth) return e;
    return nullptr;
  }
  // (depth, character id, tx) of every entry, in list order.
  std::vector<std::array<int, 3>> Contents() {
    std::vector<std::array<int, 3>> out;
    for (swf::DisplayEntry* e = list.getEntries(); e; e = e->next)
      out.push_back({e->depth, e->character->getId(), e->matrix ? e->matrix->tx : -1});
    return out;
  }

  std::deque<swf::AffineMatrix> matrices;
  std::deque<swf::ColorTransform> cxforms;
  std::vector<std::unique_ptr<Probe>> probes = [] {
    std::vector<std::unique_ptr<Probe>> v;
    for (int id = 1; id <= 3; ++id) v.emplace_back(new Probe(id));
    return v;
  }();
  swf::MovieInstance movie;
  swf::DisplayList list{&movie};
};

// One step: place (id 0: no character; tx -1: no matrix) or remove.
struct Step {
  char op;
  int id;
  int depth;
  int tx;
};

struct PlacementCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::array<int, 3>> expected;
};

TEST_F(DisplayListTest, PlacementSequences) {
  const PlacementCase cases[] = {
      {"insert between", {{'p', 1, 2, 10}, {'p', 2, 7, 20}, {'p', 3, 5, 30}},
       {{2, 1, 10}, {5, 3, 30}, {7, 2, 20}}},
      {"front and back", {{'p', 1, 5, 10}, {'p', 2, 1, 20}, {'p', 3, 9, 30}},
       {{1, 2, 20}, {5, 1, 10}, {9, 3, 30}}},
      {"move only keeps the character", {{'p', 1, 5, 10}, {'p', 0, 5, 40}}, {{5, 1, 40}}},
      {"new character keeps the matrix", {{'p', 1, 5, 10}, {'p', 2, 5, -1}}, {{5, 2, 10}}},
      {"removing an empty depth changes nothing", {{'p', 1, 2, 10}, {'r', 0, 9, 0}}, {{2, 1, 10}}},
      {"no character at an empty depth", {{'p', 0, 4, 10}}, {}},
      {"remove then place again", {{'p', 1, 4, 10}, {'r', 0, 4, 0}, {'p', 2, 4, 50}}, {{4, 2, 50}}},
  };
  for (const PlacementCase& c : cases) {
    list.clearEntries();
    for (const Step& s : c.steps) {
      if (s.op == 'p')
        list.placeCharacter(nullptr, s.id ? Char(s.id) : nullptr, s.depth,
                            s.tx >= 0 ? At(s.tx) : nullptr, nullptr, "");
      else
        list.removeCharacter(nullptr, nullptr, s.depth);
    }
    EXPECT_EQ(Contents(), c.expected) << c.name;
  }
}

TEST_F(DisplayListTest, MissingPartsComeFromTheEntryAtTheDepth) {
  const swf::ColorTransform* cx = RedAdd(40);
  list.placeCharacter(nullptr, Char(1), 5, At(10), cx, "hero");
  list.placeCharacter(nullptr, nullptr, 5, At(70), nullptr, "other");
  swf::DisplayEntry* e = EntryAt(5);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->character, Char(1));
  EXPECT_EQ(e->matrix->tx, 70);
  EXPECT_EQ(e->cxform, cx);
  EXPECT_STREQ(e->name, "hero");  // a replacement keeps the name
}

TEST_F(DisplayListTest, RemoveReturnsTheArgumentOrTheRemovedCharacter) {
  list.placeCharacter(nullptr, Char(1), 3, nullptr, nullptr, "");
  list.placeCharacter(nullptr, Char(2), 4, nullptr, nullptr, "");
  EXPECT_EQ(list.removeCharacter(nullptr, Char(3), 3), Char(3));  // not compared
  EXPECT_EQ(list.removeCharacter(nullptr, nullptr, 4), Char(2));
  EXPECT_EQ(list.removeCharacter(nullptr, nullptr, 4), nullptr);
  EXPECT_EQ(list.getEntries(), nullptr);
}

TEST_F(DisplayListTest, BoxCoversOldAndNewPlaceAndEmptiesOnDraw) {
  list.placeCharacter(nullptr, Char(1), 1, At(100), nullptr, "");
  swf::BoundsRect b = list.getInvalidBox();
  EXPECT_EQ(b.xmin, 100);
  EXPECT_EQ(b.xmax, 110);
  EXPECT_EQ(b.ymin, 0);
  EXPECT_EQ(b.ymax, 20);
  list.drawEntries(nullptr, nullptr, nullptr);
  EXPECT_TRUE(list.getInvalidBox().isEmpty());
  list.placeCharacter(nullptr, nullptr, 1, At(300), nullptr, "");
  b = list.getInvalidBox();
  EXPECT_EQ(b.xmin, 100);
  EXPECT_EQ(b.xmax, 310);
  list.removeCharacter(nullptr, nullptr, 1);
  list.drawEntries(nullptr, nullptr, nullptr);
  EXPECT_TRUE(list.getInvalidBox().isEmpty());  // even with nothing drawn
}

TEST_F(DisplayListTest, DrawComposesParentAndEntry) {
  swf::ColorTransform entryCx;
  entryCx.rMul = 0.5f;
  entryCx.rAdd = 10;
  list.placeCharacter(nullptr, Char(1), 1, At(100), &entryCx, "");
  list.placeCharacter(nullptr, Char(2), 2, nullptr, nullptr, "");
  swf::AffineMatrix parent;
  parent.a = 2.0f;
  parent.tx = 7;
  swf::ColorTransform parentCx;
  parentCx.rMul = 0.5f;
  parentCx.rAdd = 20;
  list.drawEntries(nullptr, &parent, &parentCx);
  EXPECT_EQ(Char(1)->lastMatrix.tx, 207);  // parent x entry: the entry first
  EXPECT_EQ(Char(1)->lastMatrix.a, 2.0f);
  EXPECT_EQ(Char(1)->lastCx.rMul, 0.25f);
  EXPECT_EQ(Char(1)->lastCx.rAdd, 25);
  // Without a transform of its own the entry draws with the parent's.
  EXPECT_EQ(Char(2)->lastCx.rAdd, 20);
  EXPECT_EQ(Char(2)->lastMatrix.tx, 7);
  list.drawEntries(nullptr, nullptr, nullptr);
  EXPECT_FALSE(Char(2)->hadCx);
}

TEST_F(DisplayListTest, RemovalRewindsSpritesClearingDoesNot) {
  swf::Sprite sprite(&movie, 9, 4);
  sprite.getTimeline()->setFrame(2);
  list.placeCharacter(nullptr, &sprite, 1, nullptr, nullptr, "");
  list.clearEntries();
  EXPECT_EQ(sprite.getTimeline()->getCurrentFrame(), 2);
  list.placeCharacter(nullptr, &sprite, 1, nullptr, nullptr, "");
  list.removeCharacter(nullptr, nullptr, 1);
  EXPECT_EQ(sprite.getTimeline()->getCurrentFrame(), 0);
}

// A button taking over an entry starts up with its own up record, whatever
// the entry held before; the same button keeps its state.
TEST_F(DisplayListTest, ButtonTakingOverAnEntryStartsUp) {
  swf::ButtonCharacter a(20), b(21);
  a.addRecord(Record(swf::kButtonUp, Char(1)));
  a.addRecord(Record(swf::kButtonOver | swf::kButtonDown, Char(2), 500));
  b.addRecord(Record(swf::kButtonOver, Char(1)));
  b.addRecord(Record(swf::kButtonUp, Char(3), 900));

  list.placeCharacter(nullptr, Char(1), 3, nullptr, nullptr, "");  // a shape
  list.placeCharacter(nullptr, &a, 4, nullptr, nullptr, "");
  swf::DisplayEntry* shapeEntry = EntryAt(3);
  swf::DisplayEntry* buttonEntry = EntryAt(4);
  EXPECT_EQ(buttonEntry->stateCharacter, Char(1));
  buttonEntry->state = buttonEntry->oldState = swf::kButtonDown;
  a.selectStateCharacter(buttonEntry);
  EXPECT_EQ(buttonEntry->stateCharacter, Char(2));
  EXPECT_EQ(buttonEntry->stateMatrix.tx, 500);
  shapeEntry->state = shapeEntry->oldState = 4;  // what a shape entry may hold

  movie.buttonsPlaced = 0;
  list.placeCharacter(nullptr, &b, 3, nullptr, nullptr, "");
  list.placeCharacter(nullptr, &b, 4, nullptr, nullptr, "");
  EXPECT_EQ(movie.buttonsPlaced, 1);
  for (swf::DisplayEntry* e : {shapeEntry, buttonEntry}) {
    EXPECT_EQ(e->state, swf::kButtonUp);
    EXPECT_EQ(e->oldState, swf::kButtonUp);
    EXPECT_EQ(e->stateCharacter, Char(3));
    EXPECT_EQ(e->stateMatrix.tx, 900);
  }

  buttonEntry->state = swf::kButtonDown;
  list.placeCharacter(nullptr, &b, 4, At(5), nullptr, "");
  EXPECT_EQ(buttonEntry->state, swf::kButtonDown);
  list.advanceSprites();  // state characters are shapes: nothing to step
}

TEST_F(DisplayListTest, ButtonsDrawTheirStateRecords) {
  swf::ButtonCharacter button(20);
  std::unique_ptr<swf::ButtonRecord> up = Record(swf::kButtonUp, Char(1), 30);
  up->cxform.reset(new swf::ColorTransform);
  up->cxform->rAdd = 99;
  button.addRecord(std::move(up));
  button.addRecord(Record(swf::kButtonOver, Char(2)));
  list.placeCharacter(nullptr, &button, 1, At(100), nullptr, "");
  list.drawEntries(nullptr, nullptr, nullptr);
  EXPECT_EQ(Char(1)->draws, 1);
  EXPECT_EQ(Char(2)->draws, 0);
  EXPECT_EQ(Char(1)->lastMatrix.tx, 130);
  EXPECT_EQ(Char(1)->lastCx.rAdd, 99);
  EXPECT_EQ(list.getEntries()->renderMatrix.tx, 100);
  swf::ColorTransform parent;
  parent.rAdd = 5;
  list.drawEntries(nullptr, nullptr, &parent);  // replaces the record's own
  EXPECT_EQ(Char(1)->lastCx.rAdd, 5);
  // The entry's bounds are those of what its state shows.
  swf::BoundsRect b;
  button.computeBounds(&b, list.getEntries());
  EXPECT_EQ(b.xmin, 30);
  EXPECT_EQ(b.xmax, 40);
}

TEST_F(DisplayListTest, KeyboardFocusSurvivesReplacementBySameButton) {
  swf::ButtonCharacter button(20), other(21);
  button.addRecord(Record(swf::kButtonUp, Char(1)));
  button.addRecord(Record(swf::kButtonOver, Char(2)));
  other.addRecord(Record(swf::kButtonUp | swf::kButtonOver, Char(3)));
  list.placeCharacter(nullptr, &button, 2, nullptr, nullptr, "");
  swf::DisplayEntry* e = EntryAt(2);
  e->state = e->oldState = swf::kButtonOver;
  movie.focusEntry = e;

  list.placeCharacter(nullptr, &button, 2, At(10), nullptr, "");
  EXPECT_EQ(movie.focusEntry, e);
  EXPECT_EQ(e->state, swf::kButtonOver);
  EXPECT_EQ(e->stateCharacter, Char(2));
  EXPECT_EQ(movie.lostFocusCharacter, nullptr);

  // Another button loses it; the same button placed later takes it back.
  list.placeCharacter(nullptr, &other, 2, nullptr, nullptr, "");
  EXPECT_EQ(movie.focusEntry, nullptr);
  EXPECT_EQ(movie.lostFocusCharacter, &button);
  EXPECT_EQ(e->state, swf::kButtonUp);
  list.placeCharacter(nullptr, &button, 6, nullptr, nullptr, "");
  EXPECT_EQ(movie.focusEntry, EntryAt(6));
  EXPECT_EQ(EntryAt(6)->state, swf::kButtonOver);
  EXPECT_EQ(movie.lostFocusCharacter, nullptr);

  // With the pointer in charge no focus is carried.
  movie.pointerMode = 1;
  list.placeCharacter(nullptr, &button, 6, At(20), nullptr, "");
  EXPECT_EQ(movie.focusEntry, nullptr);
  EXPECT_EQ(movie.lostFocusCharacter, nullptr);
  movie.focusEntry = EntryAt(6);
  list.removeCharacter(nullptr, nullptr, 6);
  EXPECT_EQ(movie.focusEntry, nullptr);
}

// Teardown frees every entry in a loop, measures nothing and lets go of
// the focus; a very long list must not exhaust the stack.
TEST_F(DisplayListTest, DestructionIsIterativeAndMeasuresNothing) {
  Probe* p = Char(1);
  {
    swf::DisplayList big(&movie);
    for (int depth = 100000; depth > 0; --depth) {
      auto* e = new swf::DisplayEntry;
      e->character = p;
      e->depth = depth;
      big.insertEntry(e);  // at the front: constant time
    }
    movie.focusEntry = big.getEntries()->next;
  }
  EXPECT_EQ(p->measures, 0);
  EXPECT_EQ(movie.focusEntry, nullptr);
}

// Through the whole engine: a white rectangle in a sprite, both placed with
// a colour transform, shows the composed one.
TEST(DisplayListMovieTest, ComposedColourTransformReachesThePixels) {
  using namespace swfw;
  Place2 inner;
  inner.flags = 0x02 | 0x08;
  inner.id = 1;
  inner.cxform.hasMul = inner.cxform.hasAdd = true;
  inner.cxform.mul[0] = 128;
  inner.cxform.add[0] = 10;
  Place2 outer = inner;
  outer.id = 2;
  outer.cxform.add[0] = 20;
  Bytes nested = PlaceObject2(inner);
  for (const Bytes& t : {ShowFrame(), End()}) nested.insert(nested.end(), t.begin(), t.end());
  flashtest::MovieRun run(flashtest::MovieOf(1, 16, 16,
                                             {SetBackgroundColor(0, 0, 0),
                                              flashtest::RectShape(1, 0, 0, 320, 320, {255, 255, 255, 255}),
                                              DefineSprite(2, 1, nested), PlaceObject2(outer),
                                              ShowFrame(), End()}),
                          16, 16);
  run.advance();
  EXPECT_EQ(run.at(8, 8), 0x58FFFFu);  // red trunc(255 * 0.25 + 25) = 88
}

// Sprites each showing the one before, deeper than any real movie (each
// advance fills one more level): walks stop at the nesting limit, so the
// stack stays bounded; a shallow chain of the same sprites still draws.
TEST(DisplayListMovieTest, DeepSpriteChainsAreCut) {
  using namespace swfw;
  const int chain = 100;
  SwfMovie m(1, {0, 320, 0, 320});
  m.add(SetBackgroundColor(0, 0, 0)).add(flashtest::RectShape(1, 0, 0, 200, 200, {0, 255, 0, 255}));
  for (int id = 2; id <= chain + 1; ++id) {
    Bytes nested = PlaceObject(id - 1, 1, Matrix());
    for (const Bytes& t : {ShowFrame(), End()}) nested.insert(nested.end(), t.begin(), t.end());
    m.add(DefineSprite(id, 1, nested));
  }
  m.add(PlaceObject(chain + 1, 1, Matrix())).add(PlaceObject(11, 2, Matrix::Translate(200, 0)));
  m.add(ShowFrame()).add(End());
  flashtest::MovieRun run(m.bytes(), 16, 16);
  for (int i = 0; i < chain + 20; ++i) run.advance();
  swf::MovieGotoFrame(run.movie, 0);
  swf::MovieRenderNow(run.movie);
  EXPECT_EQ(run.at(12, 2), 0x00FF00u);  // ten sprites deep
  EXPECT_EQ(run.at(2, 2), 0u);          // a hundred: cut
}

}  // namespace
