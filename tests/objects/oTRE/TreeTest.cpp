// The L-system tree: the generator's sequence, the tree's shape for given
// seeds, the branch-point renders and the bound on its work.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/Channel.h"
#include "kernel/Kernel.h"
#include "kernel/Random.h"
#include "objects/oTRE/plug_oTRE.h"
#include "tests/objects/kit/ObjectTestKit.h"
#include "tests/support/RecordingRenderer.h"

using namespace objtest;

namespace {

// Pins the runtime random generator's sequence and RandomRange's arithmetic, then renders
// plug_oTRE into a RecordingRenderer to check the L-system's branches for given seed, depth,
// probability and child-count channels. TreeFixture builds a tree with one oREC leaf. Set writes
// the five shaping channels, and Shape renders once and reduces the call log so that each leaf
// render reads 'R' and each branch reads push, scale, rotate, translate, then pop. The tree
// reseeds on every render, so golden lists and counts follow from the seed alone. The last tests
// bound the work with a growth budget shared by nested trees and refilled per render, and with a
// hard depth limit.
TEST(TreeRandom, TheRuntimeSequencesTheTreeAndTheGrainRelyOn) {
  // Each seed is paired with the first values RuntimeRand must return after RuntimeSrand with that
  // seed; each reseed starts the sequence over.
  const std::vector<std::pair<unsigned, std::vector<int>>> golden = {
      {1, {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}},
      {12345, {7584, 19164, 25795, 22125, 5828, 23405, 27477, 5413}},
      {1234, {4068, 213, 12761, 8758}}};
  for (const auto& g : golden) {
    RuntimeSrand(g.first);
    for (int v : g.second) EXPECT_EQ(RuntimeRand(), v) << "seed " << g.first;
  }
}

TEST(TreeRandom, RangeMultipliesBeforeItDivides) {
  // Draws after seed 1: 41, 18467, 6334 (0 + 100 * 6334 / 10000), 26500 (6500).
  RuntimeSrand(1);
  // RandomRange(a, b) takes the draw modulo 10000 and returns a + (b - a) * r / 10000: 41 gives 0
  // + 100 * 41 / 10000 = 0.41.
  EXPECT_EQ(plug_oTRE::RandomRange(0.0f, 100.0f), 0.41f);
  EXPECT_EQ(plug_oTRE::RandomRange(100.0f, 0.0f), 15.33f);  // 100 - 84.67: (b, a] for b < a
  // From 6334: 75 + 15 * 6334 / 10000 = 75 + 9.501 = 84.501.
  EXPECT_FLOAT_EQ(plug_oTRE::RandomRange(75.0f, 90.0f), 84.501f);
  // From 26500, r is 6500: -40 + 80 * 6500 / 10000 = -40 + 52 = 12.
  EXPECT_EQ(plug_oTRE::RandomRange(-40.0f, 40.0f), 12.0f);
  // 100 * 100 / 10000 is exactly 1: a branch count of one, not zero.
  for (int draws = 0; draws < 100000; ++draws) {
    // Each candidate seed is tried on a fresh sequence. Reseeding with the same seed before
    // RandomRange makes it consume the very draw just found to be 100.
    RuntimeSrand(static_cast<unsigned>(draws));
    const int r = RuntimeRand() % 10000;
    if (r != 100) continue;
    RuntimeSrand(static_cast<unsigned>(draws));
    EXPECT_EQ(plug_oTRE::RandomRange(0.0f, 100.0f), 1.0f);
    return;
  }
  // Reached only if none of the 100000 seeds gives a first draw of 100 modulo 10000.
  FAIL() << "no seed drawing 100 found";
}

// Each test starts from a tree in a fresh kernel with one oREC leaf as its child, so every leaf
// render lands in RenderLog and marks one branch point.
struct TreeFixture : ::testing::Test {
  ObjectKernel k;
  RecordingRenderer r;
  plug_oTRE* tree = k.Make<plug_oTRE>("oTRE");
  BasePlugin* child = k.Add("oREC", "leaf", tree);

