// Loading a production-sized document (about 20 MB of text, mostly the
// escaped bytes of one resource), reported as bytes of document text per
// second.
#include <benchmark/benchmark.h>

#include <string>

#include "kernel/BaseResource.h"
#include "tests/fileio/DocumentKit.h"
#include "fileio/FXML_FileIO.h"
#include "kernel/Kernel.h"
#include "fileio/MemoryFile.h"
#include "fileio/MemoryFileSystem.h"

namespace {

constexpr int kDocumentBytes = 20 * 1000 * 1000;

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

// The player's path: a memory file over the zero-terminated text.
void BM_LoadDocument(benchmark::State& state) {
  const std::string& text = LargeText();
  Kernel* kernel = NewTestKernel();
  MemoryFileSystem fs;
  for (auto _ : state) {
    BaseFile* file = fs.Open(text.c_str());
    FXML_FileIO io;
    io.SetStream(file);
    if (!io.Load(kernel, nullptr)) state.SkipWithError("document did not load");
    state.PauseTiming();
    delete file;
    ResetKernel(kernel);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
  state.counters["document_MB"] = static_cast<double>(text.size()) / 1e6;
  DiscardKernel(kernel);
}
BENCHMARK(BM_LoadDocument)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A file class the scanner does not know, so every byte goes through ReadByte.
class CallPerByteFile : public MemoryFile {
 public:
  using MemoryFile::MemoryFile;
};

void BM_LoadDocumentByteCalls(benchmark::State& state) {
  const std::string& text = LargeText();
  Kernel* kernel = NewTestKernel();
  for (auto _ : state) {
    CallPerByteFile file(nullptr, text.c_str());
    FXML_FileIO io;
    io.SetStream(&file);
    if (!io.Load(kernel, nullptr)) state.SkipWithError("document did not load");
    state.PauseTiming();
    ResetKernel(kernel);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
  DiscardKernel(kernel);
}
BENCHMARK(BM_LoadDocumentByteCalls)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SaveDocument(benchmark::State& state) {
  Kernel* kernel = NewTestKernel();
  BuildLargeDocument(kernel, kDocumentBytes);
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = SaveDocument(kernel);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
  DiscardKernel(kernel);
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
