#pragma once
// The L-system tree: draws nothing itself but grows a random tree of
// transforms every render and renders its children at every branch point.
// The runtime generator is reseeded from a channel each time, so a
// constant seed gives the same tree in every frame.
#include "kernel/BasePlugin.h"

class plug_oTRE : public BasePlugin {
 public:
  explicit plug_oTRE(const char* name);

  ClassCode ClassId() override;
  int Kind() override { return KindObject; }
  const char* Description() override;
  bool Load(Kernel*, FileIO*) override { return true; }
  bool Save(Kernel*, FileIO*) override { return true; }
  BasePlugin* Create(const char* name) override;
  void Render(const RenderContext* ctx) override;

  void Grow(int depth, const RenderContext* ctx);
  // a + (b - a) * (rand() % 10000) / 10000, formed in double.
  static float RandomRange(float a, float b);

  enum Slot {
    kSeed = 48, kMaxDepth = 49, kLength = 51, kScaleMin = 52, kScaleMax = 53,
    kRotXMin = 54, kRotXMax = 55, kRotZMin = 56, kRotZMax = 57,
    kProbability = 58, kMinChildren = 59, kMaxChildren = 60,
  };
  static constexpr int kMaxBranches = 32;
  // Guards against trees no frame could afford (the depth channel allows
  // 32^19 branch points): one render of a tree, trees nested inside it
  // included, grows at most this many branches, and no branch deeper than
  // kDepthLimit. Growth stops where the budget runs out.
  static constexpr int kGrowthBudget = 8192;
  static constexpr int kDepthLimit = 1024;

  // Frame parameters, refilled from the channels by every Render.
  int m_iSeed = 0;
  int m_iMaxDepth = 0;
  int m_iProbability = 0;
  int m_iMinChildren = 0;
  int m_iMaxChildren = 0;
  float m_fRotXMin = 0, m_fRotXMax = 0;
  float m_fRotZMin = 0, m_fRotZMax = 0;
  float m_fScaleMin = 0, m_fScaleMax = 0;
  float m_fLength = 0;
};

extern "C" void CreateClass_oTRE(void* kernel);
