/*
 * Runs the engine core: prototypes are registered under their class-id text, and CreateObject
 * clones them, loading a plug-in library named by the id when a class is missing. Production time
 * lives in DemoSettings. Play and Stop set the speed and restart the tick base, and Tick advances
 * and clamps the time, then renders it over six tree walks. Init, UpdateSettings and Shutdown each
 * visit the root's tree and every resource.
 */
#include "kernel/Kernel.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "kernel/BaseMaterial.h"
#include "kernel/BaseMusic.h"
#include "kernel/BaseParameter.h"
#include "kernel/BasePlugin.h"
#include "kernel/BaseRenderer.h"
#include "kernel/BaseResource.h"
#include "kernel/Channel.h"
#include "kernel/DebugLog.h"
#include "kernel/DemoSettings.h"
#include "platform/Clock.h"
#include "platform/LibraryLoader.h"
#include "platform/Platform.h"
#include "kernel/NamedList.h"
#include "kernel/Text.h"

namespace {

// Class ids come from documents, which anyone can replace: only four ASCII
// letters or digits may name a plug-in library.
bool IsLoadableClassId(const char* id) {
  for (int i = 0; i < 4; ++i) {
    char c = id[i];
    bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) return false;
  }
  return id[4] == '\0';
}

}  // namespace

// Each built-in prototype is filed under the text of its own ClassId and serves as a template for
// Create.
Kernel::Kernel() {
  m_pClassPlugins = new NamedList("Kernel-ClassPlugins");
  m_pRootNode = new BasePlugin("Kernel-RootNode");
  m_pResources = new NamedList("Kernel-Resources");
  m_pRenderer = nullptr;
  m_pMusic = nullptr;
  m_pSettings = new DemoSettings();
  m_pSettings->m_fLastTick = GetTime();
  RegisterPluginClass(new BasePlugin(""));
  RegisterPluginClass(new Channel(""));
  RegisterPluginClass(new BaseParameter(""));
  RegisterPluginClass(new BaseResource(""));
  RegisterPluginClass(new BaseMaterial(""));
  m_bInCriticalSection = 0;
  m_pfnMouseDown = m_pfnMouseUp = m_pfnMouseMove = nullptr;
}

bool Kernel::RegisterPluginClass(BasePlugin* prototype) {
  if (!prototype) return false;
  // AddNamed stores its own copy of the name, so the new[] text is released right after logging.
  char* id = IdToString(prototype->ClassId());
  m_pClassPlugins->AddNamed(prototype, id);
  DebugLog(">> Kernel loading class '%s' as %X\n", id, AddressBits(prototype));
  delete[] id;
  return true;
}

BasePlugin* Kernel::CreateObject(const char* classId, const char* name) {
  if (!classId) return nullptr;
  if (!name) name = "";
  DebugLog(">> Kernel trying to create a '%s' as '%s'\n", classId, name);
  BasePlugin* prototype = static_cast<BasePlugin*>(m_pClassPlugins->FindByName(classId));
  if (prototype) {
    DebugLog("\tfound, duplicating\n");
    BasePlugin* object = prototype->Create(name);
    if (!object) return nullptr;
    object->m_pKernel = this;
    DebugLog(">> Kernel creating a '%s' as '%s' @ %X\n", classId, name, AddressBits(object));
    return object;
  }
  if (!IsLoadableClassId(classId)) return nullptr;
  char path[64];
  std::snprintf(path, sizeof path, "plug_%s.dll", classId);
  if (!LoadPluginDll(path)) return nullptr;
  // LoadPluginDll reports success even when the library's factory registers no such class; the
  // lookup then fails again and no object is made.
  prototype = static_cast<BasePlugin*>(m_pClassPlugins->FindByName(classId));
  if (!prototype) return nullptr;
  BasePlugin* object = prototype->Create(name);
  if (object) object->m_pKernel = this;
  return object;
}

