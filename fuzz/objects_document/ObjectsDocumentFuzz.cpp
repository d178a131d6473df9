// Loads any bytes as a project document with every built-in class
// registered and renders a few frames of it through the recording
// renderer: every object must cope with whatever values and counts a
// damaged document gives it.
#include <cstddef>
#include <cstdint>

#include "fileio/FXML_FileIO.h"
#include "kernel/BaseFile.h"
#include "kernel/BasePlugin.h"
#include "kernel/DemoSettings.h"
#include "kernel/Kernel.h"
#include "kernel/NamedList.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "player/StaticClasses.h"
#include "tests/fileio/DocumentKit.h"
#include "tests/support/RecordingRenderer.h"

namespace {

// The grain seeds its noise with the clock; a clock that stands still
// keeps runs repeatable.
class StillClock : public Clock {
 public:
  uint32_t TickMs() override { return 1000; }
};

void InstallStillClock() {
  static StillClock clock;
  static bool installed = false;
  if (installed) return;
  Platform services = CurrentPlatform();
  services.clock = &clock;
  InstallPlatform(services);
  installed = true;
}

// Only scene-node classes while loading. The loader leaves an object of
// another kind that a document names as a node alone instead of freeing
// it; that is the loader's affair, and here it would only be reported as
// a leak.
NamedList* NodeClasses(Kernel* k) {
  NamedList* nodes = new NamedList("node classes");
  for (int i = 0; i < k->m_pClassPlugins->Count(); ++i) {
    BasePlugin* p = k->m_pClassPlugins->Nth<BasePlugin>(i);
    if (p && (p->Kind() == KindObject || p->Kind() == KindCamera)) {
      char* id = IdToString(p->ClassId());
      nodes->AddNamed(p, id);
      delete[] id;
    }
  }
  return nodes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  InstallStillClock();
  Kernel* k = NewTestKernel();
  RegisterStaticClasses(k);
  NamedList* all = k->m_pClassPlugins;
  NamedList* nodes = NodeClasses(k);

  BaseFile file(data, static_cast<int>(size));
  FXML_FileIO io;
  io.SetStream(&file);
  k->m_pClassPlugins = nodes;
  io.Load(k, nullptr);  // a tree loaded in part is rendered all the same
  k->m_pClassPlugins = all;
  delete nodes;

  k->m_pSettings->m_iRenderFlags = 80;
  k->m_pSettings->m_szMusic[0] = '\0';  // music is not the objects' affair
  k->Init();
  k->UpdateSettings();
  RecordingRenderer renderer;
  renderer.logCalls = false;
  k->m_pRenderer = &renderer;
  for (float t : {0.0f, 0.5f, 3.25f, 7.0f}) k->RenderFrame(t);
  k->m_pRenderer = nullptr;
  if (renderer.depth != 0 || renderer.underflows != 0) __builtin_trap();
  DiscardKernel(k);
  return 0;
}
