#pragma once
#include "kernel/ClassId.h"
#include "kernel/PluginKind.h"
#include "kernel/RenderContext.h"

class Channel;
class BaseParameter;
class FileIO;
class Kernel;
class NamedList;

// Standard channel slots of a scene node.
enum StandardChannel {
  ChPositionX = 1, ChPositionY = 2, ChPositionZ = 3,
  ChAxisX = 4, ChAxisY = 5, ChAxisZ = 6, ChAngle = 7,
  ChScaleX = 8, ChScaleY = 9, ChScaleZ = 10,
  ChColorR = 21, ChColorG = 22, ChColorB = 23, ChOpacity = 24,
  ChStencilOperator = 26, ChStencilMask = 27, ChStencilValue = 28,
  ChRenderType = 30, ChBlendType = 31,
};

constexpr int kChannelSlots = 128;
constexpr int kParameterSlots = 64;

// Base class of every plug-in class and of every object the core creates.
//
// Binary contract: plug-in libraries call and override the virtual
// operations below by their position in the virtual table (the eleven in
// this order, then the destructor), and every category interface continues
// the table after them. Append only: never reorder, remove or change one.
class BasePlugin {
 public:
  BasePlugin();                          // light: no children, no channels
  explicit BasePlugin(const char* name); // named: children list and standard channels

  virtual bool Init();
  virtual bool Deinit();
  virtual bool UpdateSettings();
  virtual ClassCode ClassId();
  virtual int Kind();
  virtual const char* Description();
  virtual bool Load(Kernel* kernel, FileIO* io);
  virtual bool Save(Kernel* kernel, FileIO* io);
  virtual BasePlugin* Create(const char* name);
  virtual void Goto(TimeInfo time);
  virtual void Render(const RenderContext* ctx);
  virtual ~BasePlugin();

  void ApplyTransform(const RenderContext* ctx);
  void RenderChildren(const RenderContext* ctx);
  void GotoChildren(TimeInfo time);
  void InitTree();
  void DeinitTree();
  void UpdateTree();

  // Copies the name, cut to 63 characters.
  void SetName(const char* name);

  char m_szName[64];
  Kernel* m_pKernel;
  NamedList* m_pChildren;
  Channel* m_pChannels[kChannelSlots];
  BaseParameter* m_pParameters[kParameterSlots];
  float m_fFrom;
  float m_fTo;

 protected:
  // Named object without the standard channels (resources clear them anyway).
  struct NoStandardChannels {};
  BasePlugin(const char* name, NoStandardChannels);

 private:
  void ClearSlots();
  void WalkTree(bool (BasePlugin::*op)());
};
