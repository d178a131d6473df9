/*
 * Tests the plugin node. A named node fills nineteen standard channel slots and gets a children
 * list; a default one gets neither. ApplyTransform turns the channel values into translate,
 * rotate, scale and color calls on the renderer. A child is rendered only inside its from/to
 * window, with its local time shifted by its from. Goto hands the same times to every descendant,
 * and the Init, Update and Deinit tree walks visit children before parents, as shown by a
 * recording renderer and a logging Probe node.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/BasePlugin.h"
#include "kernel/Channel.h"
#include "kernel/Keyframe.h"
#include "kernel/NamedList.h"
#include "tests/support/KernelTeardown.h"
#include "tests/support/RecordingRenderer.h"

namespace {

// One standard slot a named node must hold: channel name, value at time 0, range, keys in its
// group and option labels. An empty label list means all 32 labels stay empty.
struct StandardRow {
  int slot;
  const char* name;
  float value, min, max;
  int keysInGroup;
  std::vector<const char*> labels;
};

// Every slot a named node fills. A group head such as Position (3) or Quaternion Rotation (4) is
// followed by one-key members, and unlisted slots stay null.
const std::vector<StandardRow> kTable = {
    {1, "Position", 0, -1e8f, 1e8f, 3, {}},
    {2, "Y", 0, -1e8f, 1e8f, 1, {}},
    {3, "Z", 0, -1e8f, 1e8f, 1, {}},
    {4, "Quaternion Rotation", 0, -1e8f, 1e8f, 4, {}},
    {5, "Y", 0, -1e8f, 1e8f, 1, {}},
    {6, "Z", 1, -1e8f, 1e8f, 1, {}},
    {7, "Angle", 0, -1e8f, 1e8f, 1, {}},
    {8, "Scale", 100, -1e8f, 1e8f, 3, {}},
    {9, "Y", 100, -1e8f, 1e8f, 1, {}},
    {10, "Z", 100, -1e8f, 1e8f, 1, {}},
    {21, "Color", 100, 0, 400, 3, {}},
    {22, "G", 100, 0, 400, 1, {}},
    {23, "B", 100, 0, 400, 1, {}},
    {24, "Opacity", 100, 0, 400, 1, {}},
    {26, "Stencil Operator", 0, 0, 6, 3,
     {"Keep value", "Zero value", "Replace value", "Increase value", "Decrease value", "Invert value"}},
    {27, "Stencil Mask", 0, 0, 8, 1,
     {"Never pass", "Always pass", "If less", "If less or equal", "If equal", "If greater",
      "If greater or equal", "If not equal"}},
    {28, "Stencil Value", 0, 0, 16, 1, {}},
    {30, "RenderType", 0, 0, 3, 1, {"Normal", "Wireframed", "Points/Vertices"}},
    {31, "BlendType", 0, 0, 4, 1, {"Normal", "Additive", "Subtractive", "Multiplying"}},
};

TEST(BasePlugin, NamedNodeHasExactlyTheStandardChannels) {
  Scoped<BasePlugin> node("node");
  EXPECT_STREQ(node.m_szName, "node");
  ASSERT_NE(node.m_pChildren, nullptr);
  EXPECT_STREQ(node.m_pChildren->m_szName, "Children-list");
  EXPECT_EQ(node.m_fFrom, 0.0f);
  EXPECT_EQ(node.m_fTo, 5.0f);
  int present = 0;
  // Counting every non-null slot proves that no slot outside the table is filled.
  for (Channel* c : node.m_pChannels) present += c != nullptr;
  EXPECT_EQ(present, 19);
  for (const StandardRow& row : kTable) {
    Channel* ch = node.m_pChannels[row.slot];
    ASSERT_NE(ch, nullptr) << row.slot;
    EXPECT_STREQ(ch->m_szName, row.name) << row.slot;
    EXPECT_EQ(ch->GetValue(0.0f), row.value) << row.slot;
    EXPECT_EQ(ch->m_fMin, row.min) << row.slot;
    EXPECT_EQ(ch->m_fMax, row.max) << row.slot;
    EXPECT_EQ(ch->m_iKeysInGroup, row.keysInGroup) << row.slot;
    for (size_t i = 0; i < 32; ++i)
      EXPECT_STREQ(ch->m_szOptionLabels[i], i < row.labels.size() ? row.labels[i] : "")
          << row.slot << " label " << i;
  }
  for (BaseParameter* p : node.m_pParameters) EXPECT_EQ(p, nullptr);
}

TEST(BasePlugin, LightObjectHasNothing) {
  BasePlugin light;
  EXPECT_STREQ(light.m_szName, "");
  EXPECT_EQ(light.m_pChildren, nullptr);
  for (Channel* c : light.m_pChannels) EXPECT_EQ(c, nullptr);
  EXPECT_EQ(light.m_fTo, 5.0f);
  EXPECT_EQ(light.Kind(), KindObject);
  EXPECT_STREQ(light.Description(), "Base class for all plugins");
  // Load and Save of a default node with null arguments both return false.
  EXPECT_FALSE(light.Load(nullptr, nullptr));
  EXPECT_FALSE(light.Save(nullptr, nullptr));
}

TEST(BasePlugin, CreateMakesAFreshNamedNode) {
  Scoped<BasePlugin> proto("dummy");
  proto.m_fFrom = 3.0f;
  // Create gives a new named node with standard channels; the prototype's from of 3 is not carried
  // over.
  Owned<BasePlugin> made(proto.Create("made"));
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->m_szName, "made");
  EXPECT_EQ(made->m_fFrom, 0.0f);
  EXPECT_NE(made->m_pChannels[1], nullptr);
  std::string longName(90, 'q');
  Scoped<BasePlugin> cut(longName.c_str());
  // Names are cut to 63 characters.
  EXPECT_EQ(std::string(cut.m_szName), std::string(63, 'q'));
}

// Sets the value of the first key of the slot's channel, which the transform tests then read at
// time 0.
void Key(BasePlugin& node, int slot, float value) {
  Channel* ch = node.m_pChannels[slot];
  ch->m_pKeys->Nth<Keyframe>(0)->m_fValue = value;
}

// Local, parent and absolute time all start at t; pass 1 draws to the recorder.
RenderContext Context(RecordingRenderer* r, float t) {
  RenderContext ctx = {};
  ctx.m_fTime = ctx.m_fLocalTime = ctx.m_fParentTime = t;
  ctx.m_pRenderer = r;
  ctx.m_iPass = 1;
  return ctx;
}

TEST(BasePlugin, DefaultTransform) {
  RecordingRenderer r;
  Scoped<BasePlugin> node("n");
  RenderContext ctx = Context(&r, 0.0f);
  node.ApplyTransform(&ctx);
  // Defaults: angle 0 about axis 0,0,1, while scale and color channels of 100 percent become 1 and
  // blend type 0 stays 0.
  EXPECT_EQ(r.calls, (std::vector<std::string>{"Translate(0,0,0)", "Rotate(0,0,0,1)", "Scale(1,1,1)",
                                               "SetColor(1,1,1,1,0)"}));
}

TEST(BasePlugin, TransformScalesPercentChannelsAndTruncatesBlendType) {
  RecordingRenderer r;
  Scoped<BasePlugin> node("n");
  Key(node, ChPositionX, 1.5f);
  Key(node, ChPositionY, -2.0f);
  Key(node, ChPositionZ, 300.0f);
  Key(node, ChAngle, 45.0f);
  Key(node, ChAxisX, 1.0f);
  Key(node, ChAxisZ, 0.0f);
  Key(node, ChScaleX, 50.0f);
  Key(node, ChColorR, 250.0f);
  Key(node, ChColorG, 500.0f);  // clamped to 400
  Key(node, ChOpacity, 25.0f);
  Key(node, ChBlendType, 2.9f);
  RenderContext ctx = Context(&r, 0.0f);
  node.ApplyTransform(&ctx);
  // Position passes through unchanged. Scale 50 becomes 0.5, red 250 becomes 2.5, green 500 is
  // clamped to the channel's max of 400 and becomes 4, opacity 25 becomes 0.25, and blend 2.9 is
  // truncated to 2. Rotate takes the angle first, then the axis.
  EXPECT_EQ(r.calls, (std::vector<std::string>{"Translate(1.5,-2,300)", "Rotate(45,1,0,0)",
                                               "Scale(0.5,1,1)", "SetColor(2.5,4,1,0.25,2)"}));
}

TEST(BasePlugin, NodeWithoutStandardChannelsSkipsTheTransform) {
  RecordingRenderer r;
  BasePlugin* light = new BasePlugin();
  Scoped<BasePlugin> parent("p");
  parent.m_pChildren->AddUnnamed(light);
  RenderContext ctx = Context(&r, 0.0f);
  light->Render(&ctx);
  EXPECT_TRUE(r.calls.empty());
  // Freeing and clearing one standard channel is enough for the parent to emit no transform call;
  // only a PushMatrix/PopMatrix pair remains.
  FreeObject(parent.m_pChannels[ChAngle]);
  parent.m_pChannels[ChAngle] = nullptr;
  parent.Render(&ctx);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"PushMatrix()", "PopMatrix()"}));
}

// A node that records the times it is rendered with.
class Probe : public BasePlugin {
 public:
  explicit Probe(const char* name, std::vector<std::string>* log) : BasePlugin(name), log_(log) {}
  // Logs the three times it was given, then lets the base class render its children so nested
  // Probes log in depth order.
  void Render(const RenderContext* ctx) override {
    log_->push_back(std::string(m_szName) + " local=" + Num(ctx->m_fLocalTime) +
                    " parent=" + Num(ctx->m_fParentTime) + " time=" + Num(ctx->m_fTime));
    RenderChildren(ctx);
  }
  bool Init() override { return Note("init"); }
  bool Deinit() override { return Note("deinit"); }
  bool UpdateSettings() override { return Note("update"); }
  // Logs the times as received and passes them on, showing what Goto hands each level.
  void Goto(TimeInfo t) override {
    log_->push_back(std::string(m_szName) + " goto " + Num(t.m_fTime) + "," + Num(t.m_fLocalTime) +
                    "," + Num(t.m_fParentTime));
    GotoChildren(t);
  }

 private:
  bool Note(const char* what) {
    log_->push_back(std::string(what) + " " + m_szName);
    return true;
  }
  static std::string Num(float f) {
    char b[32];
    // %g prints values like 6.5 or 4.99 without trailing zeros, so logs compare as short strings.
    snprintf(b, sizeof b, "%g", static_cast<double>(f));
    return b;
  }
  std::vector<std::string>* log_;
};

// A child's window, the parent's local time, and whether the child should be drawn.
struct WindowCase {
  float from, to, parentLocal;
  bool drawn;
};

class ChildWindow : public testing::TestWithParam<WindowCase> {};

TEST_P(ChildWindow, ChildIsDrawnOnlyInsideItsWindow) {
  const WindowCase c = GetParam();
  std::vector<std::string> log;
  RecordingRenderer r;
  Scoped<BasePlugin> parent("parent");
  Probe* child = new Probe("child", &log);
  child->m_fFrom = c.from;
  child->m_fTo = c.to;
  parent.m_pChildren->AddUnnamed(child);
  RenderContext ctx = Context(&r, c.parentLocal);
  parent.RenderChildren(&ctx);
  EXPECT_EQ(log.size(), c.drawn ? 1u : 0u);
  // Each drawn child is wrapped in exactly one PushMatrix/PopMatrix pair.
  EXPECT_EQ(r.CallsStartingWith("PushMatrix").size(), c.drawn ? 1u : 0u);
  EXPECT_EQ(r.CallsStartingWith("PopMatrix").size(), c.drawn ? 1u : 0u);
}

// A child is drawn when from <= parent local < to. Times 2 and 4.99 lie inside 2..5, while 5 and
// 1.99 do not. An empty (3..3) or inverted (4..3) window draws nothing, and NaN fails every
// comparison.
INSTANTIATE_TEST_SUITE_P(Table, ChildWindow,
                         testing::Values(WindowCase{2, 5, 2, true}, WindowCase{2, 5, 4.99f, true},
                                         WindowCase{2, 5, 5, false}, WindowCase{2, 5, 1.99f, false},
                                         WindowCase{3, 3, 3, false}, WindowCase{4, 3, 3.5f, false},
                                         WindowCase{0, 5, NAN, false}));

TEST(BasePlugin, LocalAndParentTimesThroughThreeLevels) {
  std::vector<std::string> log;
  RecordingRenderer r;
  Scoped<BasePlugin> root("root");
  Probe* a = new Probe("a", &log);
  Probe* b = new Probe("b", &log);
  Probe* c = new Probe("c", &log);
  a->m_fFrom = 1.0f;
  a->m_fTo = 100.0f;
  b->m_fFrom = 2.0f;
  b->m_fTo = 100.0f;
  c->m_fFrom = 0.5f;
  c->m_fTo = 100.0f;
  root.m_pChildren->AddUnnamed(a);
  a->m_pChildren->AddUnnamed(b);
  b->m_pChildren->AddUnnamed(c);
  RenderContext ctx = Context(&r, 10.0f);
  // Root local time is 10, so a gets 10 - 1 = 9, b gets 9 - 2 = 7 and c gets 7 - 0.5 = 6.5, while
  // the absolute time stays 10.
  root.Render(&ctx);
  // A child's parent time is its parent's parent time less its parent's from.
  EXPECT_EQ(log, (std::vector<std::string>{"a local=9 parent=10 time=10", "b local=7 parent=9 time=10",
                                           "c local=6.5 parent=7 time=10"}));
  // One PushMatrix per drawn child, and the last call closes the outermost.
  EXPECT_EQ(r.CallsStartingWith("PushMatrix").size(), 3u);
  EXPECT_EQ(r.calls.back(), "PopMatrix()");
}

TEST(BasePlugin, GotoReachesEveryDepthUnchangedEvenOutsideTheWindow) {
  std::vector<std::string> log;
  Scoped<BasePlugin> root("root");
  Probe* a = new Probe("a", &log);
  Probe* b = new Probe("b", &log);
  a->m_fFrom = 5.0f;
  a->m_fTo = 1.0f;
  b->m_fFrom = 2.0f;
  root.m_pChildren->AddUnnamed(a);
  a->m_pChildren->AddUnnamed(b);
  // The window 5..1 on a is empty, yet Goto still reaches a and, under it, b, with 3,3,3 each
  // time.
  root.Goto(TimeInfo{3, 3, 3});
  EXPECT_EQ(log, (std::vector<std::string>{"a goto 3,3,3", "b goto 3,3,3"}));
}

TEST(BasePlugin, TreeWalksArePostOrderAndSkipTheNodeItself) {
  std::vector<std::string> log;
  Scoped<Probe> root("root", &log);
  Probe* a = new Probe("A", &log);
  root.m_pChildren->AddUnnamed(a);
  root.m_pChildren->AddUnnamed(new Probe("B", &log));
  a->m_pChildren->AddUnnamed(new Probe("A1", &log));
  a->m_pChildren->AddUnnamed(new Probe("A2", &log));
  root.InitTree();
  // Each child's subtree comes before the child itself, and the root's own Init is never called.
  EXPECT_EQ(log, (std::vector<std::string>{"init A1", "init A2", "init A", "init B"}));
  log.clear();
  root.UpdateTree();
  root.DeinitTree();
  EXPECT_EQ(log, (std::vector<std::string>{"update A1", "update A2", "update A", "update B",
                                           "deinit A1", "deinit A2", "deinit A", "deinit B"}));
  BasePlugin light;
  light.InitTree();  // no children list: nothing happens
}

}  // namespace
