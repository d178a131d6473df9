/*
 * Grows a random branching structure on each render. Render reloads the frame parameters from the
 * channels, reseeds the generator and starts Grow, which renders the node's children at every
 * branch point and recurses under a pushed transform for each branch. Trees rendered inside a tree
 * share the globals below, so they draw from the outer tree's budget.
 */
#include "objects/oTRE/plug_oTRE.h"

#include <new>

#include "kernel/BaseRenderer.h"
#include "kernel/Kernel.h"
#include "kernel/Random.h"
#include "kernel/Text.h"
#include "objects/ObjectChannels.h"

using objects::AddChannel;
using objects::ChannelValue;
using objects::kWideRange;

namespace {

// Branches the outermost tree being rendered may still grow; trees that
// are children of a tree draw from the same budget.
int g_budget = 0;
// Raised around each Render; only the call that finds it at zero refills the budget.
int g_nesting = 0;

}  // namespace

plug_oTRE::plug_oTRE(const char* name) : BasePlugin(name) {
  AddChannel(this, kSeed, "Randomseed to use", 1234.0f, 0.0f, kWideRange);
  AddChannel(this, kMaxDepth, "Max depth/recursion", 4.0f, 0.0f, 20.0f);
  AddChannel(this, kLength, "Branch initial length", 1.0f, -kWideRange, kWideRange);
  AddChannel(this, kScaleMin, "Branch minimum scale %", 75.0f, -kWideRange, kWideRange);
  AddChannel(this, kScaleMax, "Branch maximum scale %", 90.0f, -kWideRange, kWideRange);
  AddChannel(this, kRotXMin, "Branch minimum rotation X", -40.0f, -kWideRange, kWideRange);
  AddChannel(this, kRotXMax, "Branch maximum rotation X", 40.0f, -kWideRange, kWideRange);
  AddChannel(this, kRotZMin, "Branch minimum rotation Z", -40.0f, -kWideRange, kWideRange);
  AddChannel(this, kRotZMax, "Branch maximum rotation Z", 40.0f, -kWideRange, kWideRange);
  AddChannel(this, kProbability, "Children probability", 50.0f, 0.0f, 100.0f);
  AddChannel(this, kMinChildren, "Minimum branch childrens", 1.0f, 0.0f, 100.0f);
  AddChannel(this, kMaxChildren, "Maximum branch childrens", 4.0f, 0.0f, 100.0f);
}

ClassCode plug_oTRE::ClassId() { return StringToId("oTRE"); }
const char* plug_oTRE::Description() { return "L-Tree class"; }
BasePlugin* plug_oTRE::Create(const char* name) { return new (std::nothrow) plug_oTRE(name); }

float plug_oTRE::RandomRange(float a, float b) {
  // Example: a 75, b 90 and r 5000 give 82.5.
  const int r = RuntimeRand() % 10000;
  return static_cast<float>(static_cast<double>(a) +
                            (static_cast<double>(b) - a) * r / 10000.0);
}

void plug_oTRE::Render(const RenderContext* ctx) {
  if (!ctx) return;
  ApplyTransform(ctx);
  const float t = ctx->m_fLocalTime;
  m_iSeed = TruncToInt(ChannelValue(this, kSeed, t));
  m_iMaxDepth = TruncToInt(ChannelValue(this, kMaxDepth, t));
  m_iMinChildren = TruncToInt(ChannelValue(this, kMinChildren, t));
  m_iMaxChildren = TruncToInt(ChannelValue(this, kMaxChildren, t));
  m_iProbability = TruncToInt(ChannelValue(this, kProbability, t));
  m_fRotXMin = ChannelValue(this, kRotXMin, t);
  m_fRotXMax = ChannelValue(this, kRotXMax, t);
  m_fRotZMin = ChannelValue(this, kRotZMin, t);
  m_fRotZMax = ChannelValue(this, kRotZMax, t);
  m_fScaleMin = ChannelValue(this, kScaleMin, t);
  m_fScaleMax = ChannelValue(this, kScaleMax, t);
  m_fLength = ChannelValue(this, kLength, t);
  // Caps the recursion depth at kDepthLimit, whatever the channel holds.
  if (m_iMaxDepth > kDepthLimit) m_iMaxDepth = kDepthLimit;

  RuntimeSrand(static_cast<unsigned>(m_iSeed));
  if (g_nesting++ == 0) g_budget = kGrowthBudget;
  Grow(0, ctx);
  --g_nesting;
}

void plug_oTRE::Grow(int depth, const RenderContext* ctx) {
  // A max depth of 0 renders nothing, not even the children; with 1, the children render once at
  // the root and every branch stops at once.
  if (depth >= m_iMaxDepth) return;
  RenderChildren(ctx);
  // With probability 50, a draw of 0 to 49 grows branches and 50 to 99 stops here, after the
  // children above have rendered.
  if (RuntimeRand() % 100 >= m_iProbability) return;
  int n = TruncToInt(RandomRange(static_cast<float>(m_iMinChildren),
                                 static_cast<float>(m_iMaxChildren)));
  // Example: min 1, max 4 and r 5000 give 2.5, so 2 branches; never more than 32.
  if (n > kMaxBranches) n = kMaxBranches;
  BaseRenderer* r = ctx->m_pRenderer;
  for (int i = 0; i < n; ++i) {
    // Once the budget is spent, the loop at every level returns here, so the rest of the tree is
    // cut off.
    if (g_budget <= 0) return;
    --g_budget;
    const float s = RandomRange(m_fScaleMin, m_fScaleMax) / 100.0f;
    const float rx = RandomRange(m_fRotXMin, m_fRotXMax);
    const float rz = RandomRange(m_fRotZMin, m_fRotZMax);
    if (r) {
      r->PushMatrix();
      r->Scale(s, s, s);
      r->RotateXYZ(rx, 0.0f, rz);
      // Translate comes last, so the step along Y is scaled and turned by this branch's s, rx and
      // rz.
      r->Translate(0.0f, m_fLength, 0.0f);
    }
    Grow(depth + 1, ctx);
    if (r) r->PopMatrix();
  }
}

extern "C" void CreateClass_oTRE(void* kernel) {
  static_cast<Kernel*>(kernel)->RegisterPluginClass(new plug_oTRE("dummy"));
}
