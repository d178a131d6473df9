#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/BasePlugin.h"
#include "kernel/ClassId.h"
#include "kernel/Kernel.h"
#include "kernel/NamedList.h"
#include "player/StaticClasses.h"
#include "tests/support/KernelTeardown.h"

namespace {

// Every built-in class registers, once, in the player's fixed order, after
// the core's own prototypes.
TEST(StaticClasses, RegisterTheFourteenInTheFixedOrder) {
  const std::vector<std::string> order = {"fXML", "oPLA", "o3DS", "oTRE", "oCAM", "oCLS", "oSCN",
                                          "tJPG", "tGIF", "tSWF", "oTU1", "xGRN", "rOGL", "mMP3"};
  ScopedTestKernel kernel;
  const int core = kernel->m_pClassPlugins->Count();
  RegisterStaticClasses(kernel.get());
  std::vector<std::string> registered;
  for (int i = core; i < kernel->m_pClassPlugins->Count(); ++i) {
    registered.push_back(kernel->m_pClassPlugins->m_ppszItemNames[i]);
    // The name is the prototype's own class id.
    BasePlugin* prototype = static_cast<BasePlugin*>(kernel->m_pClassPlugins->m_ppItems[i]);
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->ClassId(), StringToId(registered.back().c_str()));
  }
  EXPECT_EQ(registered, order);
}

}  // namespace
