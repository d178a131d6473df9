// A plug-in library as the kernel finds it next to the executable. Built
// twice: once exporting its factory as ordinal 1, once under its class name.
#include "kernel/BasePlugin.h"
#include "kernel/Kernel.h"

namespace {

class TestPluginClass : public BasePlugin {
 public:
  explicit TestPluginClass(const char* name) : BasePlugin(name) {}
  ClassCode ClassId() override { return StringToId(PLUGIN_CLASS_ID); }
  const char* Description() override { return "test plug-in"; }
  BasePlugin* Create(const char* name) override { return new TestPluginClass(name); }
};

void Register(void* kernel) {
  static_cast<Kernel*>(kernel)->RegisterPluginClass(new TestPluginClass("dummy"));
}

}  // namespace

#ifdef EXPORT_ORDINAL
extern "C" __attribute__((visibility("default"))) void plugin_ordinal_1(void* kernel) { Register(kernel); }
#else
extern "C" __attribute__((visibility("default"))) void PLUGIN_FACTORY(void* kernel) { Register(kernel); }
#endif
