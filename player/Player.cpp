#include "player/Player.h"

#include "kernel/BaseFile.h"
#include "kernel/BaseRenderer.h"
#include "kernel/DemoSettings.h"
#include "fileio/FXML_FileIO.h"
#include "kernel/Kernel.h"
#include "fileio/MemoryFileSystem.h"
#include "platform/DisplayPlatform.h"
#include "platform/Platform.h"

namespace {
// Asked for at start and kept, as plug-in libraries may expect the request.
BasePlugin* g_pHarddisk = nullptr;
}  // namespace

int RunPlayer(Kernel* kernel, const void* document, int length) {
  g_pHarddisk = kernel->CreateObject("fsHD", "Harddisk");
  BasePlugin* renderer = kernel->CreateObject("rOGL", "Renderer");
  if (!renderer || renderer->Kind() != KindRenderer) {
    delete renderer;  // of another kind: nothing else has seen it
    CurrentPlatform().display->ShowMessage("No renderer found.", "Player", MessageButtons::Ok,
                                           MessageIcon::None);
    return 0;
  }
  kernel->m_pRenderer = static_cast<BaseRenderer*>(renderer);

  MemoryFileSystem* fileSystem = new MemoryFileSystem();
  BasePlugin* reader = kernel->CreateObject("fXML", "xmlreader");
  BaseFile* file = fileSystem->OpenText(document, length);
  // Without a reader or a document the production is simply empty.
  if (reader && reader->ClassId() == StringToId("fXML") && file) {
    FXML_FileIO* xml = static_cast<FXML_FileIO*>(reader);
    xml->SetStream(file);
    xml->Load(kernel, nullptr);
  }

  DemoSettings& settings = *kernel->m_pSettings;
  settings.m_iRenderFlags = 80;
  settings.m_bFullscreen = 1;
  settings.m_fWidth = 640.0f;
  settings.m_fHeight = 480.0f;

  kernel->Init();
  if (kernel->UpdateSettings()) {
    kernel->Stop();
    kernel->Goto(0.0f);
    kernel->Play(1.0f);
    BaseRenderer* r = kernel->m_pRenderer;
    for (;;) {
      kernel->Tick();
      if (r->IsKeyDown(27)) break;
      if (r->IsKeyDown(1)) break;
    }
  }
  const int result = kernel->Shutdown() ? 1 : 0;
  // The loading tools are the entry point's own; the tree keeps no pointer
  // to them.
  delete file;
  delete reader;
  delete fileSystem;
  return result;
}
