/*
 * Checks how the kernel finds and builds plug-in classes: the prototypes its constructor
 * registers, creation by class id without regard to case, the library search for unknown ids,
 * creation from a file name's extension, and resource lookup by name. The fake loader records
 * every library load, free and export lookup, and tests fill its libraries map with factory
 * pointers beforehand, so the records show which path CreateObject took. A factory receives the
 * kernel and registers classes into it. CreateObject then makes an object only if the wanted id is
 * among the registered prototypes.
 */
#include <gtest/gtest.h>

#include "kernel/BaseResource.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/FakeMedia.h"
#include "kernel/Kernel.h"
#include "kernel/NamedList.h"
#include "tests/support/KernelTeardown.h"

namespace {

// The platform member is constructed first, so the kernel is built against the fake loader and
// destroyed before it.
struct KernelFixture : testing::Test {
  FakePlatform platform;
  ScopedKernel kernel;
};

TEST_F(KernelFixture, ConstructorRegistersTheCorePrototypes) {
  EXPECT_STREQ(kernel.m_pClassPlugins->m_szName, "Kernel-ClassPlugins");
  EXPECT_STREQ(kernel.m_pResources->m_szName, "Kernel-Resources");
  EXPECT_STREQ(kernel.m_pRootNode->m_szName, "Kernel-RootNode");
  EXPECT_NE(kernel.m_pRootNode->m_pChannels[1], nullptr);
  // These are the five core prototypes in registration order, each with its kind. Each carries an
  // empty name and is found by its id text.
  const char* ids[] = {"base", "chan", "para", "rsrc", "matr"};
  const int kinds[] = {KindObject, KindChannel, KindParameter, KindResource, KindResource};
  ASSERT_EQ(kernel.m_pClassPlugins->Count(), 5);
  for (int i = 0; i < 5; ++i) {
    BasePlugin* proto = kernel.m_pClassPlugins->Nth<BasePlugin>(i);
    EXPECT_EQ(proto->ClassId(), StringToId(ids[i]));
    EXPECT_EQ(proto->Kind(), kinds[i]);
    EXPECT_STREQ(proto->m_szName, "");
    EXPECT_EQ(kernel.m_pClassPlugins->FindByName(ids[i]), proto);
  }
  EXPECT_EQ(kernel.m_pMusic, nullptr);
  EXPECT_EQ(kernel.m_pRenderer, nullptr);
  EXPECT_EQ(kernel.m_bInCriticalSection, 0);
}

TEST_F(KernelFixture, CreateObjectIgnoresCaseAndSetsTheKernel) {
  kernel.RegisterPluginClass(new FakeTexture("tFAK"));
  Owned<BasePlugin> made(kernel.CreateObject("base", "scene"));
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->m_szName, "scene");
  EXPECT_EQ(made->m_pKernel, &kernel);
  // Ids compare without regard to case, so BASE finds base and tfak finds tFAK, and no library is
  // loaded.
  EXPECT_EQ(Owned<BasePlugin>(kernel.CreateObject("BASE", "x"))->ClassId(), StringToId("base"));
  EXPECT_EQ(Owned<BasePlugin>(kernel.CreateObject("tfak", "x"))->ClassId(), StringToId("tFAK"));
  EXPECT_EQ(kernel.m_pClassPlugins->Count(), 6);
  EXPECT_TRUE(platform.loader.loads.empty());
}

TEST_F(KernelFixture, FirstOfTwoRegistrationsWins) {
  FakeTexture* first = new FakeTexture("tDUP");
  kernel.RegisterPluginClass(first);
  kernel.RegisterPluginClass(new FakeMusic("tDUP"));
  // Both registrations are kept, giving 5 + 2 = 7 entries, yet CreateObject uses the first one,
  // the texture.
  EXPECT_EQ(kernel.m_pClassPlugins->Count(), 7);
  EXPECT_EQ(Owned<BasePlugin>(kernel.CreateObject("tDUP", "x"))->Kind(), KindTexture);
}

