// production_document <soundtrack.mp3> <document.fxml>: writes the
// production's project document, the one the player embeds
// (fileio/document.fxml); make-document.sh runs it.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/production/Production.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <soundtrack.mp3> <document.fxml>\n", argv[0]);
    return 2;
  }
  std::vector<uint8_t> soundtrack;
  // Reads the whole file in 64 KiB chunks; a missing or empty file both end at the check below.
  if (std::FILE* in = std::fopen(argv[1], "rb")) {
    unsigned char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) soundtrack.insert(soundtrack.end(), buffer, buffer + n);
    std::fclose(in);
  }
  if (soundtrack.empty()) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string text = production::ProductionDocument(soundtrack);
  std::FILE* out = std::fopen(argv[2], "wb");
  // A failed open, a short write or a failed close all report the same error and exit 1.
  if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out)) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  // Prints the written size, the document's length in bytes.
  std::printf("%s: %zu bytes\n", argv[2], text.size());
  return 0;
}
