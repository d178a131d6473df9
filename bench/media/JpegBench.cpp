// JPEG texture load (file bytes to RGBA words) against a bare libjpeg-turbo
// decode of the same file into a fresh RGB buffer.
#include <benchmark/benchmark.h>

#include <jpeglib.h>

#include <malloc.h>

#include <cstdio>
#include <vector>

#include "kernel/BaseResource.h"
#include "media/tJPG/tJPG.h"
#include "tests/support/jpeg/JpegWriter.h"

namespace {

// Every benchmark here allocates its output afresh each time. Left to
// itself, the allocator serves some sizes from new pages (a page fault per
// 4 KB) and others from reused memory, depending on what ran before; fixed
// like this, every buffer comes from reused memory and the figures compare
// the decoding itself.
const bool g_allocatorFixed = [] {
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  return true;
}();

const std::vector<uint8_t>& File(int w, int h) {
  static std::vector<std::vector<uint8_t>> files(2);
  std::vector<uint8_t>& f = files[w > 1000 ? 1 : 0];
  if (f.empty()) {
    const std::vector<uint8_t> picture = jpegw::TestPicture(w, h);
    jpegw::Options o;
    o.quality = 90;
    o.subsample = true;  // 4:2:0, as cameras and editors write
    f = jpegw::WriteJpeg(picture.data(), w, h, jpegw::Kind::Rgb, o);
  }
  return f;
}

void BM_JpegTexture(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const std::vector<uint8_t>& file = File(w, h);
  BaseResource resource("bench.jpg");
  resource.SetData(file.data(), static_cast<int>(file.size()));
  plug_TJPG texture;
  for (auto _ : state) {
    if (!texture.LoadTexture(&resource)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(texture.m_pPixels);
  }
  state.counters["Mpix/s"] =
      benchmark::Counter(double(w) * h / 1e6, benchmark::Counter::kIsIterationInvariantRate);
  resource.Deinit();
}

// The bare decode: libjpeg-turbo into a new buffer of the given colour
// space (RGB, three bytes a pixel, or RGBA, the texture's four).
void BareDecode(benchmark::State& state, J_COLOR_SPACE space, int bytes) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const std::vector<uint8_t>& file = File(w, h);
  for (auto _ : state) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), file.size());
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = space;
    jpeg_start_decompress(&cinfo);
    uint8_t* rgb = new uint8_t[size_t(cinfo.output_width) * cinfo.output_height * bytes];
    const size_t stride = size_t(cinfo.output_width) * bytes;
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = rgb + cinfo.output_scanline * stride;
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(rgb);
    delete[] rgb;
  }
  state.counters["Mpix/s"] =
      benchmark::Counter(double(w) * h / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_JpegBareLibjpeg(benchmark::State& state) { BareDecode(state, JCS_RGB, 3); }
void BM_JpegBareLibjpegRgba(benchmark::State& state) { BareDecode(state, JCS_EXT_RGBA, 4); }

BENCHMARK(BM_JpegTexture)->Args({640, 480})->Args({2048, 2048})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegBareLibjpeg)->Args({640, 480})->Args({2048, 2048})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegBareLibjpegRgba)->Args({640, 480})->Args({2048, 2048})->Unit(benchmark::kMillisecond);

}  // namespace
