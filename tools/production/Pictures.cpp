// production_pictures <dir> <seconds>...: renders frames of the embedded
// production headless through the real renderer and writes each as
// <dir>/frame-<seconds>.png (make-pictures.sh makes the README's).
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/FakePlatform.h"
#include "tools/production/Stage.h"

namespace {

void Chunk(std::string& png, const char* type, const std::string& data) {
  auto u32 = [&](uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<char>((v >> s) & 0xFF));
  };
  u32(static_cast<uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  png += body;
  u32(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// An RGB PNG of the frame, top row first.
bool WritePng(const char* path, const std::vector<uint32_t>& frame, int w, int h) {
  std::string raw;
  for (int y = h - 1; y >= 0; --y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < w; ++x) {
      const uint32_t p = frame[static_cast<size_t>(y) * w + x];
      raw.push_back(static_cast<char>(p & 0xFF));
      raw.push_back(static_cast<char>((p >> 8) & 0xFF));
      raw.push_back(static_cast<char>((p >> 16) & 0xFF));
    }
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(&packed[0]), &size, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), 9) != Z_OK)
    return false;
  packed.resize(size);
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  for (uint32_t v : {static_cast<uint32_t>(w), static_cast<uint32_t>(h)})
    for (int s = 24; s >= 0; s -= 8) header.push_back(static_cast<char>((v >> s) & 0xFF));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", "");
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <dir> <seconds>...\n", argv[0]);
    return 2;
  }
  // A clock that stands still: the grain's noise is the same on every run.
  FakeClock clock(1000);
  if (!production::OpenStage(&clock)) {
    std::fprintf(stderr, "no window on this display\n");
    return 1;
  }
  int failures = 0;
  {
    production::Stage stage(production::EmbeddedProduction());
    for (int i = 2; i < argc; ++i) {
      const float t = std::strtof(argv[i], nullptr);
      // Half a second of frames before, for what the feedback carries over.
      for (int f = 30; f >= 0; --f) stage.Render(t - f / 60.0f);
      const std::string path = std::string(argv[1]) + "/frame-" + argv[i] + ".png";
      if (!WritePng(path.c_str(), stage.Read(), 640, 480)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        ++failures;
      }
    }
  }
  production::CloseStage();
  return failures ? 1 : 0;
}
