// fxml_write_document <path>: writes the sample production, as Save writes
// it, to the path (the embedded document is fileio/document.fxml).
#include <cstdio>
#include <string>

#include "tests/fileio/DocumentKit.h"
#include "kernel/Kernel.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <document.fxml>\n", argv[0]);
    return 2;
  }
  Kernel* kernel = NewTestKernel();
  BuildSampleProduction(kernel);
  const std::string text = SaveDocument(kernel);
  DiscardKernel(kernel);
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out)) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
