// Document load and save speed, as bytes of document text per second, on
// two documents written by our own writer:
// - resource-heavy: about 20 MB of text, mostly the escaped bytes of one
//   resource under a tiny tree;
// - structure-heavy: several hundred nodes, every standard channel keyed
//   several times, parameters, no resources.
// pugixml parses the same bytes in place in the same run, as a reference.
// Both sides run warm and under the same conditions: the player's heap
// settings (KeepFreedMemory), and every timed load or parse follows one
// untimed run of the other and the release of both trees, on a fresh copy
// of the text (see Contest). The load is the
// player's: a memory file opened over the text, then the whole tree built.
// Compare medians, e.g. with --benchmark_repetitions=9
// --benchmark_enable_random_interleaving=true.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fileio/FXML_FileIO.h"
#include "fileio/MemoryFile.h"
#include "fileio/MemoryFileSystem.h"
#include "kernel/BaseParameter.h"
#include "kernel/BasePlugin.h"
#include "kernel/Channel.h"
#include "kernel/DemoSettings.h"
#include "kernel/Kernel.h"
#include "kernel/Keyframe.h"
#include "kernel/NamedList.h"
#include "kernel/Text.h"
#include "platform/posix/PosixHeap.h"
#include "tests/fileio/DocumentKit.h"

namespace {

constexpr int kDocumentBytes = 20 * 1000 * 1000;

// Tree of the structure-heavy document: 8 groups of 7 of 6 nodes.
constexpr int kFanOut[] = {8, 7, 6};
constexpr int kKeysPerChannel = 4;

struct Noise {
  uint32_t x = 2463534242u;
  float Next(float lo, float hi) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return lo + (hi - lo) * static_cast<float>(x >> 8) / 16777216.0f;
  }
};

// Replaces the keys of every channel of the node with kKeysPerChannel keys
// of varied values, flags and curve settings.
void KeyEveryChannel(BasePlugin* node, Noise& noise) {
  static const int kFlags[] = {1, 2, 33, 34};
  for (int slot = 0; slot < kChannelSlots; ++slot) {
    Channel* ch = node->m_pChannels[slot];
    if (!ch) continue;
    for (int i = 0; i < ch->m_pKeys->Count(); ++i) delete ch->m_pKeys->Nth<Keyframe>(i);
    delete ch->m_pKeys;
    ch->m_pKeys = new NamedList("keyframes");
    float t = 0.0f;
    for (int k = 0; k < kKeysPerChannel; ++k) {
      AddKey(node, slot, t, noise.Next(ch->m_fMin > -1.0f ? 0.0f : -500.0f, 400.0f),
             kFlags[k % 4], noise.Next(-1.0f, 1.0f), noise.Next(-1.0f, 1.0f),
             noise.Next(-1.0f, 1.0f));
      t += noise.Next(0.05f, 3.0f);
    }
  }
}

void AddStructure(Kernel* kernel, BasePlugin* parent, int level, Noise& noise, int& serial) {
  if (level >= static_cast<int>(sizeof kFanOut / sizeof kFanOut[0])) return;
  for (int i = 0; i < kFanOut[level]; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Node %d_%d", level, serial++);
    BasePlugin* node = kernel->CreateObject("oTST", name);
    node->m_fFrom = noise.Next(0.0f, 10.0f);
    node->m_fTo = node->m_fFrom + noise.Next(1.0f, 20.0f);
    parent->m_pChildren->AddUnnamed(node);
    KeyEveryChannel(node, noise);
    BaseParameter* texture = node->m_pParameters[0];
    delete[] texture->m_pData;
    texture->m_pData = DuplicateText(serial % 3 ? "logo_a.gif" : "scene/back_plate.jpg");
    node->m_pParameters[5]->m_iValue = 64 << (serial % 4);
    AddStructure(kernel, node, level + 1, noise, serial);
  }
}

void BuildStructureDocument(Kernel* kernel) {
  kernel->m_pSettings->m_fLength = 240.0f;
  Noise noise;
  int serial = 0;
  KeyEveryChannel(kernel->m_pRootNode, noise);
  AddStructure(kernel, kernel->m_pRootNode, 0, noise, serial);
}

int CountNodes(BasePlugin* node) {
  int n = 1;
  for (int i = 0; node->m_pChildren && i < node->m_pChildren->Count(); ++i)
    n += CountNodes(node->m_pChildren->Nth<BasePlugin>(i));
  return n;
}

const std::string& LargeText() {
  static const std::string text = [] {
    Kernel* k = NewTestKernel();
    BuildLargeDocument(k, kDocumentBytes);
    std::string t = SaveDocument(k);
    DiscardKernel(k);
    return t;
  }();
  return text;
}

const std::string& StructureText() {
  static const std::string text = [] {
    Kernel* k = NewTestKernel();
    RegisterTestClasses(k);
    BuildStructureDocument(k);
    std::string t = SaveDocument(k);
    DiscardKernel(k);
    return t;
  }();
  return text;
}

Kernel* LoadingKernel(bool testClasses) {
  Kernel* k = NewTestKernel();
  if (testClasses) RegisterTestClasses(k);
  return k;
}

// Our load and pugixml's parse of one text, side by side. Each timed load
// or parse follows one untimed run of the other and its release, so both
// start on the same heap history, and each reads a copy of the text made
// just before, so both start with the text in the same caches.
class Contest {
 public:
  Contest(const std::string& text, bool testClasses)
      : m_text(text), m_kernel(LoadingKernel(testClasses)), m_block(text.size() + 1),
        m_buffer(text.size()) {}
  ~Contest() { DiscardKernel(m_kernel); }