// Takes the factory by ordinal 1, or else by its decorated C++ name, and calls it with this
// kernel; CreateObject then looks the class up again.
bool Kernel::LoadPluginDll(const char* path) {
  if (!path) return false;
  LibraryLoader* loader = CurrentPlatform().libraries;
  void* library = loader->Load(path);
  if (!library) return false;
  void* factory = loader->ProcByOrdinal(library, 1);
  if (!factory) {
    // The four characters that begin eight before the end: the class id of
    // a path "plug_xxxx.dll".
    const size_t len = std::strlen(path);
    // For "plug_abcd.dll", 13 characters long, the id starts at 13 - 8 = 5; a path under eight
    // characters skips the name lookup.
    if (len >= 8) {
      char id[5] = {};
      std::memcpy(id, path + len - 8, 4);
      char decorated[32];
      std::snprintf(decorated, sizeof decorated, "?CreateClass_%s@@YAXPAX@Z", id);
      factory = loader->ProcByName(library, decorated);
    }
  }
  // A library with no factory is freed at once; one with a factory stays loaded, since nothing in
  // the kernel frees it.
  if (!factory) {
    loader->Free(library);
    return false;
  }
  reinterpret_cast<PluginFactory>(factory)(this);
  return true;
}

BaseResource* Kernel::FindResourceByName(const char* name) {
  for (int i = 0; i < m_pResources->Count(); ++i) {
    BaseResource* r = m_pResources->Nth<BaseResource>(i);
    if (r && EqualsIgnoreCase(r->m_szName, name)) return r;
  }
  return nullptr;
}

// For "intro.mod" the ids tried are "tMOD" then "mMOD". A two-letter extension takes in the dot,
// as in "t.XM", which only a registered class can match because the dot fails the library-name
// check.
BasePlugin* Kernel::CreateByExtension(const char* resourceName) {
  if (!resourceName) return nullptr;
  const size_t n = std::strlen(resourceName);
  if (n < 4) return nullptr;
  char id[5];
  for (int i = 0; i < 3; ++i) id[1 + i] = AsciiUpper(resourceName[n - 3 + i]);
  id[4] = '\0';
  id[0] = 't';
  if (BasePlugin* object = CreateObject(id, resourceName)) return object;
  id[0] = 'm';
  return CreateObject(id, resourceName);
}

// ---- clock, frame driver and lifecycle ----

BaseMusic* Kernel::Music() const { return static_cast<BaseMusic*>(m_pMusic); }

// The milliseconds pass through int32 before dividing, so 1500 ms becomes 1.5 s.
float Kernel::GetTime() {
  const int32_t ms = static_cast<int32_t>(CurrentPlatform().clock->TickMs());
  return static_cast<float>(ms) / 1000.0f;
}

// Play and Stop both restart the tick base, so the next Tick counts only the time since the call,
// at the new speed.
void Kernel::Play(float speed) {
  if (m_pMusic) Music()->Play(speed);
  m_pSettings->m_fLastTick = GetTime();
  m_pSettings->m_fSpeed = speed;
}

void Kernel::Stop() {
  if (m_pMusic) Music()->Stop();
  m_pSettings->m_fLastTick = GetTime();
  m_pSettings->m_fSpeed = 0.0f;
}

// Speed and tick base are left untouched, and the time is not clamped here; the next Tick clamps
// it.
void Kernel::Goto(float time) {
  DebugLog("kernel->goto: %f\n", static_cast<double>(time));
  m_pSettings->m_fTime = time;
  TimeInfo info = {time, time, time};
  DebugLog("kernel->goto: music\n");
  if (m_pMusic) m_pMusic->Goto(info);
  DebugLog("kernel->goto: root.\n");
  if (m_pRootNode) m_pRootNode->Goto(info);
}

void Kernel::Tick() {
  DemoSettings& s = *m_pSettings;
  const float now = GetTime();
  // With speed 2, last tick 10.0 and now 10.5, the time gains 1.0. The length clamp comes first,
  // so with the default length 0 the time stays at 0.
  const float elapsed = now - s.m_fLastTick;
  s.m_fLastTick = now;
  s.m_fTime = s.m_fTime + elapsed * s.m_fSpeed;
  if (s.m_fTime > s.m_fLength) s.m_fTime = s.m_fLength;
  if (s.m_fTime < 0.0f) s.m_fTime = 0.0f;
  if (m_pRenderer) {
    RenderFrame(s.m_fTime);
    m_pRenderer->Present();
  }
}

