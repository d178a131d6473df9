// document_seeds <dir>: writes the fuzz target's seed documents.
#include <cstdio>
#include <string>

#include "fuzz/SeedFile.h"
#include "tests/fileio/DocumentKit.h"
#include "kernel/Kernel.h"

namespace {

std::string Saved(void (*build)(Kernel*)) {
  Kernel* k = NewTestKernel();
  RegisterTestClasses(k);
  if (build) build(k);
  std::string text = SaveDocument(k);
  DiscardKernel(k);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <dir>\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  // Small documents for the lean test classes: nodes with the full channel
  // set make every load much slower and larger.
  const std::string small = Saved([](Kernel* k) { BuildSmallDocument(k); });
  bool ok = WriteSeed(dir, "small.fxml", small);
  ok = WriteSeed(dir, "small-cut.fxml", small.substr(0, small.size() / 2)) && ok;
  ok = WriteSeed(dir, "empty-tree.fxml", Saved([](Kernel* k) {
         const int none[] = {-1};
         KeepChannels(k->m_pRootNode, none);
       })) && ok;
  return ok ? 0 : 1;
}
