#include "tools/production/Stage.h"

#include "fileio/EmbeddedDocument.h"
#include "fileio/FXML_FileIO.h"
#include "fileio/MemoryFileSystem.h"
#include "kernel/BaseFile.h"
#include "kernel/DemoSettings.h"
#include "kernel/Kernel.h"
#include "kernel/NamedList.h"
#include "objects/oCLS/plug_oCLS.h"
#include "platform/Platform.h"
#include "platform/posix/PosixClock.h"
#include "platform/sdl/SdlDisplay.h"
#include "player/StaticClasses.h"
#include "renderer/GLTexture.h"
#include "renderer/rOGL.h"
#include "tests/support/KernelTeardown.h"

namespace production {

namespace {

rOGL* g_renderer = nullptr;

// The grab textures of clear-screen objects: the renderer hands out
// textures but never takes them back, so whoever tears down frees them.
void FreeGrabTextures(BasePlugin* node) {
  if (!node || !node->m_pChildren) return;
  for (int i = 0; i < node->m_pChildren->Count(); ++i) {
    BasePlugin* child = node->m_pChildren->Nth<BasePlugin>(i);
    if (!child) continue;
    if (child->ClassId() == StringToId("oCLS")) {
      plug_oCLS* clear = static_cast<plug_oCLS*>(child);
      delete clear->m_pGrabTexture;
      clear->m_pGrabTexture = nullptr;
    }
    FreeGrabTextures(child);
  }
}

}  // namespace

bool OpenStage(Clock* clock) {
  if (g_renderer) return true;
  Platform services = {};
  services.display = &SdlDisplay();
  services.clock = clock ? clock : &PosixClock();
  InstallPlatform(services);
  g_renderer = new rOGL();
  if (!g_renderer->SetMode(640, 480, 0)) {
    delete g_renderer;
    g_renderer = nullptr;
    return false;
  }
  return true;
}

void CloseStage() {
  if (!g_renderer) return;
  g_renderer->CloseDisplay();
  delete g_renderer;
  g_renderer = nullptr;
}

rOGL* StageRenderer() { return g_renderer; }

Stage::Stage(const char* document) : kernel(new Kernel()) {
  RegisterStaticClasses(kernel);
  MemoryFileSystem files;
  BaseFile* file = files.Open(document);
  FXML_FileIO reader;
  reader.SetStream(file);
  m_loaded = file && reader.Load(kernel, nullptr);
  delete file;
  kernel->m_pSettings->m_iRenderFlags = 80;
  kernel->Init();
  kernel->m_pRenderer = g_renderer;
  for (int i = 0; i < kernel->m_pResources->Count(); ++i)
    kernel->m_pResources->Nth<BasePlugin>(i)->UpdateSettings();
  kernel->m_pRootNode->UpdateTree();
}

Stage::~Stage() {
  kernel->m_pRootNode->DeinitTree();
  FreeGrabTextures(kernel->m_pRootNode);
  kernel->m_pRenderer = nullptr;
  DiscardKernelTree(kernel);
}

void Stage::Render(float t) { kernel->RenderFrame(t); }

std::vector<uint32_t> Stage::Read() const {
  std::vector<uint32_t> pixels(640 * 480);
  if (g_renderer) g_renderer->ReadScreen(pixels.data(), 640, 480);
  return pixels;
}

const char* EmbeddedProduction() { return static_cast<const char*>(EmbeddedDocument()); }

}  // namespace production
