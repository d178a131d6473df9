/*
 * Builds kernels for document tests: test plugin classes are registered, nodes, keys, parameters
 * and resources are added, and the result is saved to or loaded from text through FXML_FileIO in
 * memory. A typical round trip is NewTestKernel, RegisterTestClasses, a Build function,
 * SaveDocument, then LoadDocument into a second kernel and DiscardKernel on both. ResetKernel
 * empties a kernel's children and resources so it can be filled again. Every test class gets the
 * same extra slots, so documents can exercise channel 40 and parameters 0 and 5.
 */
#include "tests/fileio/DocumentKit.h"

#include <cstring>
#include <new>
#include <vector>

#include "kernel/BaseParameter.h"
#include "kernel/BasePlugin.h"
#include "kernel/BaseResource.h"
#include "kernel/Channel.h"
#include "kernel/DemoSettings.h"
#include "fileio/FXML_FileIO.h"
#include "kernel/Kernel.h"
#include "kernel/Keyframe.h"
#include "fileio/MemoryFile.h"
#include "fileio/MemoryFileSystem.h"
#include "kernel/NamedList.h"
#include "tests/support/KernelTeardown.h"

namespace {

// The slots every test node class adds: channel 40, parameters 0 and 5.
void AddTestSlots(BasePlugin* node) {
  node->m_pChannels[40] = new Channel("Extra", 0.0f, -10.0f, 10.0f);
  node->m_pParameters[0] = new BaseParameter("Texture", ParamResourceName, "");
  // Made as a text parameter and turned into an integer one: the integer
  // constructor builds a whole scene node's channels, which tests that
  // load thousands of documents cannot afford.
  BaseParameter* p = new BaseParameter("Resolution", ParamResourceName, "");
  // The text buffer is freed and nulled so the integer parameter owns no data; its value starts at
  // 256.
  delete[] p->m_pData;
  p->m_pData = nullptr;
  p->m_iType = ParamInteger;
  p->m_iValue = 256;
  node->m_pParameters[5] = p;
}

// Create copies the stored id and kind, so each registered prototype makes instances of its own
// class. The id pointer is kept, not copied, so it must outlive the node; only literals are passed
// here.
class TestNode : public BasePlugin {
 public:
  TestNode(const char* name, const char* id, int kind) : BasePlugin(name), m_id(id), m_kind(kind) {
    AddTestSlots(this);
  }
  ClassCode ClassId() override { return StringToId(m_id); }
  int Kind() override { return m_kind; }
  BasePlugin* Create(const char* name) override {
    return new (std::nothrow) TestNode(name, m_id, m_kind);
  }

 private:
  const char* m_id;
  int m_kind;
};

// The same slots without the standard channels.
class LeanTestNode : public BasePlugin {
 public:
  // The NoStandardChannels base leaves only the test slots, which keeps documents small.
  LeanTestNode(const char* name, const char* id, int kind)
      : BasePlugin(name, NoStandardChannels{}), m_id(id), m_kind(kind) {
    AddTestSlots(this);
  }
  ClassCode ClassId() override { return StringToId(m_id); }
  int Kind() override { return m_kind; }
  BasePlugin* Create(const char* name) override {
    return new (std::nothrow) LeanTestNode(name, m_id, m_kind);
  }

 private:
  const char* m_id;
  int m_kind;
};

// A light object of kind 4, as texture classes are: no channels, no children.
class TestTexture : public BasePlugin {
 public:
  ClassCode ClassId() override { return StringToId("tTST"); }
  int Kind() override { return KindTexture; }
  BasePlugin* Create(const char*) override { return new (std::nothrow) TestTexture(); }
};

// Children are appended after existing ones, so the call order is the order of nodes in the
// document.
BasePlugin* AddNode(Kernel* kernel, BasePlugin* parent, const char* id, const char* name,
                    float from, float to) {
  BasePlugin* node = kernel->CreateObject(id, name);
  node->m_fFrom = from;
  node->m_fTo = to;
  parent->m_pChildren->AddUnnamed(node);
  return node;
}

// The text is copied into a fresh buffer; the slot must already hold a parameter.
void SetText(BasePlugin* object, int slot, const char* text) {
  BaseParameter* p = object->m_pParameters[slot];
  delete[] p->m_pData;
  p->m_pData = new char[std::strlen(text) + 1];
  std::strcpy(p->m_pData, text);
}

}  // namespace

