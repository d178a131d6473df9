// A tree deeper than the driver's 32 model-view entries, through the real
// renderer: every branch point lands in place, and so does what follows.
#include <gtest/gtest.h>

#include <vector>

#include "objects/oPLA/plug_oPLA.h"
#include "objects/oTRE/plug_oTRE.h"
#include "kernel/Channel.h"
#include "tests/objects/kit/ObjectTestKit.h"
#include "tests/renderer/GLFixture.h"

using gltest::At;
using gltest::Bytes;
using gltest::Near;

namespace {

::testing::Environment* const g_window =
    ::testing::AddGlobalTestEnvironment(new gltest::WindowEnvironment);

BasePlugin* Square(objtest::ObjectKernel& k, BasePlugin* parent, float half, float r, float g) {
  BasePlugin* p = k.Add("oPLA", "square", parent);
  objtest::SetConstant(p, plug_oPLA::kBillboarded, 0.0f);
  objtest::SetConstant(p, plug_oPLA::kWidth, half);
  objtest::SetConstant(p, plug_oPLA::kHeight, half);
  objtest::SetConstant(p, ChColorR, r);
  objtest::SetConstant(p, ChColorG, g);
  objtest::SetConstant(p, ChColorB, 0.0f);
  return p;
}

TEST(TreeGL, AChainOfFortyBranchesDrawsEveryPointAndLeavesTheMatricesIntact) {
  objtest::ObjectKernel k;
  BasePlugin* group = k.Add("base", "group");
  objtest::SetConstant(group, ChPositionZ, -2.0f);
  plug_oTRE* tree = k.Make<plug_oTRE>("oTRE", group);
  tree->m_pChannels[plug_oTRE::kMaxDepth]->m_fMax = 100.0f;  // as a document may widen it
  objtest::SetConstant(tree, plug_oTRE::kMaxDepth, 40.0f);
  objtest::SetConstant(tree, plug_oTRE::kProbability, 100.0f);
  objtest::SetConstant(tree, plug_oTRE::kMinChildren, 1.0f);
  objtest::SetConstant(tree, plug_oTRE::kMaxChildren, 1.0f);
  objtest::SetConstant(tree, plug_oTRE::kScaleMin, 100.0f);
  objtest::SetConstant(tree, plug_oTRE::kScaleMax, 100.0f);
  for (int slot = plug_oTRE::kRotXMin; slot <= plug_oTRE::kRotZMax; ++slot)
    objtest::SetConstant(tree, slot, 0.0f);
  objtest::SetConstant(tree, plug_oTRE::kLength, 0.04f);
  Square(k, tree, 0.02f, 0.0f, 100.0f);  // green, 4.8 pixels, one every 4.8 pixels
  Square(k, group, 0.1f, 100.0f, 0.0f);        // red, drawn after the tree
  BasePlugin* after = k.Add("base", "after", group);
  objtest::SetConstant(after, ChPositionX, -1.0f);
  objtest::SetConstant(after, ChPositionY, -1.0f);
  Square(k, after, 0.1f, 100.0f, 0.0f);        // red, at (-1, -1)

  rOGL& r = *gltest::Renderer();
  RenderContext ctx = gltest::Context(1, 0);
  r.BeginPass(&ctx);
  r.ClearScreen(0.0f, 0.0f, 1.0f);
  group->Render(&ctx);
  r.EndPass(&ctx);
  const std::vector<uint32_t> px = gltest::ReadWindow();

  // 120 pixels per unit at depth 2: point k of the chain is 4.8k pixels
  // above the centre, and the square drawn after the tree is back at the
  // centre.
  for (int point : {3, 31, 33, 39})
    EXPECT_TRUE(Near(At(px, 320, 240 + point * 48 / 10), Bytes(0, 1, 0))) << point;
  EXPECT_TRUE(Near(At(px, 320, 240 + 40 * 48 / 10 + 3), Bytes(0, 0, 1)));
  EXPECT_TRUE(Near(At(px, 320 + 9, 240), Bytes(1, 0, 0)));
  EXPECT_TRUE(Near(At(px, 320 - 120, 240 - 120), Bytes(1, 0, 0)));
}

}  // namespace
