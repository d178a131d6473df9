#pragma once
// Kernels with the scene-object classes, channel keys and render contexts
// for the object tests.
#include <initializer_list>
#include <string>
#include <vector>

#include "kernel/BasePlugin.h"
#include "kernel/RenderContext.h"

class BaseRenderer;
class Kernel;

namespace objtest {

// Registers the scene-object classes (those under objects/).
void RegisterObjectClasses(Kernel* kernel);

// A kernel without plug-in libraries or clock, with the object classes,
// fake textures for "jpg", "gif" and "swf" resources and a fake music for
// "mp3"; freed with everything it reaches when the scope ends.
class ObjectKernel {
 public:
  ObjectKernel();
  ~ObjectKernel();
  ObjectKernel(const ObjectKernel&) = delete;
  ObjectKernel& operator=(const ObjectKernel&) = delete;

  Kernel* operator->() const { return kernel; }
  // A new object of the class under parent (the root when null), with the
  // time span [from, to).
  BasePlugin* Add(const char* classId, const char* name = "object", BasePlugin* parent = nullptr,
                  float from = 0.0f, float to = 1000.0f);
  template <class T>
  T* Make(const char* classId, BasePlugin* parent = nullptr, float from = 0.0f,
          float to = 1000.0f) {
    return static_cast<T*>(Add(classId, "object", parent, from, to));
  }
  void AddResource(const char* name, const char* bytes = "data");

  Kernel* kernel;
};

// A scene node that notes every render (its name, local and parent time,
// pass) in RenderLog() and then renders its children. Registered by
// ObjectKernel as "oREC" (an object), "cREC" (a camera) and "oLIT" (a
// light, as a plug-in library could supply one).
struct RenderNote {
  std::string name;
  float local, parent;
  int pass, subpass;
};
std::vector<RenderNote>& RenderLog();

class RecordingNode : public BasePlugin {
 public:
  RecordingNode(const char* name, const char* id, int kind);
  ClassCode ClassId() override;
  int Kind() override { return m_kind; }
  BasePlugin* Create(const char* name) override;
  void Render(const RenderContext* ctx) override;

 private:
  const char* m_id;
  int m_kind;
};

// Names of the RecordingNode renders in order.
std::vector<std::string> RenderedNames();

struct Key {
  float time, value;
  int flags = 1;  // 2 linear, 4 hold
  float tension = 0.0f, continuity = 0.0f, bias = 0.0f;
};

// Replaces the keys of a channel slot.
void SetKeys(BasePlugin* object, int slot, std::initializer_list<Key> keys);
// One key at time 0.
void SetConstant(BasePlugin* object, int slot, float value);
// No keys at all: the channel reads 0 whatever its range.
void MakeKeyless(BasePlugin* object, int slot);
// Replaces the text of a text parameter.
void SetText(BasePlugin* object, int slot, const char* text);

// Position of the first call equal to text at or after from; -1 when none.
int IndexOf(const std::vector<std::string>& calls, const std::string& text, int from = 0);
// Calls equal to text.
int CountOf(const std::vector<std::string>& calls, const std::string& text);

// A context in the given pass at a local time (parent time the same unless given).
RenderContext Context(BaseRenderer* r, int pass, int subpass, float local = 0.0f,
                      float parent = -1e30f, int flags = 0x50);

}  // namespace objtest