void Kernel::RenderFrame(float time) {
  RenderContext ctx = {};
  ctx.m_fTime = ctx.m_fLocalTime = ctx.m_fParentTime = time;
  ctx.m_pRenderer = m_pRenderer;
  // Passes 1 to 3 each run sub-pass 0 then 1. Flags, pass and sub-pass are reset before every
  // walk, so a change one walk makes to them does not reach the next.
  for (int pass = 1; pass <= 3; ++pass) {
    for (int sub = 0; sub <= 1; ++sub) {
      ctx.m_iRenderFlags = m_pSettings->m_iRenderFlags;
      ctx.m_iPass = pass;
      ctx.m_iSubPass = sub;
      if (m_pRenderer) m_pRenderer->BeginPass(&ctx);
      if (m_pRootNode) m_pRootNode->Render(&ctx);
      if (m_pRenderer) m_pRenderer->EndPass(&ctx);
    }
  }
}

void Kernel::ForEachResource(bool (BasePlugin::*op)()) {
  for (int i = 0; i < m_pResources->Count(); ++i) {
    BasePlugin* r = m_pResources->Nth<BasePlugin>(i);
    if (r) (r->*op)();
  }
}

bool Kernel::Init() {
  DebugLog("Kernel::Init()\n");
  if (m_pRootNode) m_pRootNode->InitTree();
  ForEachResource(&BasePlugin::Init);
  DebugLog("Kernel::Init() >> done\n");
  return true;
}

// A failed display mode shows only in the result; music, resources and the tree are still updated.
bool Kernel::UpdateSettings() {
  BeginCriticalSection();
  DemoSettings& s = *m_pSettings;
  bool displayFailed = false;
  if (m_pRenderer)
    displayFailed = !m_pRenderer->SetMode(TruncToInt(s.m_fWidth), TruncToInt(s.m_fHeight),
                                          s.m_bFullscreen);
  // The name is compared case-sensitively with the last one loaded, so an unchanged name leaves
  // the music as it is.
  if (std::strcmp(s.m_szLoadedMusic, s.m_szMusic) != 0) {
    if (m_pMusic) {
      m_pMusic->Deinit();
      m_pMusic = nullptr;
    }
    m_pMusic = CreateByExtension(s.m_szMusic);
    // A music name that selects a texture class gives no music. Nothing
    // else has seen the object, so it goes at once.
    if (m_pMusic && m_pMusic->Kind() != KindMusic) {
      delete m_pMusic;
      m_pMusic = nullptr;
    }
    if (m_pMusic) {
      m_pMusic->Init();
      // The music data is the resource of the same name, matched case-insensitively; without one,
      // the music is initialised but loads nothing.
      if (BaseResource* resource = FindResourceByName(s.m_szMusic)) Music()->LoadMusic(resource);
    }
    // The name is recorded even when no music object was made, so a failing name is not retried on
    // every update.
    CopyText(s.m_szLoadedMusic, sizeof s.m_szLoadedMusic, s.m_szMusic);
  }
  ForEachResource(&BasePlugin::UpdateSettings);
  if (m_pRootNode) m_pRootNode->UpdateTree();
  EndCriticalSection();
  return !displayFailed;
}

bool Kernel::Shutdown() {
  if (m_pRenderer) m_pRenderer->CloseDisplay();
  if (m_pMusic) m_pMusic->Deinit();
  if (m_pRootNode) m_pRootNode->DeinitTree();
  ForEachResource(&BasePlugin::Deinit);
  return true;
}

// The critical section is only a flag with no lock; a nested pair would clear it at the inner End.
void Kernel::BeginCriticalSection() {
  DebugLog("Kernel::BeginCriticalSection()\n");
  m_bInCriticalSection = 1;
}

void Kernel::EndCriticalSection() {
  DebugLog("Kernel::EndCriticalSection()\n");
  m_bInCriticalSection = 0;
}

// Mouse events reach a handler only once one is set; the constructor leaves all three null.
void Kernel::OnMouseDown(int button, float x, float y) {
  if (m_pfnMouseDown) m_pfnMouseDown(button, x, y);
}
void Kernel::OnMouseUp(int button, float x, float y) {
  if (m_pfnMouseUp) m_pfnMouseUp(button, x, y);
}
void Kernel::OnMouseMove(int button, float x, float y) {
  if (m_pfnMouseMove) m_pfnMouseMove(button, x, y);
}
