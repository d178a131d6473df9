#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kernel/Kernel.h"
#include "kernel/NamedList.h"
#include "player/StaticClasses.h"
#include "tests/support/KernelTeardown.h"

namespace {

// The built-in classes register in the player's fixed order; classes not
// built in yet are simply absent.
TEST(StaticClasses, RegisterInTheFixedOrder) {
  const std::vector<std::string> order = {"fXML", "oPLA", "o3DS", "oTRE", "oCAM", "oCLS", "oSCN",
                                          "tJPG", "tGIF", "tSWF", "oTU1", "xGRN", "rOGL", "mMP3"};
  ScopedTestKernel kernel;
  const int core = kernel->m_pClassPlugins->Count();
  RegisterStaticClasses(kernel.get());
  std::vector<std::string> registered;
  for (int i = core; i < kernel->m_pClassPlugins->Count(); ++i)
    registered.push_back(kernel->m_pClassPlugins->m_ppszItemNames[i]);
  std::vector<std::string> expected;
  for (const std::string& id : order)
    for (const std::string& r : registered)
      if (r == id) expected.push_back(id);
  EXPECT_EQ(registered, expected);
  for (const char* media : {"tJPG", "tGIF", "mMP3"})
    EXPECT_NE(std::find(registered.begin(), registered.end(), media), registered.end()) << media;
}

}  // namespace
