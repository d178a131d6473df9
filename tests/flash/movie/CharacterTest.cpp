// Characters, the dictionary and sprites.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flash/movie/CharacterDictionary.h"
#include "flash/movie/DisplayList.h"
#include "flash/movie/Sprite.h"
#include "flash/records/Diagnostics.h"
#include "kernel/DebugLog.h"

namespace {

// Collects text from both the debug log and the diagnostic sink, so tests can compare the exact
// messages either one writes.
std::string g_log;
void LogSink(const char* text) { g_log += text; }

class CharacterTest : public ::testing::Test {
 protected:
  // Clearing first and pointing both sinks at LogSink keeps each test's log to its own messages;
  // TearDown detaches them so later tests don't append to g_log.
  void SetUp() override {
    g_log.clear();
    SetDebugLogSink(LogSink);
    swf::SetDiagnosticSink(LogSink);
  }
  void TearDown() override {
    SetDebugLogSink(nullptr);
    swf::SetDiagnosticSink(nullptr);
  }
};

// Counts its destruction and reports a drawing call.
class Probe : public swf::Character {
 public:
  Probe(int id, std::vector<int>* destroyed, int result = 0)
      : Character(swf::kShapeType, id), destroyed(destroyed), result(result) {}
  // Records its id when destroyed, which lets the dictionary test check the order of deletion.
  ~Probe() override { destroyed->push_back(getId()); }
  // Keeps the translation and red addition it was drawn with (-1 when none was given) and returns
  // the chosen result, so sprite tests can check the composed values.
  int execute(swf::GraphicDevice*, const swf::AffineMatrix* m,
              const swf::ColorTransform* cx) override {
    lastTx = m ? m->tx : -1;
    lastRedAdd = cx ? cx->rAdd : -1;
    ++draws;
    return result;
  }
  // A fixed box of 0..10 by 0..20, so bounds taken through a sprite show only the placement
  // offset.
  void computeBounds(swf::BoundsRect* box, swf::DisplayEntry*) override {
    *box = swf::MakeBounds(0, 10, 0, 20);
  }
  std::vector<int>* destroyed;
  int result;
  int draws = 0;
  int lastTx = 0;
  int lastRedAdd = 0;
};

// Three probes, two sharing id 7: the later one shadows the earlier for lookup and naming, yet all
// three are destroyed with the dictionary, the last added first, giving 7, 3, 7.
TEST_F(CharacterTest, NewestDefinitionWinsAndAllAreDestroyedNewestFirst) {
  std::vector<int> destroyed;
  {
    swf::CharacterDictionary dict;
    auto* first = new Probe(7, &destroyed);
    auto* second = new Probe(7, &destroyed);
    dict.addCharacter(first);
    dict.addCharacter(new Probe(3, &destroyed));
    dict.addCharacter(second);
    EXPECT_EQ(dict.findCharacter(7), second);
    EXPECT_EQ(dict.findCharacter(99), nullptr);
    dict.nameCharacter(7, "hero");
    EXPECT_STREQ(second->getName(), "hero");
    // Naming reaches only the definition findCharacter returns, not the shadowed one.
    EXPECT_EQ(first->getName(), nullptr);
    dict.nameCharacter(42, "nobody");  // no match: nothing happens
  }
  EXPECT_EQ(destroyed, (std::vector<int>{7, 3, 7}));
}

// A bare Character logs one message each for execute, handleEvent and getRegion, returns 0, and
// empties a box it is asked to measure.
TEST_F(CharacterTest, BaseOperations) {
  swf::Character c(swf::kFontType, 5);
  EXPECT_EQ(c.execute(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(g_log, "Cannot be executed\n");
  EXPECT_EQ(c.handleEvent(nullptr, nullptr), 0);
  c.getRegion(nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(g_log,
            "Cannot be executed\nUnable to handle event !!!\nUnable to handle getRegion !!!\n");
  swf::BoundsRect b = swf::MakeBounds(1, 2, 3, 4);
  c.computeBounds(&b, nullptr);
  EXPECT_TRUE(b.isEmpty());
  EXPECT_EQ(c.actsAsButton(), 0);
  EXPECT_EQ(c.ownsTimeline(), 0);
}

TEST_F(CharacterTest, SpriteWithoutFramesHasNoTimeline) {
  // With zero frames no timeline is made; execute still logs, but handleEvent stays silent.
  swf::Sprite s(nullptr, 4, 0);
  EXPECT_EQ(s.getTimeline(), nullptr);
  EXPECT_EQ(s.getType(), swf::kSpriteType);
  EXPECT_EQ(s.ownsTimeline(), 1);
  EXPECT_EQ(s.execute(nullptr, nullptr, nullptr), 0);
  swf::BoundsRect b;
  s.computeBounds(&b, nullptr);
  EXPECT_TRUE(b.isEmpty());
  EXPECT_EQ(s.handleEvent(nullptr, nullptr), 0);
  EXPECT_EQ(g_log, "Sprite::execute()\n");  // no "Unable to handle event"
}

TEST_F(CharacterTest, SpriteDrawsItsListWithComposedMatrixAndTransform) {
  std::vector<int> destroyed;
  Probe shape(1, &destroyed, 1);
  swf::Sprite s(nullptr, 2, 3);
  ASSERT_NE(s.getTimeline(), nullptr);
  swf::AffineMatrix placed;
  placed.tx = 100;
  swf::ColorTransform entryCx;
  entryCx.rMul = 0.5f;
  entryCx.rAdd = 10;
  auto* e = new swf::DisplayEntry;
  e->character = &shape;
  e->depth = 1;
  e->matrix = &placed;
  e->cxform = &entryCx;
  s.getTimeline()->getDisplayList().insertEntry(e);

  swf::AffineMatrix parent;
  parent.a = 2.0f;
  swf::ColorTransform parentCx;
  parentCx.rMul = 0.5f;
  parentCx.rAdd = 20;
  // Worked numbers: parent a=2 times the placed tx 100 gives 200; red add 20 + 0.5*10 = 25; red
  // multiply 0.5*0.5 = 0.25. The call returns the shape's result, 1.
  EXPECT_EQ(s.execute(nullptr, &parent, &parentCx), 1);
  EXPECT_EQ(shape.lastTx, 200);
  EXPECT_EQ(shape.lastRedAdd, 25);
  const swf::ColorTransform composed = swf::ComposeColorTransforms(parentCx, entryCx);
  EXPECT_EQ(composed.rMul, 0.25f);

  swf::BoundsRect b;
  // Bounds use the entry's own matrix, not a parent's: 0..10 shifted by 100 gives 100..110.
  s.computeBounds(&b, nullptr);
  EXPECT_EQ(b.xmin, 100);
  EXPECT_EQ(b.xmax, 110);
  EXPECT_EQ(b.ymax, 20);

  // After two frames are set, rewind puts both the current and the next frame back to 0.
  s.getTimeline()->setFrames(2, 2);
  s.rewind();
  EXPECT_EQ(s.getTimeline()->getCurrentFrame(), 0);
  EXPECT_EQ(s.getTimeline()->getNextFrame(), 0);
  // Emptied while shape, placed and entryCx, which the entry points to, are still in scope.
  s.getTimeline()->getDisplayList().clearEntries();
}

TEST_F(CharacterTest, DisplayListKeepsDepthOrder) {
  std::vector<int> destroyed;
  Probe shape(1, &destroyed);
  swf::DisplayList list;
  // Inserted out of order; walking next from getEntries gives ascending depth.
  for (int depth : {7, 2, 5}) {
    auto* e = new swf::DisplayEntry;
    e->character = &shape;
    e->depth = depth;
    list.insertEntry(e);
  }
  std::vector<int> order;
  for (swf::DisplayEntry* e = list.getEntries(); e; e = e->next) order.push_back(e->depth);
  EXPECT_EQ(order, (std::vector<int>{2, 5, 7}));
}

}  // namespace
