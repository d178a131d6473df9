// document_seeds <dir>: writes the fuzz target's seed documents.
#include <cstdio>
#include <string>

#include "tests/fileio/DocumentKit.h"
#include "kernel/Kernel.h"

namespace {

bool Write(const std::string& dir, const char* name, const std::string& text) {
  const std::string path = dir + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (f) ok = std::fclose(f) == 0 && ok;
  if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return ok;
}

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
  bool ok = Write(dir, "small.fxml", small);
  ok = Write(dir, "small-cut.fxml", small.substr(0, small.size() / 2)) && ok;
  ok = Write(dir, "empty-tree.fxml", Saved([](Kernel* k) {
         const int none[] = {-1};
         KeepChannels(k->m_pRootNode, none);
       })) && ok;
  return ok ? 0 : 1;
}
