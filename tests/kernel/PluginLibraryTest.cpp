/*
 * Runs the kernel against the POSIX library loader and real test libraries instead of the fake
 * loader. It builds one class from a library found by ordinal, one found by its factory name, and
 * checks that a missing library gives null. It also checks that the loader refuses paths, and
 * tests the helpers that turn a decorated factory name or an ordinal into the symbol looked up in
 * a shared library.
 */
#include <gtest/gtest.h>

#include "kernel/BasePlugin.h"
#include "kernel/Kernel.h"
#include "platform/Platform.h"
#include "platform/posix/PosixLibraryLoader.h"
#include "kernel/NamedList.h"
#include "tests/support/KernelTeardown.h"

namespace {

// The real loader, as the player installs it.
struct PosixLibraries : testing::Test {
  // Only the library loader is given; the other three platform services are null.
  ScopedPlatform platform{Platform{nullptr, nullptr, &PosixLibraryLoader(), nullptr}};
  ScopedKernel kernel;
};

TEST_F(PosixLibraries, LoadedFromTheExecutableDirectoryByOrdinal) {
  Owned<BasePlugin> made(kernel.CreateObject("tORD", "movie"));
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->m_szName, "movie");
  EXPECT_STREQ(made->Description(), "test plug-in");
  EXPECT_EQ(made->m_pKernel, &kernel);
  EXPECT_NE(made->m_pChannels[1], nullptr);  // the library uses the core's constructors
}

TEST_F(PosixLibraries, LoadedByItsFactoryName) {
  Owned<BasePlugin> made(kernel.CreateObject("tDEC", "d"));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->ClassId(), StringToId("tDEC"));
}

TEST_F(PosixLibraries, MissingLibraryGivesNull) {
  EXPECT_EQ(kernel.CreateObject("fsHD", "Harddisk"), nullptr);
  // The failed load leaves the five core prototypes as the only classes.
  EXPECT_EQ(kernel.m_pClassPlugins->Count(), 5);
}

TEST(PluginLibrary, LoaderRefusesPathsWithDirectories) {
  LibraryLoader& loader = PosixLibraryLoader();
  // Names with a directory part, and the empty name, are refused; only a bare file name loads.
  EXPECT_EQ(loader.Load("../plug_tORD.dll"), nullptr);
  EXPECT_EQ(loader.Load("/tmp/plug_tORD.dll"), nullptr);
  EXPECT_EQ(loader.Load(""), nullptr);
  void* lib = loader.Load("plug_tORD.dll");
  ASSERT_NE(lib, nullptr);
  EXPECT_NE(loader.ProcByOrdinal(lib, 1), nullptr);
  // This library exports ordinal 1 but no ordinal 2 and no decorated factory name.
  EXPECT_EQ(loader.ProcByOrdinal(lib, 2), nullptr);
  EXPECT_EQ(loader.ProcByName(lib, "?CreateClass_tORD@@YAXPAX@Z"), nullptr);
  loader.Free(lib);
}

TEST(PluginLibrary, ExportSymbolNames) {
  char out[64];
  // The part between the leading ? and the first @@ is the symbol. A name without these marks, or
  // with nothing between them, is taken unchanged.
  ASSERT_TRUE(PlatformExportSymbol("?CreateClass_oSCN@@YAXPAX@Z", out, sizeof out));
  EXPECT_STREQ(out, "CreateClass_oSCN");
  ASSERT_TRUE(PlatformExportSymbol("plain", out, sizeof out));
  EXPECT_STREQ(out, "plain");
  ASSERT_TRUE(PlatformExportSymbol("?@@YAXPAX@Z", out, sizeof out));
  EXPECT_STREQ(out, "?@@YAXPAX@Z");  // nothing between the marks: taken as it is
  ASSERT_TRUE(PlatformOrdinalSymbol(1, out, sizeof out));
  EXPECT_STREQ(out, "plugin_ordinal_1");
  // CreateClass_oSCN needs 17 bytes with its terminator, so an 8-byte buffer makes the call fail.
  EXPECT_FALSE(PlatformExportSymbol("?CreateClass_oSCN@@YAXPAX@Z", out, 8));
}

}  // namespace