// The fake loader has no plug_fsHD.dll, so the single attempt fails, and with nothing loaded
// nothing is freed.
TEST_F(KernelFixture, UnknownClassTriesItsLibraryOnce) {
  EXPECT_EQ(kernel.CreateObject("fsHD", "Harddisk"), nullptr);
  EXPECT_EQ(platform.loader.loads, std::vector<std::string>{"plug_fsHD.dll"});
  EXPECT_TRUE(platform.loader.frees.empty());
}

TEST_F(KernelFixture, OnlyFourLetterOrDigitIdsReachTheLoader) {
  static const std::string longId(80, 'x');
  // Ids that are not exactly four letters or digits are refused before any library is tried. The
  // list includes path characters, a newline, the empty id and an 80-character id.
  const char* refused[] = {"ab", "../x", "a/bc", "abcde", "a.bc", "ab\ncd", "", longId.c_str()};
  for (const char* id : refused) EXPECT_EQ(kernel.CreateObject(id, "n"), nullptr) << id;
  EXPECT_TRUE(platform.loader.loads.empty());
  EXPECT_EQ(kernel.CreateObject(nullptr, "n"), nullptr);
}

Kernel* g_factoryKernel = nullptr;
// Test factory reached through the fake loader: it remembers the kernel it was given and registers
// the tTST class, which CreateObject then finds.
extern "C" void FactoryOfTest(void* k) {
  g_factoryKernel = static_cast<Kernel*>(k);
  g_factoryKernel->RegisterPluginClass(new FakeTexture("tTST"));
}
// Registers a class other than the one its library was loaded for.
extern "C" void FactoryOfOther(void* k) { static_cast<Kernel*>(k)->RegisterPluginClass(new FakeTexture("tOTH")); }

TEST_F(KernelFixture, LibraryFactoryByOrdinal) {
  platform.loader.libraries["plug_tTST.dll"].ordinal1 = reinterpret_cast<void*>(&FactoryOfTest);
  Owned<BasePlugin> made(kernel.CreateObject("tTST", "img"));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(g_factoryKernel, &kernel);
  EXPECT_EQ(made->ClassId(), StringToId("tTST"));
  EXPECT_EQ(made->m_pKernel, &kernel);
  // The ordinal export was present, so no name lookup was needed.
  EXPECT_TRUE(platform.loader.nameLookups.empty());
  // Registered now: no second load.
  EXPECT_NE(Owned<BasePlugin>(kernel.CreateObject("tTST", "again")), nullptr);
  EXPECT_EQ(platform.loader.loads.size(), 1u);
}

TEST_F(KernelFixture, LibraryFactoryByDecoratedName) {
  // Only the decorated factory name is exported here, so CreateObject falls back from the ordinal
  // to this name lookup.
  platform.loader.libraries["plug_tTST.dll"].named["?CreateClass_tTST@@YAXPAX@Z"] =
      reinterpret_cast<void*>(&FactoryOfTest);
  EXPECT_NE(Owned<BasePlugin>(kernel.CreateObject("tTST", "img")), nullptr);
  EXPECT_EQ(platform.loader.nameLookups, std::vector<std::string>{"?CreateClass_tTST@@YAXPAX@Z"});
  EXPECT_TRUE(platform.loader.frees.empty());
}

TEST_F(KernelFixture, LibraryWithoutFactoryIsUnloaded) {
  // The library exists but exports no factory, so it is loaded and then freed once.
  platform.loader.libraries["plug_tNOF.dll"];
  EXPECT_EQ(kernel.CreateObject("tNOF", "x"), nullptr);
  EXPECT_EQ(platform.loader.frees.size(), 1u);
}

TEST_F(KernelFixture, FactoryRegisteringAnotherIdGivesNothingAndStaysLoaded) {
  platform.loader.libraries["plug_tWNT.dll"].ordinal1 = reinterpret_cast<void*>(&FactoryOfOther);
  // The wanted class is still unknown after the factory ran, so nothing is made. The library stays
  // loaded, and tOTH remains registered.
  EXPECT_EQ(kernel.CreateObject("tWNT", "x"), nullptr);
  EXPECT_TRUE(platform.loader.frees.empty());
  EXPECT_NE(kernel.m_pClassPlugins->FindByName("tOTH"), nullptr);
}

