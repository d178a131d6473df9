// Writes the GIF seed corpus into the directory given: the structures the
// decoder's tests cover, small enough to mutate quickly.
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/SeedFile.h"
#include "tests/support/gif/GifWriter.h"

namespace {

std::vector<gif::Rgb> Palette(int n) {
  std::vector<gif::Rgb> p(n);
  // The channels wrap in uint8_t, so i = 3 gives {111, 17, 252}, because 3 * 91 = 273 wraps to 17.
  for (int i = 0; i < n; ++i) p[i] = {uint8_t(i * 37), uint8_t(i * 91), uint8_t(255 - i)};
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string dir = argv[1];
  gif::Image noise{40, 30, std::vector<uint8_t>(1200)};
  uint32_t s = 1;
  // A linear congruential step from a fixed start keeps only the top byte, so the noise, and with
  // it the corpus, is the same on every run.
  for (uint8_t& v : noise.indices) v = static_cast<uint8_t>((s = s * 1103515245u + 12345u) >> 24);
  gif::Image bits{24, 8, std::vector<uint8_t>(192)};
  // Runs of five: indices 0 to 4 are 0, 5 to 9 are 1, and so on.
  for (size_t i = 0; i < bits.indices.size(); ++i) bits.indices[i] = (i / 5) & 1;
  bool ok = WriteSeed(dir, "noise8.gif", gif::WriteGif(noise, Palette(256)));
  // &= lets the later seeds still be written after a failure while keeping the failure for the
  // exit code.
  ok &= WriteSeed(dir, "bits1.gif", gif::WriteGif(bits, Palette(2)));

  gif::GifBuilder b;
  gif::LzwOptions o;
  o.minCodeSize = 2;
  o.leadingClear = false;
  o.subBlockSize = 7;
  gif::Image small{8, 4, std::vector<uint8_t>(32)};
  // The indices cycle from 0 to 3, all inside the four-colour palette this image is given.
  for (size_t i = 0; i < 32; ++i) small.indices[i] = i % 4;
  b.Header(8, 4, Palette(4)).GraphicControl(44, 2).Extension(0xFE, {0x21, 0x2C, 0x3B, 0x00});
  b.ImageBlock(small, Palette(4), o).Trailer();
  ok &= WriteSeed(dir, "extensions.gif", b.Bytes());

  gif::LzwOptions deferred;
  deferred.clearWhenFull = false;
  gif::Image big{64, 64, std::vector<uint8_t>(4096)};
  for (size_t i = 0; i < big.indices.size(); ++i) big.indices[i] = static_cast<uint8_t>((i * i) >> 5);
  gif::GifBuilder d;
  d.Header(64, 64, Palette(256)).ImageBlock(big, {}, deferred).Trailer();
  ok &= WriteSeed(dir, "deferred_clear.gif", d.Bytes());
  return ok ? 0 : 1;
}
