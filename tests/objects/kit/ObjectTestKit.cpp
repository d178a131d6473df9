/*
 * Holds helpers for the object tests: a kernel holder that registers the scene-object classes with
 * recording nodes and fake media, and functions that rewrite a channel's keys or a text parameter
 * in place. On each render, RecordingNode appends a note to one process-wide log before rendering
 * its children, so a parent's entry comes before its children's. ObjectKernel clears that log when
 * it is constructed. IndexOf and CountOf support assertions on call lists, and Context builds
 * render contexts for direct Render calls.
 */
#include "tests/objects/kit/ObjectTestKit.h"

#include <cstring>

#include "kernel/BaseParameter.h"
#include "kernel/BaseResource.h"
#include "kernel/Channel.h"
#include "kernel/Kernel.h"
#include "kernel/Keyframe.h"
#include "kernel/NamedList.h"
#include "tests/fileio/DocumentKit.h"
#include "tests/support/FakeMedia.h"

extern "C" {
// These are class factories with C linkage; each takes the kernel as an untyped pointer.
void CreateClass_o3DS(void* kernel);
void CreateClass_oPLA(void* kernel);
void CreateClass_oTRE(void* kernel);
void CreateClass_oCAM(void* kernel);
void CreateClass_oCLS(void* kernel);
void CreateClass_oSCN(void* kernel);
void CreateClass_oTU1(void* kernel);
void CreateClass_xGRN(void* kernel);
}

namespace objtest {

void RegisterObjectClasses(Kernel* kernel) {
  // Each factory is called once with the kernel; Kernel* converts implicitly to their void*
  // parameter.
  for (PluginFactory f : {&CreateClass_oPLA, &CreateClass_o3DS, &CreateClass_oTRE, &CreateClass_oCAM,
                          &CreateClass_oCLS, &CreateClass_oSCN, &CreateClass_oTU1,
                          &CreateClass_xGRN})
    f(kernel);
}

std::vector<RenderNote>& RenderLog() {
  // One log is shared by every RecordingNode in the process, across kernels, and only
  // ObjectKernel's constructor empties it.
  static std::vector<RenderNote> log;
  return log;
}

std::vector<std::string> RenderedNames() {
  std::vector<std::string> names;
  for (const RenderNote& n : RenderLog()) names.push_back(n.name);
  return names;
}

RecordingNode::RecordingNode(const char* name, const char* id, int kind)
    : BasePlugin(name), m_id(id), m_kind(kind) {}

ClassCode RecordingNode::ClassId() { return StringToId(m_id); }

// Create copies the prototype's id and kind, so every instance made from one registered prototype
// reports the same class and kind.
BasePlugin* RecordingNode::Create(const char* name) {
  return new RecordingNode(name, m_id, m_kind);
}

void RecordingNode::Render(const RenderContext* ctx) {
  // The note is taken before the children render, so it precedes any notes those children add.
  RenderLog().push_back({m_szName, ctx->m_fLocalTime, ctx->m_fParentTime, ctx->m_iPass,
                         ctx->m_iSubPass});
  RenderChildren(ctx);
}

ObjectKernel::ObjectKernel() : kernel(NewTestKernel()) {
  // The log is cleared first, so notes left by an earlier kernel in the same process do not reach
  // this test.
  RenderLog().clear();
  RegisterObjectClasses(kernel);
  // These prototypes have empty names. m_id keeps the pointer to the literal rather than a copy.
  kernel->RegisterPluginClass(new RecordingNode("", "oREC", KindObject));
  kernel->RegisterPluginClass(new RecordingNode("", "cREC", KindCamera));
  kernel->RegisterPluginClass(new RecordingNode("", "oLIT", KindObject));
  kernel->RegisterPluginClass(new FakeTexture("tJPG"));
  kernel->RegisterPluginClass(new FakeTexture("tGIF"));
  kernel->RegisterPluginClass(new FakeTexture("tSWF"));
  kernel->RegisterPluginClass(new FakeMusic("mMP3"));
}

ObjectKernel::~ObjectKernel() { DiscardKernel(kernel); }

BasePlugin* ObjectKernel::Add(const char* classId, const char* name, BasePlugin* parent,
                              float from, float to) {
  BasePlugin* object = kernel->CreateObject(classId, name);
  // When CreateObject yields null, nothing is attached and the caller gets null.
  if (!object) return nullptr;
  object->m_fFrom = from;
  object->m_fTo = to;
  (parent ? parent : kernel->m_pRootNode)->m_pChildren->AddUnnamed(object);
  return object;
}

void ObjectKernel::AddResource(const char* name, const char* bytes) {
  ::AddResource(kernel, name, bytes, static_cast<int>(std::strlen(bytes)));
}

void SetKeys(BasePlugin* object, int slot, std::initializer_list<Key> keys) {
  // The slot must index an existing channel. Each keyframe is deleted before its list, then a
  // fresh list receives the new keys in the given order. An empty list leaves the channel with no
  // keys.
  Channel* c = object->m_pChannels[slot];
  for (int i = 0; i < c->m_pKeys->Count(); ++i) delete c->m_pKeys->Nth<Keyframe>(i);
  delete c->m_pKeys;
  c->m_pKeys = new NamedList("keys");
  for (const Key& k : keys) {
    Keyframe* f = new Keyframe(k.time, k.value, k.tension, k.continuity, k.bias);
    // Flags are set after construction because the Keyframe constructor takes none. Key's default
    // of 1 applies unless another value is given.
    f->m_iFlags = k.flags;
    c->m_pKeys->AddUnnamed(f);
  }
}

void SetConstant(BasePlugin* object, int slot, float value) {
  // This adds a single key at time 0 with the default flags.
  SetKeys(object, slot, {Key{0.0f, value}});
}

void MakeKeyless(BasePlugin* object, int slot) { SetKeys(object, slot, {}); }

void SetText(BasePlugin* object, int slot, const char* text) {
  BaseParameter* p = object->m_pParameters[slot];
  // The old text is released before a copy of strlen + 1 bytes is made, which includes the
  // terminator.
  delete[] p->m_pData;
  p->m_pData = new char[std::strlen(text) + 1];
  std::strcpy(p->m_pData, text);
}

int IndexOf(const std::vector<std::string>& calls, const std::string& text, int from) {
  // A negative from starts the search at 0. For calls {"a", "b", "a"}, IndexOf(calls, "a", 1)
  // returns 2.
  for (size_t i = from < 0 ? 0 : static_cast<size_t>(from); i < calls.size(); ++i)
    if (calls[i] == text) return static_cast<int>(i);
  return -1;
}

int CountOf(const std::vector<std::string>& calls, const std::string& text) {
  int n = 0;
  // Each match adds the bool, which is 1, to the count.
  for (const std::string& c : calls) n += c == text;
  return n;
}

RenderContext Context(BaseRenderer* r, int pass, int subpass, float local, float parent,
                      int flags) {
  // The context is zero-initialised, so fields not set below read 0 or null. m_fTime follows the
  // local time.
  RenderContext ctx = {};
  ctx.m_fTime = local;
  ctx.m_fLocalTime = local;
  // Any parent below -1e29, such as the -1e30 default, counts as not given and takes the local
  // time. For example, Context(r, 0, 0, 2.0f) yields a parent time of 2.0.
  ctx.m_fParentTime = parent < -1e29f ? local : parent;
  ctx.m_pRenderer = r;
  ctx.m_iRenderFlags = flags;
  ctx.m_iPass = pass;
  ctx.m_iSubPass = subpass;
  return ctx;
}

}  // namespace objtest