  // The player's path: a memory file over the zero-terminated text, whose
  // length is known, as the embedded document's is.
  void PrepareLoad() { std::memcpy(m_block.data(), m_text.c_str(), m_block.size()); }
  bool Load() {
    BaseFile* file = m_fs.OpenText(m_block.data(), static_cast<int>(m_text.size()));
    FXML_FileIO io;
    io.SetStream(file);
    const bool ok = io.Load(m_kernel, nullptr);
    delete file;
    return ok;
  }
  void ReleaseLoad() { ResetKernel(m_kernel); }

  // pugixml's own tree from the same bytes, parsed in place with its
  // default flags (character references decoded), from a fresh copy.
  void PrepareParse() { std::memcpy(m_buffer.data(), m_text.data(), m_text.size()); }
  bool Parse() {
    return m_doc.load_buffer_inplace(m_buffer.data(), m_buffer.size(), pugi::parse_default,
                                     pugi::encoding_utf8);
  }
  void ReleaseParse() { m_doc.reset(); }

  bool RunLoad() {
    PrepareLoad();
    const bool ok = Load();
    ReleaseLoad();
    return ok;
  }
  bool RunParse() {
    PrepareParse();
    const bool ok = Parse();
    ReleaseParse();
    return ok;
  }

  BasePlugin* Root() { return m_kernel->m_pRootNode; }

 private:
  const std::string& m_text;
  Kernel* m_kernel;
  MemoryFileSystem m_fs;
  std::vector<char> m_block;   // what we load: the text and its zero byte
  std::vector<char> m_buffer;  // what pugixml parses
  pugi::xml_document m_doc;
};

void Report(benchmark::State& state, const std::string& text) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
  state.counters["document_MB"] = static_cast<double>(text.size()) / 1e6;
}

void OurLoad(benchmark::State& state, const std::string& text, bool testClasses) {
  Contest c(text, testClasses);
  if (!c.RunParse() || !c.RunLoad()) state.SkipWithError("document did not load");
  for (auto _ : state) {
    state.PauseTiming();
    c.RunParse();
    c.PrepareLoad();
    state.ResumeTiming();
    if (!c.Load()) state.SkipWithError("document did not load");
    state.PauseTiming();
    c.ReleaseLoad();
    state.ResumeTiming();
  }
  Report(state, text);
}

void PugixmlParse(benchmark::State& state, const std::string& text, bool testClasses) {
  Contest c(text, testClasses);
  if (!c.RunLoad() || !c.RunParse()) state.SkipWithError("pugixml did not parse");
  for (auto _ : state) {
    state.PauseTiming();
    c.RunLoad();
    c.PrepareParse();
    state.ResumeTiming();
    if (!c.Parse()) state.SkipWithError("pugixml did not parse");
    state.PauseTiming();
    c.ReleaseParse();
    state.ResumeTiming();
  }
  Report(state, text);
}

// A file class the scanner does not know, so every byte goes through ReadByte.
class CallPerByteFile : public MemoryFile {
 public:
  using MemoryFile::MemoryFile;
};

void LoadByCalls(benchmark::State& state, const std::string& text, bool testClasses) {
  Kernel* kernel = LoadingKernel(testClasses);
  for (auto _ : state) {
    CallPerByteFile file(nullptr, text.c_str());
    FXML_FileIO io;
    io.SetStream(&file);
    if (!io.Load(kernel, nullptr)) state.SkipWithError("document did not load");
    state.PauseTiming();
    ResetKernel(kernel);
    state.ResumeTiming();
  }
  Report(state, text);
  DiscardKernel(kernel);
}

void SaveFrom(benchmark::State& state, Kernel* kernel) {
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = SaveDocument(kernel);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
  DiscardKernel(kernel);
}

void BM_StructureLoad(benchmark::State& state) {
  OurLoad(state, StructureText(), true);
  Kernel* k = LoadingKernel(true);
  LoadDocument(k, StructureText());
  state.counters["nodes"] = CountNodes(k->m_pRootNode);
  DiscardKernel(k);
}
void BM_StructurePugixmlParse(benchmark::State& state) {
  PugixmlParse(state, StructureText(), true);
}
void BM_StructureLoadByteCalls(benchmark::State& state) {
  LoadByCalls(state, StructureText(), true);
}
void BM_StructureSave(benchmark::State& state) {
  Kernel* k = LoadingKernel(true);
  BuildStructureDocument(k);
  SaveFrom(state, k);
}

void BM_ResourceLoad(benchmark::State& state) { OurLoad(state, LargeText(), false); }
void BM_ResourcePugixmlParse(benchmark::State& state) { PugixmlParse(state, LargeText(), false); }
void BM_ResourceLoadByteCalls(benchmark::State& state) { LoadByCalls(state, LargeText(), false); }
void BM_ResourceSave(benchmark::State& state) {
  Kernel* k = NewTestKernel();
  BuildLargeDocument(k, kDocumentBytes);
  SaveFrom(state, k);
}

BENCHMARK(BM_StructureLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StructurePugixmlParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StructureLoadByteCalls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StructureSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResourceLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResourcePugixmlParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResourceLoadByteCalls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResourceSave)->Unit(benchmark::kMillisecond);

}  // namespace

// Both sides under the player's heap settings, which it makes first thing.
int main(int argc, char** argv) {
  KeepFreedMemory();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
