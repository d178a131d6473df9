#pragma once
#include "kernel/ClassId.h"

class BaseMusic;
class BasePlugin;
class BaseRenderer;
class BaseResource;
class NamedList;
struct DemoSettings;

using MouseHandler = void (*)(int button, float x, float y);

// Signature of a plug-in class factory, CreateClass_<id>.
using PluginFactory = void (*)(void* kernel);

// The engine core: class registry, object factory, plug-in libraries,
// production clock, frame driver and lifecycle.
class Kernel {
 public:
  // The clock and the plug-in libraries come from the installed platform.
  Kernel();

  bool RegisterPluginClass(BasePlugin* prototype);
  BasePlugin* CreateObject(const char* classId, const char* name);
  bool LoadPluginDll(const char* path);
  BaseResource* FindResourceByName(const char* name);
  BasePlugin* CreateByExtension(const char* resourceName);

  float GetTime();
  void Play(float speed);
  void Stop();
  void Goto(float time);
  void Tick();
  void RenderFrame(float time);
  bool Init();
  bool UpdateSettings();
  bool Shutdown();
  void BeginCriticalSection();
  void EndCriticalSection();
  void OnMouseDown(int button, float x, float y);
  void OnMouseUp(int button, float x, float y);
  void OnMouseMove(int button, float x, float y);

  NamedList* m_pClassPlugins;
  BasePlugin* m_pRootNode;
  NamedList* m_pResources;
  BasePlugin* m_pMusic;
  BaseRenderer* m_pRenderer;
  DemoSettings* m_pSettings;
  int m_bInCriticalSection;
  MouseHandler m_pfnMouseDown;
  MouseHandler m_pfnMouseUp;
  MouseHandler m_pfnMouseMove;

 private:
  BaseMusic* Music() const;
  void ForEachResource(bool (BasePlugin::*op)());
};
