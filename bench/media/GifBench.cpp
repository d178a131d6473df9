// GIF texture load (file bytes to RGBA words) in megapixels per second,
// ours against giflib decoding the same file into the same words. Images:
// small and large, 1 to 8 bits a pixel, noisy and flat.
#include <benchmark/benchmark.h>

#include <gif_lib.h>

#include <cstring>
#include <string>
#include <vector>

#include "kernel/BaseResource.h"
#include "media/tGIF/tGIF.h"
#include "tests/support/gif/GifWriter.h"

namespace {

// The width and height are equal in every file made here.
struct GifFile {
  int width, height;
  std::vector<uint8_t> bytes;
};

// Noisy: every pixel drawn at random. Flat: areas of one colour, as in
// drawn artwork: bands, boxes and a few edges.
GifFile Make(int size, int bits, bool noisy) {
  gif::Image image{size, size, std::vector<uint8_t>(size_t(size) * size)};
  const int colours = 1 << bits;
  // A fixed seed makes each image the same on every run. next is a linear congruential step that
  // returns the top 16 bits.
  uint32_t s = 12345;
  auto next = [&s] { return (s = s * 1103515245u + 12345u) >> 16; };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int v;
      if (noisy) v = static_cast<int>(next() % colours);
      else v = ((y / 24) + (x / 40 == (y / 32) % 5 ? 1 : 0) + ((x - y) / 64 == 0 ? 2 : 0)) % colours;
      image.indices[size_t(y) * size + x] = static_cast<uint8_t>(v);
    }
  std::vector<gif::Rgb> palette(colours);
  // The products wrap through uint8_t, so large indices give scattered colours.
  for (int i = 0; i < colours; ++i) palette[i] = {uint8_t(i * 53), uint8_t(i * 97), uint8_t(i * 11)};
  return {size, size, gif::WriteGif(image, palette)};
}

const GifFile& File(int size, int bits, bool noisy) {
  static std::vector<std::pair<std::string, GifFile>> cache;
  // The key is size, bits and n or f, for example "1024/8n". Each combination is generated once
  // and found by linear search.
  const std::string key = std::to_string(size) + "/" + std::to_string(bits) + (noisy ? "n" : "f");
  for (auto& [k, f] : cache)
    if (k == key) return f;
  cache.emplace_back(key, Make(size, bits, noisy));
  return cache.back().second;
}

struct Reader {
  const uint8_t* data;
  size_t size, at;
};

int ReadGif(GifFileType* gif, GifByteType* out, int n) {
  Reader* r = static_cast<Reader*>(gif->UserData);
  // The copy is cut at the end of the data, so a read past the end returns fewer bytes, or 0 once
  // the data is exhausted.
  const size_t take = std::min(static_cast<size_t>(n), r->size - r->at);
  std::memcpy(out, r->data + r->at, take);
  r->at += take;
  return static_cast<int>(take);
}

// giflib's lean path: records up to the first image, the whole image in
// one DGifGetLine, then the palette lookup to RGBA words.
uint32_t* GiflibLoad(const std::vector<uint8_t>& bytes, int* w, int* h) {
  Reader reader{bytes.data(), bytes.size(), 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, &ReadGif, &error);
  if (!gif) return nullptr;
  uint32_t* pixels = nullptr;
  GifRecordType type;
  while (DGifGetRecordType(gif, &type) == GIF_OK && type != TERMINATE_RECORD_TYPE) {
    if (type == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif) != GIF_OK) break;
      const int width = gif->Image.Width, height = gif->Image.Height;
      const size_t n = size_t(width) * height;
      std::vector<GifPixelType> index(n);
      if (DGifGetLine(gif, index.data(), static_cast<int>(n)) != GIF_OK) break;
      // The image's local colour map is used when present, otherwise the global one.
      const ColorMapObject* map = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
      uint32_t words[256] = {};
      for (int i = 0; map && i < map->ColorCount && i < 256; ++i) {
        const GifColorType c = map->Colors[i];
        // Red goes in the low byte and alpha in the top byte. Indices beyond ColorCount map to 0.
        words[i] = c.Red | (c.Green << 8) | (c.Blue << 16) | 0xFF000000u;
      }
      pixels = new uint32_t[n];
      for (size_t p = 0; p < n; ++p) pixels[p] = words[index[p]];
      *w = width;
      *h = height;
      // Only the first image is decoded. Later records are never read.
      break;
    }
    if (type == EXTENSION_RECORD_TYPE) {
      int code;
      GifByteType* ext;
      if (DGifGetExtension(gif, &code, &ext) != GIF_OK) break;
      // All of an extension's sub-blocks are consumed until giflib returns a null block, so the
      // next record type lines up.
      while (ext && DGifGetExtensionNext(gif, &ext) == GIF_OK) {}
    }
  }
  DGifCloseFile(gif, &error);
  return pixels;
}

void Report(benchmark::State& state, const GifFile& f) {
  // An iteration-invariant rate is multiplied by the iteration count and divided by the time,
  // giving megapixels per second.
  state.counters["Mpix/s"] = benchmark::Counter(double(f.width) * f.height / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

void BM_GifOurs(benchmark::State& state) {
  const GifFile& f = File(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2));
  BaseResource resource("bench.gif");
  resource.SetData(f.bytes.data(), static_cast<int>(f.bytes.size()));
  tGIF texture;
  // Same words as giflib's, checked once.
  int w = 0, h = 0;
  // Both decoders run once, before timing. A mismatch in width or in any of the w * h * 4 bytes
  // marks the run as failed.
  uint32_t* reference = GiflibLoad(f.bytes, &w, &h);
  if (!texture.LoadTexture(&resource) || !reference || w != texture.m_iWidth ||
      std::memcmp(reference, texture.m_pPixels, size_t(w) * h * 4) != 0)
    state.SkipWithError("decoders disagree");
  delete[] reference;
  for (auto _ : state) {
    // Each iteration decodes again from the same resource bytes.
    texture.LoadTexture(&resource);
    benchmark::DoNotOptimize(texture.m_pPixels);
  }
  Report(state, f);
  resource.Deinit();
}

void BM_GifGiflib(benchmark::State& state) {
  const GifFile& f = File(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2));
  for (auto _ : state) {
    int w, h;
    uint32_t* pixels = GiflibLoad(f.bytes, &w, &h);
    benchmark::DoNotOptimize(pixels);
    // GiflibLoad allocates with new[], and it returns nullptr when it fails.
    delete[] pixels;
  }
  Report(state, f);
}

void Classes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"size", "bits", "noisy"});
  // This gives 2 sizes, 3 bit depths and noisy or flat images: 12 argument sets for each of the
  // two benchmarks.
  for (int size : {64, 1024})
    for (int bits : {1, 4, 8})
      for (int noisy : {1, 0}) b->Args({size, bits, noisy});
}

BENCHMARK(BM_GifOurs)->Apply(Classes);
BENCHMARK(BM_GifGiflib)->Apply(Classes);

}  // namespace