Kernel* NewTestKernel() { return new Kernel(); }

void DiscardKernel(Kernel* kernel) {
  if (kernel) DeleteKernel(kernel, {kernel->m_pRenderer});
}

// Each child of the root and each resource is freed, then the lists are replaced with new empty
// ones. The root itself and the settings remain.
void ResetKernel(Kernel* kernel) {
  BasePlugin* root = kernel->m_pRootNode;
  for (int i = 0; i < root->m_pChildren->Count(); ++i)
    FreeObject(root->m_pChildren->Nth<BasePlugin>(i));
  delete root->m_pChildren;
  root->m_pChildren = new NamedList("Children-list");
  for (int i = 0; i < kernel->m_pResources->Count(); ++i)
    FreeObject(kernel->m_pResources->Nth<BasePlugin>(i));
  delete kernel->m_pResources;
  kernel->m_pResources = new NamedList("Kernel-Resources");
}

void RegisterTestClasses(Kernel* kernel, bool lean) {
  if (lean) {
    kernel->RegisterPluginClass(new LeanTestNode("", "oTST", KindObject));
    kernel->RegisterPluginClass(new LeanTestNode("", "cTST", KindCamera));
  } else {
    kernel->RegisterPluginClass(new TestNode("", "oTST", KindObject));
    kernel->RegisterPluginClass(new TestNode("", "cTST", KindCamera));
  }
  kernel->RegisterPluginClass(new TestTexture());
}

// Keys are appended in call order, so each channel's keys are added in rising time, e.g. Intro's
// opacity keys at 9 then 10.
void AddKey(BasePlugin* object, int slot, float time, float value, int flags, float tension,
            float continuity, float bias) {
  Keyframe* k = new Keyframe(time, value, tension, continuity, bias);
  k->m_iFlags = flags;
  object->m_pChannels[slot]->m_pKeys->AddUnnamed(k);
}

// The slot list ends at its first negative entry: {-1} frees every channel, and {ChPositionX, -1}
// keeps only that one.
void KeepChannels(BasePlugin* object, const int* slots) {
  for (int i = 0; i < kChannelSlots; ++i) {
    bool keep = false;
    for (const int* s = slots; *s >= 0; ++s) keep = keep || *s == i;
    if (!keep && object->m_pChannels[i]) {
      FreeObject(object->m_pChannels[i]);
      object->m_pChannels[i] = nullptr;
    }
  }
}

// A null pointer with length 0 gives a resource with no data.
void AddResource(Kernel* kernel, const char* name, const void* data, int length) {
  BaseResource* r = new BaseResource(name);
  r->SetData(data, length);
  kernel->m_pResources->AddNamed(r, name);
}

std::string SaveDocument(Kernel* kernel) {
  CaptureFile file;
  FXML_FileIO io;
  io.SetStream(&file);
  io.Save(kernel, nullptr);
  return file.text;
}

// The stream is deleted whether or not the load succeeds.
bool LoadDocument(Kernel* kernel, const std::string& text) {
  MemoryFileSystem fs;
  BaseFile* file = fs.Open(text.c_str());
  FXML_FileIO io;
  io.SetStream(file);
  bool ok = io.Load(kernel, nullptr);
  delete file;
  return ok;
}

