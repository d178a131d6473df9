/*
 * Runs the production on the OpenGL renderer outside the player: OpenStage creates a single
 * process-wide renderer and window, each Stage loads a document into its own kernel drawing
 * through that renderer, and CloseStage destroys it. Stages are meant to live between OpenStage
 * and CloseStage; one built without a renderer gets a null renderer pointer and reads back black.
 * Tearing down a stage frees the textures the renderer handed to the tree's objects and detaches
 * the shared renderer before deleting the kernel.
 */
#include "tools/production/Stage.h"

#include "fileio/EmbeddedDocument.h"
#include "fileio/FXML_FileIO.h"
#include "fileio/MemoryFileSystem.h"
#include "kernel/BaseFile.h"
#include "kernel/DemoSettings.h"
#include "kernel/Kernel.h"
#include "kernel/NamedList.h"
#include "kernel/BaseTexture.h"
#include "objects/o3DS/o3DS.h"
#include "objects/oCLS/plug_oCLS.h"
#include "objects/oPLA/plug_oPLA.h"
#include "objects/oTU1/plug_oTU1.h"
#include "platform/Platform.h"
#include "platform/posix/PosixClock.h"
#include "platform/sdl/SdlDisplay.h"
#include "player/StaticClasses.h"
#include "renderer/GLTexture.h"
#include "renderer/TextureHandle.h"
#include "renderer/rOGL.h"
#include "tests/support/KernelTeardown.h"

namespace production {

namespace {

// Null until OpenStage succeeds, and again after CloseStage; every Stage uses it.
rOGL* g_renderer = nullptr;

void FreeHandle(BaseTexture* texture) {
  // Handles that are absent are left alone; the pointer is cleared after deletion so a second pass
  // does nothing.
  if (!texture || IsAbsentHandle(texture->m_uTextureId)) return;
  delete texture->m_uTextureId;
  texture->m_uTextureId = nullptr;
}

// The renderer hands out textures but never takes them back (the player
// keeps its objects to the end), so whoever tears down frees them: the
// clear-screen objects' grab textures and the image textures' handles.
void FreeRendererTextures(BasePlugin* node) {
  if (!node || !node->m_pChildren) return;
  for (int i = 0; i < node->m_pChildren->Count(); ++i) {
    BasePlugin* child = node->m_pChildren->Nth<BasePlugin>(i);
    if (!child) continue;
    if (child->ClassId() == StringToId("oCLS")) {
      plug_oCLS* clear = static_cast<plug_oCLS*>(child);
      delete clear->m_pGrabTexture;
      clear->m_pGrabTexture = nullptr;
    }
    if (child->ClassId() == StringToId("oPLA")) FreeHandle(static_cast<plug_oPLA*>(child)->m_pTexture);
    if (child->ClassId() == StringToId("oTU1")) FreeHandle(static_cast<plug_oTU1*>(child)->m_pTexture);
    if (child->ClassId() == StringToId("o3DS"))
      for (TextureStage& stage : static_cast<o3DS*>(child)->m_Stages) FreeHandle(stage.m_pTexture);
    // Recurses after the child's own textures, covering the whole subtree.
    FreeRendererTextures(child);
  }
}

}  // namespace

bool OpenStage(Clock* clock) {
  // Later calls do nothing and ignore the clock given.
  if (g_renderer) return true;
  Platform services = {};
  services.display = &SdlDisplay();
  services.clock = clock ? clock : &PosixClock();
  InstallPlatform(services);
  g_renderer = new rOGL();
  // On failure the renderer is deleted and the pointer reset, so a later call can try again.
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
  // False when the document cannot be opened or fails to load; the kernel is still initialised
  // either way.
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
  FreeRendererTextures(kernel->m_pRootNode);
  // The renderer belongs to OpenStage and CloseStage, so the kernel lets go of it before it is
  // deleted.
  kernel->m_pRenderer = nullptr;
  DeleteKernel(kernel);
}

void Stage::Render(float t) { kernel->RenderFrame(t); }

std::vector<uint32_t> Stage::Read() const {
  std::vector<uint32_t> pixels(640 * 480);
  // Without a renderer the result is 307,200 zero words.
  if (g_renderer) g_renderer->ReadScreen(pixels.data(), 640, 480);
  return pixels;
}

const char* EmbeddedProduction() { return static_cast<const char*>(EmbeddedDocument()); }

}  // namespace production
