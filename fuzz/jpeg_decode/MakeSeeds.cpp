// Writes the JPEG seed corpus into the directory given.
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/SeedFile.h"
#include "tests/support/jpeg/JpegWriter.h"

namespace {
// An empty picture is the writer failing.
bool Save(const std::string& dir, const char* name, const std::vector<uint8_t>& bytes) {
  // An empty result is not written and counts as a failure, so main returns 1.
  return !bytes.empty() && WriteSeed(dir, name, bytes);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string dir = argv[1];
  const std::vector<uint8_t> picture = jpegw::TestPicture(32, 24);
  bool ok = Save(dir, "colour.jpg", jpegw::WriteJpeg(picture.data(), 32, 24, jpegw::Kind::Rgb));
  jpegw::Options o;
  o.progressive = true;
  o.subsample = true;
  o.quality = 75;
  ok &= Save(dir, "progressive.jpg", jpegw::WriteJpeg(picture.data(), 32, 24, jpegw::Kind::Rgb, o));
  // A 16 by 16 greyscale picture of a single value, 100.
  std::vector<uint8_t> grey(16 * 16, 100);
  ok &= Save(dir, "grey.jpg", jpegw::WriteJpeg(grey.data(), 16, 16, jpegw::Kind::Grey));
  std::vector<uint8_t> cut = jpegw::WriteJpeg(picture.data(), 32, 24, jpegw::Kind::Rgb);
  // Keeps the first two thirds of a full picture, so 900 bytes would become 600 and the reader
  // meets the end of the data early.
  cut.resize(cut.size() * 2 / 3);
  ok &= Save(dir, "truncated.jpg", cut);
  return ok ? 0 : 1;
}