// The id is the four characters that start eight before the end of the file name. plug_ab.dll has
// 11 characters, so positions 3 to 6 give g_ab; x.dll has only 5, so no lookup is made.
TEST_F(KernelFixture, DecoratedNameTakesTheFourCharactersEightBeforeTheEnd) {
  platform.loader.libraries["plug_ab.dll"];
  EXPECT_FALSE(kernel.LoadPluginDll("plug_ab.dll"));
  EXPECT_EQ(platform.loader.nameLookups, std::vector<std::string>{"?CreateClass_g_ab@@YAXPAX@Z"});
  platform.loader.libraries["x.dll"];
  EXPECT_FALSE(kernel.LoadPluginDll("x.dll"));  // too short to hold an id: no lookup
  EXPECT_EQ(platform.loader.nameLookups.size(), 1u);
  EXPECT_FALSE(kernel.LoadPluginDll(nullptr));
}

// One row: the file name, the libraries tried on the way, and the id of the class made, if any.
struct ExtensionCase {
  const char* name;
  std::vector<std::string> loads;  // library attempts on the way
  const char* madeId;              // null: nothing made
};

class CreateByExtension : public KernelFixture, public testing::WithParamInterface<ExtensionCase> {};

TEST_P(CreateByExtension, Table) {
  const ExtensionCase& c = GetParam();
  kernel.RegisterPluginClass(new FakeTexture("tJPG"));
  kernel.RegisterPluginClass(new FakeTexture("tSWF"));
  kernel.RegisterPluginClass(new FakeMusic("mMP3"));
  // The known media classes are registered up front, and the loader has no libraries, so any load
  // it records fails.
  Owned<BasePlugin> made(kernel.CreateByExtension(c.name));
  EXPECT_EQ(platform.loader.loads, c.loads) << c.name;
  if (!c.madeId) {
    EXPECT_EQ(made, nullptr) << c.name;
    return;
  }
  ASSERT_NE(made, nullptr) << c.name;
  EXPECT_EQ(made->ClassId(), StringToId(c.madeId));
  EXPECT_STREQ(made->m_szName, "");  // media classes keep no name
  EXPECT_EQ(made->m_pKernel, &kernel);
}

// The extension is the last three characters, matched without regard to case and even without a
// dot, so xjpg finds tJPG. A texture class is sought first, so song.mp3 tries plug_tMP3.dll before
// finding mMP3, and a.3ds tries both libraries. abc is too short and a.j-g gives an id with a
// dash, so neither reaches the loader.
INSTANTIATE_TEST_SUITE_P(
    Table, CreateByExtension,
    testing::Values(ExtensionCase{"photo.JpG", {}, "tJPG"}, ExtensionCase{"logo.swf", {}, "tSWF"},
                    ExtensionCase{"song.mp3", {"plug_tMP3.dll"}, "mMP3"},
                    ExtensionCase{"a.3ds", {"plug_t3DS.dll", "plug_m3DS.dll"}, nullptr},
                    ExtensionCase{"abc", {}, nullptr}, ExtensionCase{"xjpg", {}, "tJPG"},
                    ExtensionCase{"a.j-g", {}, nullptr}));

// Names are compared in full without regard to case, and the first match wins. logo misses because
// the extension is part of the name.
TEST_F(KernelFixture, FindResourceByNameIgnoresCaseAndTakesTheFirst) {
  BaseResource* a = new BaseResource("Logo.swf");
  BaseResource* b = new BaseResource("logo.SWF");
  kernel.m_pResources->AddNamed(a, a->m_szName);
  kernel.m_pResources->AddNamed(b, b->m_szName);
  EXPECT_EQ(kernel.FindResourceByName("LOGO.swf"), a);
  EXPECT_EQ(kernel.FindResourceByName("logo"), nullptr);
  EXPECT_EQ(kernel.FindResourceByName(nullptr), nullptr);
}

}  // namespace