  // The depth written here is still clamped by the channel's own range unless a test widens its
  // maximum.
  void Set(float seed, float depth, float probability, float minChildren, float maxChildren) {
    SetConstant(tree, plug_oTRE::kSeed, seed);
    SetConstant(tree, plug_oTRE::kMaxDepth, depth);
    SetConstant(tree, plug_oTRE::kProbability, probability);
    SetConstant(tree, plug_oTRE::kMinChildren, minChildren);
    SetConstant(tree, plug_oTRE::kMaxChildren, maxChildren);
  }
  // The calls after the tree's own transform, each child render ("R") in
  // place of its push and pop.
  std::vector<std::string> Shape(float t = 0.0f) {
    // Both logs are cleared so that what follows describes this render alone; tests call Shape
    // several times on one fixture.
    r.Clear();
    RenderLog().clear();
    const RenderContext ctx = Context(&r, 1, 0, t);
    tree->Render(&ctx);
    std::vector<std::string> out;
    // Index 4 skips the tree's own four transform calls. A push followed at once by a pop is the
    // leaf's render; it is folded into one 'R' and the pop is stepped over.
    for (size_t i = 4; i < r.calls.size(); ++i) {
      if (r.calls[i] == "PushMatrix()" && i + 1 < r.calls.size() && r.calls[i + 1] == "PopMatrix()") {
        out.push_back("R");
        ++i;
      } else {
        out.push_back(r.calls[i]);
      }
    }
    return out;
  }
  int Renders() const { return static_cast<int>(RenderLog().size()); }
};

TEST_F(TreeFixture, TheDefaultTreeNeverBranches) {
  // Seed 1234 draws 4068 first: 68 is not below the probability of 50.
  EXPECT_EQ(Shape(), std::vector<std::string>{"R"});
  EXPECT_EQ(Shape(3.0f), std::vector<std::string>{"R"});  // the same in every frame
}

TEST_F(TreeFixture, SeedOneGrowsTheKnownBranches) {
  // Depth 2 with one child per point: the leaf renders at the root and inside the first branch,
  // and the second branch, at full depth, holds no render. Its scale 0.84501 and X rotation 12
  // equal RandomRange(75, 90) / 100 and RandomRange(-40, 40) on the third and fourth draws after
  // seed 1.
  Set(1, 2, 100, 1, 1);
  EXPECT_EQ(Shape(), (std::vector<std::string>{
                         "R", "PushMatrix()", "Scale(0.84501,0.84501,0.84501)",
                         "RotateXYZ(12,0,33.352)", "Translate(0,1,0)", "R", "PushMatrix()",
                         "Scale(0.89037,0.89037,0.89037)", "RotateXYZ(15.696,0,-4.288)",
                         "Translate(0,1,0)", "PopMatrix()", "PopMatrix()"}));
}

TEST_F(TreeFixture, ABranchsWholeSubtreeGrowsBeforeTheNextBranchDraws) {
  // With up to three children and probability 70, the golden list is depth-first: a branch's
  // pushes nest until its subtree pops back out, and only then does its sibling's push appear.
  Set(1, 3, 70, 1, 3);
  SetConstant(tree, plug_oTRE::kLength, 0.5f);
  const std::vector<std::string> shape = Shape();
  const std::vector<std::string> golden = {
      "R", "PushMatrix()", "Scale(0.84501,0.84501,0.84501)", "RotateXYZ(12,0,33.352)",
      "Translate(0,0.5,0)", "R", "PushMatrix()", "Scale(0.89037,0.89037,0.89037)",
      "RotateXYZ(15.696,0,-4.288)", "Translate(0,0.5,0)", "R", "PushMatrix()",
      "Scale(0.799215,0.799215,0.799215)", "RotateXYZ(14.616,0,39.688)", "Translate(0,0.5,0)",
      "PopMatrix()", "PushMatrix()", "Scale(0.757365,0.757365,0.757365)",
      "RotateXYZ(-16.04,0,-24.464)", "Translate(0,0.5,0)", "PopMatrix()", "PopMatrix()",
      "PopMatrix()", "PushMatrix()", "Scale(0.822405,0.822405,0.822405)",
      "RotateXYZ(3.488,0,-20.872)", "Translate(0,0.5,0)", "R", "PushMatrix()",
      "Scale(0.752295,0.752295,0.752295)", "RotateXYZ(-37.664,0,-20.944)", "Translate(0,0.5,0)",
      "R", "PushMatrix()", "Scale(0.89577,0.89577,0.89577)", "RotateXYZ(39.16,0,3.576)",
      "Translate(0,0.5,0)", "PopMatrix()", "PushMatrix()", "Scale(0.77589,0.77589,0.77589)",
      "RotateXYZ(-1.832,0,-27.696)", "Translate(0,0.5,0)", "PopMatrix()", "PopMatrix()",
      "PopMatrix()"};
  EXPECT_EQ(shape, golden);
}

TEST_F(TreeFixture, TwoBranchesAtEveryPointRenderTheChildrenFifteenTimes) {
  // Two children at each of four levels: 1 + 2 + 4 + 8 = 15 branch points render the leaf, and 2 +
  // 4 + 8 + 16 = 30 branches are pushed.
  Set(1, 4, 100, 2, 2);
  const std::vector<std::string> shape = Shape();
  EXPECT_EQ(Renders(), 15);
  int branches = 0;
  for (const std::string& c : shape) branches += c == "PushMatrix()";
  EXPECT_EQ(branches, 30);
  EXPECT_EQ(r.depth, 0);
  EXPECT_EQ(r.maxDepth, 4);  // three branches and the child's push, or four branches
}

// One parameter set for the tree and the number of leaf renders it must give; 'what' names the
// generated test.
struct CountCase {
  const char* what;
  float seed, depth, probability, minChildren, maxChildren;
  int renders;
};

class TreeCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(TreeCounts, RendersTheChildrenOnceAtEveryBranchPoint) {
  ObjectKernel k;
  RecordingRenderer r;
  plug_oTRE* tree = k.Make<plug_oTRE>("oTRE");
  k.Add("oREC", "leaf", tree);
  const CountCase& c = GetParam();
  SetConstant(tree, plug_oTRE::kSeed, c.seed);
  SetConstant(tree, plug_oTRE::kMaxDepth, c.depth);
  SetConstant(tree, plug_oTRE::kProbability, c.probability);
  SetConstant(tree, plug_oTRE::kMinChildren, c.minChildren);
  SetConstant(tree, plug_oTRE::kMaxChildren, c.maxChildren);
  // Pass 2, subpass 1: the tree still grows and renders its leaf outside pass 1, and the depth
  // must come back to 0.
  const RenderContext ctx = Context(&r, 2, 1);
  tree->Render(&ctx);
  EXPECT_EQ(static_cast<int>(RenderLog().size()), c.renders);
  EXPECT_EQ(r.depth, 0);
}

// Depth 0 renders nothing and depth 1 renders only the root point. Probability 0 or zero children
// stop at the root, depth 2.9 behaves as 2, and a NaN seed with NaN counts still gives one render.
INSTANTIATE_TEST_SUITE_P(
    Cases, TreeCounts,
    ::testing::Values(CountCase{"depth_0", 1, 0, 100, 2, 2, 0},
                      CountCase{"depth_1", 1, 1, 100, 4, 4, 1},
                      CountCase{"probability_0", 1, 4, 0, 4, 4, 1},
                      CountCase{"no_branches", 1, 4, 100, 0, 0, 1},
                      // 32 branches at the root, each with 32 that render nothing.
                      CountCase{"counts_capped_at_32", 1, 2, 100, 100, 100, 1 + 32},
                      CountCase{"fraction_depth", 1, 2.9f, 100, 1, 1, 2},
                      CountCase{"nan_seed_and_counts", NAN, 4, 100, NAN, NAN, 1}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return info.param.what; });

// Seed 12.7 must match seed 12 and differ from 13, so the fractional part is dropped before
// seeding.
TEST_F(TreeFixture, AFractionalSeedSeedsWithItsIntegerPart) {
  Set(12.7f, 4, 90, 1, 3);
  const std::vector<std::string> fractional = Shape();
  SetConstant(tree, plug_oTRE::kSeed, 12.0f);
  EXPECT_EQ(Shape(), fractional);
  SetConstant(tree, plug_oTRE::kSeed, 13.0f);
  EXPECT_NE(Shape(), fractional);
}

TEST_F(TreeFixture, AnAnimatedSeedChangesTheTreeWithTheLocalTime) {
  Set(1, 4, 90, 1, 3);
  // The tree at 1 s must match one drawn from the constant 101, so the seed is read from its
  // channel at the local time.
  SetKeys(tree, plug_oTRE::kSeed, {Key{0.0f, 1.0f, 2}, Key{10.0f, 1001.0f, 2}});
  const std::vector<std::string> at1 = Shape(1.0f);  // seed 101
  SetConstant(tree, plug_oTRE::kSeed, 101.0f);
  EXPECT_EQ(Shape(), at1);
}

TEST_F(TreeFixture, ItsOwnTransformComesFirstAndTheGeneratorIsReseededEveryRender) {
  Set(1, 2, 100, 1, 1);
  SetConstant(tree, ChPositionY, 2.0f);
  // Seeding the runtime generator with 999 first, and drawing once more between renders, leaves
  // the calls unchanged: each render reseeds from the tree's own seed.
  RuntimeSrand(999);
  Shape();
  EXPECT_EQ(r.calls[0], "Translate(0,2,0)");
  const std::vector<std::string> first = r.calls;
  RuntimeRand();
  Shape();
  EXPECT_EQ(r.calls, first);
}

TEST_F(TreeFixture, AHugeTreeStopsAtTheGrowthBudget) {
  Set(7, 20, 100, 2, 2);  // about two million branches unbounded
  const std::vector<std::string> shape = Shape();
  int branches = 0;
  for (const std::string& c : shape) branches += c == "PushMatrix()";
  // Pushes equal kGrowthBudget exactly, and the leaf renders at most once per branch plus the
  // root. The cut still leaves the matrix stack balanced.
  EXPECT_EQ(branches, plug_oTRE::kGrowthBudget);
  EXPECT_LE(Renders(), plug_oTRE::kGrowthBudget + 1);
  EXPECT_EQ(r.depth, 0);
  EXPECT_EQ(r.underflows, 0);
  // Up to the cut, the tree is the unbounded tree: its first branch chain
  // reaches the full depth.
  EXPECT_EQ(r.maxDepth, 20);
}

// The inner tree is a child of the outer one, so it grows at every outer branch point. One render
// stays below 20 calls per budgeted branch, and a second render makes exactly as many calls again,
// so the budget is refilled per render.
TEST_F(TreeFixture, NestedTreesShareTheBudget) {
  Set(7, 20, 100, 2, 2);
  plug_oTRE* inner = k.Make<plug_oTRE>("oTRE", tree);
  SetConstant(inner, plug_oTRE::kMaxDepth, 20.0f);
  SetConstant(inner, plug_oTRE::kProbability, 100.0f);
  SetConstant(inner, plug_oTRE::kMinChildren, 2.0f);
  SetConstant(inner, plug_oTRE::kMaxChildren, 2.0f);
  // Only the call count is kept, not each call's text.
  r.logCalls = false;
  const RenderContext ctx = Context(&r, 1, 0);
  tree->Render(&ctx);
  // Each branch is one push with scale, rotation and translation, and a pop.
  EXPECT_LT(r.callCount, 20 * plug_oTRE::kGrowthBudget);
  EXPECT_EQ(r.depth, 0);
  // The next render starts with a full budget again.
  const long long first = r.callCount;
  tree->Render(&ctx);
  EXPECT_EQ(r.callCount, 2 * first);
}

// A depth of 40 reads back as 20 under the channel's own range. Once the maximum is widened, 40
// levels give 40 renders, and a depth of 5000 is held to kDepthLimit renders with a balanced
// stack.
TEST_F(TreeFixture, ADocumentMayWidenTheDepthUpToTheLimit) {
  Set(1, 40, 100, 1, 1);
  EXPECT_EQ(tree->m_pChannels[plug_oTRE::kMaxDepth]->GetValue(0.0f), 20.0f);  // its own range
  tree->m_pChannels[plug_oTRE::kMaxDepth]->m_fMax = 1e8f;
  Shape();
  EXPECT_EQ(Renders(), 40);
  EXPECT_EQ(r.maxDepth, 40);
  SetConstant(tree, plug_oTRE::kMaxDepth, 5000.0f);
  Shape();
  EXPECT_EQ(Renders(), plug_oTRE::kDepthLimit);
  EXPECT_EQ(r.depth, 0);
}

// Slot 50 holds no channel, slot 59 names the minimum child count, and slot 48 defaults to 1234,
// the seed the default-tree test relies on.
TEST(Tree, DescribesItself) {
  ObjectKernel k;
  BasePlugin* tree = k.Add("oTRE", "tree");
  EXPECT_STREQ(tree->Description(), "L-Tree class");
  EXPECT_EQ(tree->m_pChannels[50], nullptr);
  EXPECT_STREQ(tree->m_pChannels[59]->m_szName, "Minimum branch childrens");
  EXPECT_EQ(tree->m_pChannels[48]->GetValue(0.0f), 1234.0f);
}

}  // namespace
