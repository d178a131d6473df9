// Loads any bytes as a project document, twice: once through a plain file
// (every token read in place) and once through a file that serves every
// byte by call. Both must end, stay inside the data, and agree: the same
// result, the same final position and the same tree, compared as the text
// Save writes for it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fileio/DocumentKit.h"
#include "fileio/FXML_FileIO.h"
#include "kernel/Kernel.h"

namespace {

// One kernel for every input, with the core's classes and the lean test
// classes; each load's tree and resources are freed after it.
Kernel* FuzzKernel() {
  static Kernel* kernel = [] {
    Kernel* k = NewTestKernel();
    RegisterTestClasses(k, true);
    return k;
  }();
  return kernel;
}

struct Result {
  bool loaded;
  int position;
  std::string tree;
};

Result LoadFrom(BaseFile& file) {
  Kernel* k = FuzzKernel();
  FXML_FileIO io;
  io.SetStream(&file);
  Result r;
  r.loaded = io.Load(k, nullptr);
  r.position = file.Tell();
  r.tree = SaveDocument(k);
  ResetKernel(k);
  return r;
}

}  // namespace

// Memory freed by the loads is reused sooner: every input allocates and
// frees whole trees. (The environment's ASAN_OPTIONS still take precedence.)
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=64"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  BaseFile plain(data, static_cast<int>(size));
  GuardedFile guarded(data, static_cast<int>(size));
  const Result a = LoadFrom(plain);
  const Result b = LoadFrom(guarded);
  if (guarded.readsOutside != 0) __builtin_trap();
  if (a.loaded != b.loaded || a.position != b.position || a.tree != b.tree) __builtin_trap();
  if (a.position < 0 || a.position > static_cast<int>(size)) __builtin_trap();
  return 0;
}