void BuildSampleProduction(Kernel* kernel) {
  DemoSettings& s = *kernel->m_pSettings;
  s.m_fLength = 20.0f;
  BasePlugin* root = kernel->m_pRootNode;  // a root keeps its own name and times

  BasePlugin* intro = AddNode(kernel, root, "base", "Intro", 0.0f, 10.0f);
  AddKey(intro, ChPositionZ, 10.0f, -50.0f);
  AddKey(intro, ChAngle, 10.0f, 360.0f, 3, 0.0f);
  AddKey(intro, ChOpacity, 9.0f, 100.0f);
  AddKey(intro, ChOpacity, 10.0f, 0.0f);
  BasePlugin* logo = AddNode(kernel, intro, "base", "Logo", 2.0f, 8.0f);
  AddKey(logo, ChScaleX, 4.0f, 150.0f, 1, 0.5f, 0.25f, -0.5f);
  AddKey(logo, ChScaleY, 4.0f, 150.0f, 1, 0.5f, 0.25f, -0.5f);
  BasePlugin* outro = AddNode(kernel, root, "base", "Outro", 10.0f, 20.0f);
  AddKey(outro, ChColorR, 15.0f, 200.0f, 5);
  AddKey(outro, ChBlendType, 12.5f, 1.0f, 4);

  const char credits[] = "Real-time demo player.\nCode, scene and sound: the team.\n";
  AddResource(kernel, "credits.txt", credits, static_cast<int>(sizeof credits - 1));
  unsigned char palette[64];
  // Each byte is i*4 plus the low two bits of i, e.g. i = 5 gives 21.
  for (int i = 0; i < 64; ++i) palette[i] = static_cast<unsigned char>(i * 4 + (i & 3));
  AddResource(kernel, "palette.bin", palette, 64);
}

void BuildSmallDocument(Kernel* kernel, bool fewChannels) {
  DemoSettings& s = *kernel->m_pSettings;
  s.m_fLength = 12.5f;
  std::strcpy(s.m_szMusic, "tune_1.mp3");
  const int none[] = {-1};
  const int rootKeeps[] = {ChPositionX, -1};
  const int extraOnly[] = {40, -1};
  BasePlugin* root = kernel->m_pRootNode;
  // With fewChannels, only the keyed channels remain, so the saved text holds just them. The
  // negative start and the -7 parameter test negative numbers.
  if (fewChannels) KeepChannels(root, rootKeeps);
  AddKey(root, ChPositionX, 2.25f, -3.0f, 2, 0.0f, 0.5f, -0.25f);

  BasePlugin* a = AddNode(kernel, root, "oTST", "Plane A", -1.5f, 6.0f);
  if (fewChannels) KeepChannels(a, extraOnly);
  AddKey(a, 40, 1.0f, 9.5f, 34, 0.5f);
  SetText(a, 0, "logo_a.gif");
  a->m_pParameters[5]->m_iValue = -7;
  BasePlugin* cam = AddNode(kernel, a, "cTST", "Cam", 0.0f, 3.0f);
  if (fewChannels) KeepChannels(cam, none);
  BasePlugin* b = AddNode(kernel, root, "oTST", "B", 0.5f, 1.0f);
  if (fewChannels) KeepChannels(b, none);

  // Plain bytes and bytes the writer must escape, ending in 0xFF.
  const unsigned char bytes[16] = {0x00, 0x01, '"', '&', '<', '>', '\n', 0x7F,
                                   0x80, 'a',  'Z', '9', ' ', '/', '_',  0xFF};
  AddResource(kernel, "logo_a.gif", bytes, 16);
  AddResource(kernel, "empty", nullptr, 0);
}

void BuildLargeDocument(Kernel* kernel, int bytes) {
  BuildSampleProduction(kernel);
  // Random bytes take about 4.7 bytes of text each when escaped.
  const int n = static_cast<int>(bytes / 4.7);
  std::vector<unsigned char> data(static_cast<size_t>(n));
  uint32_t x = 2463534242u;
  for (unsigned char& b : data) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<unsigned char>(x >> 24);
  }
  AddResource(kernel, "soundtrack.mp3", data.data(), n);
}

// A throwaway kernel is built, saved and freed, so each call returns the text of the same fixed
// document.
std::string SmallDocumentText() {
  Kernel* k = NewTestKernel();
  RegisterTestClasses(k);
  BuildSmallDocument(k);
  std::string text = SaveDocument(k);
  DiscardKernel(k);
  return text;
}
