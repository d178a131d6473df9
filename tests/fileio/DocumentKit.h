#pragma once
// Test-side helpers for documents: files that keep what is written to them
// or watch what is read from them, and kernels with small trees we build
// ourselves. Shared by the tests, the fuzz target, the benchmark and the
// tool that writes the embedded document.
#include <string>

#include "kernel/BaseFile.h"

class BasePlugin;
class Kernel;

// Keeps every byte written through WriteByte and WriteString.
class CaptureFile : public BaseFile {
 public:
  CaptureFile() : BaseFile(nullptr, "capture") {}
  void WriteByte(uint32_t value) override { text.push_back(static_cast<char>(value)); }
  void WriteString(const char* s) override { text += s; }
  int Tell() override { return static_cast<int>(text.size()); }
  std::string text;
};

// A reader over bytes that need no zero terminator; counts every read that
// falls outside them.
class GuardedFile : public BaseFile {
 public:
  GuardedFile(const void* data, int size) : BaseFile(data, size) {}
  unsigned char ReadByte() override {
    if (m_iPosition < 0 || m_iPosition >= m_iSize) ++readsOutside;
    return BaseFile::ReadByte();
  }
  int readsOutside = 0;
};

// A kernel without plug-in libraries and with a clock that reads 0.
Kernel* NewTestKernel();
// Frees what the kernel reaches: tree, channels, keys, parameters, resources,
// prototypes, music. The renderer it holds stays the caller's. Objects the
// kernel does not reach are not found.
void DiscardKernel(Kernel* kernel);
// Frees the root's children and the resources and leaves both lists
// empty, so one kernel can load document after document.
void ResetKernel(Kernel* kernel);

// Test classes: "oTST" a scene node with the standard channels, an extra
// channel in slot 40 ("Extra"), a text parameter in slot 0 ("Texture") and
// an integer parameter in slot 5 ("Resolution", 256); "cTST" the same as a
// camera (kind 11); "tTST" a light object of kind 4, as textures are.
// Lean ones lack the standard channels: cheap for loading many documents
// written with fewChannels.
void RegisterTestClasses(Kernel* kernel, bool lean = false);

// Adds a key to a channel slot of an object.
void AddKey(BasePlugin* object, int slot, float time, float value, int flags = 1,
            float tension = 1.0f, float continuity = 0.0f, float bias = 0.0f);
// Empties every channel slot except the listed ones (-1 ends the list).
void KeepChannels(BasePlugin* object, const int* slots);
// Adds a resource holding a copy of the bytes.
void AddResource(Kernel* kernel, const char* name, const void* data, int length);

// The text Save writes for the kernel.
std::string SaveDocument(Kernel* kernel);
// Loads text (through a memory file) into the kernel; Load's result.
bool LoadDocument(Kernel* kernel, const std::string& text);

// A small production of base nodes and two resources.
void BuildSampleProduction(Kernel* kernel);
// A small tree (a few KB of text) using every kind of entry: channels with
// keys, text and integer parameters, nested nodes, a camera, a resource of
// escaped and plain bytes, an empty resource.
// Needs RegisterTestClasses. With fewChannels most channel slots are
// emptied first, which keeps the text small but means a kernel loading it
// saves the classes' full channel sets back.
void BuildSmallDocument(Kernel* kernel, bool fewChannels = true);
// The text of the small document, saved from a kernel of the test classes.
std::string SmallDocumentText();
// A production of about `bytes` bytes of text, mostly one resource of
// pseudo-random bytes written escaped.
void BuildLargeDocument(Kernel* kernel, int bytes);
