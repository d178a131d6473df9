// A production with every object kind, written by our document writer,
// loaded with the player's built-in classes and rendered frame by frame
// through the real renderer: cleared by the clear-screen object, seen
// through the scene's camera, animated by its channels, striped by the grain.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "kernel/BasePlugin.h"
#include "kernel/DemoSettings.h"
#include "kernel/Kernel.h"
#include "kernel/NamedList.h"
#include "kernel/BaseTexture.h"
#include "kernel/TextureStage.h"
#include "objects/o3DS/o3DS.h"
#include "objects/oCLS/plug_oCLS.h"
#include "objects/oPLA/plug_oPLA.h"
#include "objects/oTU1/plug_oTU1.h"
#include "player/StaticClasses.h"
#include "renderer/GLTexture.h"
#include "tests/fileio/DocumentKit.h"
#include "tests/objects/kit/EveryObjectDocument.h"
#include "tests/renderer/GLFixture.h"

using gltest::At;
using gltest::Near;
using gltest::Rgb;

namespace {

::testing::Environment* const g_window =
    ::testing::AddGlobalTestEnvironment(new gltest::WindowEnvironment);

bool Green(const Rgb& c) { return c.g > 200 && c.r < 60 && c.b < 60; }

class Production : public ::testing::Test {
 protected:
  void SetUp() override {
    kernel = NewTestKernel();
    RegisterStaticClasses(kernel);
    ASSERT_TRUE(LoadDocument(kernel, objtest::EveryObjectDocumentText(GetCompact())));
    kernel->m_pSettings->m_iRenderFlags = 80;
    kernel->Init();
    // The kernel's settings update without its first step: the window is
    // the test's and must not be opened again. The production has no music.
    kernel->m_pRenderer = gltest::Renderer();
    for (int i = 0; i < kernel->m_pResources->Count(); ++i)
      kernel->m_pResources->Nth<BasePlugin>(i)->UpdateSettings();
    kernel->m_pRootNode->UpdateTree();
  }
  void TearDown() override {
    kernel->m_pRenderer = nullptr;
    std::set<GLTexture*> handles;
    CollectTextureHandles(kernel->m_pRootNode, &handles);
    for (GLTexture* handle : handles) delete handle;
    DiscardKernel(kernel);
  }
  // The renderer's texture handles are never released by their holders:
  // the clear screen's grab texture and those of the texture objects that
  // planes, tunnels and meshes own.
  static void CollectTextureHandles(BasePlugin* node, std::set<GLTexture*>* handles) {
    auto add = [handles](BaseTexture* texture) {
      if (texture && texture->m_uTextureId && texture->m_uTextureId != kNoTexture)
        handles->insert(texture->m_uTextureId);
    };
    const ClassCode id = node->ClassId();
    if (id == StringToId("oCLS") && static_cast<plug_oCLS*>(node)->m_pGrabTexture)
      handles->insert(static_cast<plug_oCLS*>(node)->m_pGrabTexture);
    if (id == StringToId("oPLA")) add(static_cast<plug_oPLA*>(node)->m_pTexture);
    if (id == StringToId("oTU1")) add(static_cast<plug_oTU1*>(node)->m_pTexture);
    if (id == StringToId("o3DS"))
      for (const TextureStage& stage : static_cast<o3DS*>(node)->m_Stages) add(stage.m_pTexture);
    if (node->m_pChildren)
      for (int i = 0; i < node->m_pChildren->Count(); ++i)
        CollectTextureHandles(node->m_pChildren->Nth<BasePlugin>(i), handles);
  }
  virtual bool GetCompact() const { return false; }
  std::vector<uint32_t> Frame(float t) {
    kernel->RenderFrame(t);
    return gltest::ReadWindow();
  }

  Kernel* kernel = nullptr;
};

TEST_F(Production, LoadsEveryObjectKind) {
  BasePlugin* root = kernel->m_pRootNode;
  std::vector<std::string> kinds;
  for (int i = 0; i < root->m_pChildren->Count(); ++i) {
    char* id = IdToString(root->m_pChildren->Nth<BasePlugin>(i)->ClassId());
    kinds.push_back(id);
    delete[] id;
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"oCLS", "oSCN", "xGRN"}));
  BasePlugin* scene = root->m_pChildren->Nth<BasePlugin>(1);
  kinds.clear();
  for (int i = 0; i < scene->m_pChildren->Count(); ++i) {
    char* id = IdToString(scene->m_pChildren->Nth<BasePlugin>(i)->ClassId());
    kinds.push_back(id);
    delete[] id;
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"oPLA", "oCAM", "oTU1", "oTRE", "o3DS", "oPLA"}));
}

TEST_F(Production, RendersItsScenesAnimatedByTheirChannels) {
  const std::vector<uint32_t> one = Frame(1.0f);
  // The sign at x = 0.75, the clear colour (20 %, 20 %, 30 %) beside it.
  EXPECT_TRUE(Green(At(one, 281, 240)));
  EXPECT_TRUE(Near(At(one, 359, 240), Rgb{51, 51, 77}));
  // The 3DS box in its node colour (20 %, 60 %, 100 %), unlit.
  EXPECT_TRUE(Near(At(one, 470, 130), Rgb{51, 153, 255}));
  // The tunnel's red wall at the window's edge.
  EXPECT_GT(At(one, 5, 240).r, 200);
  EXPECT_LT(At(one, 5, 240).g, 80);
  // The grain's stripe of working column 100 over the clear colour.
  const Rgb stripe = At(one, 251, 240);
  EXPECT_LT(stripe.r, 40);
  EXPECT_GT(stripe.g, 150);

  const std::vector<uint32_t> three = Frame(3.0f);
  // Moved to x = -0.75; the clear colour's red went to 40 %.
  EXPECT_TRUE(Green(At(three, 359, 240)));
  EXPECT_TRUE(Near(At(three, 281, 240), Rgb{102, 51, 77}));
}

TEST_F(Production, FeedbackShowsTheFrameBeforeOnceItIsSwitchedOn) {
  Frame(3.0f);  // the sign spans x 333 to 385
  const std::vector<uint32_t> off = Frame(4.5f);  // sign at 372 to 424, feedback off
  EXPECT_TRUE(Near(At(off, 345, 240), Rgb{128, 51, 77}));
  Frame(3.0f);
  const std::vector<uint32_t> on = Frame(6.0f);  // feedback on
  // 90 % of the earlier frame's sign over the clear colour.
  const Rgb trail = At(on, 345, 240);
  EXPECT_GT(trail.g, 200);
  EXPECT_LT(trail.r, 40);
  EXPECT_TRUE(Green(At(on, 398, 240)));
}

class CompactProduction : public Production {
 protected:
  bool GetCompact() const override { return true; }
};

TEST_F(CompactProduction, ListingOnlyTheChannelsItSetsRendersTheSame) {
  const std::vector<uint32_t> one = Frame(1.0f);
  EXPECT_TRUE(Green(At(one, 281, 240)));
  EXPECT_TRUE(Near(At(one, 359, 240), Rgb{51, 51, 77}));
}

}  // namespace
