// One frame of 200 anti-aliased shapes (solid, linear and radial gradient,
// bitmap fills, thick lines) rasterised into a 640 x 480 target in each
// pixel format, and the same paths through cairo's image surface as the
// reference; then a frame of 200 bitmap-filled shapes only, and the
// background clear alone against cairo's paint. After the runs the ratios
// (ours / cairo) are printed.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/flash/raster/Scene.h"
#include "bench/support/TimesReporter.h"
#include "flash/raster/Bgr24Device.h"
#include "flash/raster/Rgb565Device.h"
#include "flash/raster/Xrgb32Device.h"
#include "tests/flash/raster/ReferenceDevice.h"

namespace {

// Built on first use and shared by every benchmark and by the pixel check.
const scene::Scene& TheScene() {
  static std::unique_ptr<scene::Scene> s = scene::Build(12345);
  return *s;
}

// Every one of its 200 paths is a bitmap fill, from another seed.
const scene::Scene& BitmapScene() {
  static std::unique_ptr<scene::Scene> s = scene::Build(54321, scene::kBitmap);
  return *s;
}

// It has no shapes or paths, so its frames time the clear alone.
const scene::Scene& NoScene() {
  static scene::Scene s;
  return s;
}

// The clear-only case paints a colour whose bytes differ in every format
// (a plain fill of one byte value would be a memset for both).
const swf::RgbaColor kClearColour = swf::MakeColor(40, 80, 120);

// Each iteration sets the clip to the whole movie, clears to the background and runs every shape
// under the identity matrix. DoNotOptimize and ClobberMemory keep the writes alive, and items
// count pixels per frame.
template <class Device>
void OurFrame(benchmark::State& state, int bpp, const scene::Scene& sc = TheScene(),
              swf::RgbaColor background = swf::MakeColor(255, 255, 255)) {
  // Sized for rows of exactly kWidth * bpp bytes.
  std::vector<uint8_t> pixels(static_cast<size_t>(scene::kWidth) * scene::kHeight * bpp);
  swf::RenderTarget t = swf::PackedTarget(pixels.data(), scene::kWidth, scene::kHeight, bpp);
  Device device(&t);
  device.setMovieDimensions(scene::kTwipsW, scene::kTwipsH);
  device.setBackgroundColor(background);
  const swf::AffineMatrix identity;
  for (auto _ : state) {
    device.setClipBox(swf::MakeBounds(0, scene::kTwipsW, 0, scene::kTwipsH));
    device.clearToBackground();
    for (const auto& shape : sc.shapes) shape->execute(&device, &identity, nullptr);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * scene::kWidth * scene::kHeight);
}

// bpp is each format's bytes per pixel: 2, 3 or 4.
void BM_Frame565(benchmark::State& s) { OurFrame<swf::Rgb565Device>(s, 2); }
void BM_Frame24(benchmark::State& s) { OurFrame<swf::Bgr24Device>(s, 3); }
void BM_Frame32(benchmark::State& s) { OurFrame<swf::Xrgb32Device>(s, 4); }
void BM_Bitmap565(benchmark::State& s) { OurFrame<swf::Rgb565Device>(s, 2, BitmapScene()); }
void BM_Bitmap24(benchmark::State& s) { OurFrame<swf::Bgr24Device>(s, 3, BitmapScene()); }
void BM_Bitmap32(benchmark::State& s) { OurFrame<swf::Xrgb32Device>(s, 4, BitmapScene()); }
// The clear cases use kClearColour on the empty scene.
void BM_Clear565(benchmark::State& s) { OurFrame<swf::Rgb565Device>(s, 2, NoScene(), kClearColour); }
void BM_Clear24(benchmark::State& s) { OurFrame<swf::Bgr24Device>(s, 3, NoScene(), kClearColour); }
void BM_Clear32(benchmark::State& s) { OurFrame<swf::Xrgb32Device>(s, 4, NoScene(), kClearColour); }

// Traces the same twip outline Encode wrote into the movie, left open: cairo_fill closes it, and
// strokes stay open polylines.
void CairoPath(cairo_t* cr, const scene::Path& p) {
  cairo_new_path(cr);
  cairo_move_to(cr, p.x0, p.y0);
  double x = p.x0, y = p.y0;
  for (const scene::Segment& s : p.segments) {
    // Cubic controls lie two thirds of the way from each end towards the quadratic control: (0, 0)
    // through (30, 0) to (30, 30) gives (20, 0) and (30, 10).
    if (s.curve) {  // the quadratic as its exact cubic
      cairo_curve_to(cr, x + 2.0 / 3 * (s.cx - x), y + 2.0 / 3 * (s.cy - y),
                     s.x + 2.0 / 3 * (s.cx - s.x), s.y + 2.0 / 3 * (s.cy - s.y), s.x, s.y);
    } else {
      cairo_line_to(cr, s.x, s.y);
    }
    x = s.x, y = s.y;
  }
}

void CairoFrame(benchmark::State& state, cairo_format_t format,
                const scene::Scene& sc = TheScene(),
                swf::RgbaColor background = swf::MakeColor(255, 255, 255)) {
  cairo_surface_t* surface = cairo_image_surface_create(format, scene::kWidth, scene::kHeight);
  cairo_t* cr = cairo_create(surface);
  // User space is in twips, at 20 twips to the pixel.
  cairo_scale(cr, 1.0 / 20, 1.0 / 20);  // paths in twips, as the movie holds them
  // Wraps the scene's opaque ARGB texture copy in place, at 4 bytes per texel, so the scene must
  // outlive the surface.
  cairo_surface_t* texture = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(sc.texture.data())), CAIRO_FORMAT_ARGB32,
      scene::kTextureSide, scene::kTextureSide, scene::kTextureSide * 4);
  cairo_pattern_t* bitmap = cairo_pattern_create_for_surface(texture);
  // Sampling takes the nearest texel, and points outside the texture get no colour.
  cairo_pattern_set_filter(bitmap, CAIRO_FILTER_NEAREST);
  cairo_pattern_set_extend(bitmap, CAIRO_EXTEND_NONE);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  for (auto _ : state) {
    // Each frame first paints the whole surface with the background, as the devices' clear does.
    cairo_set_source_rgb(cr, background.red / 255.0, background.green / 255.0,
                         background.blue / 255.0);
    cairo_paint(cr);
    for (const scene::Path& p : sc.paths) {
      CairoPath(cr, p);
      const double r = p.r / 255.0, g = p.g / 255.0, b = p.b / 255.0, a = p.a / 255.0;
      switch (p.kind) {
        case scene::kSolid:
          cairo_set_source_rgba(cr, r, g, b, a);
          cairo_fill(cr);
          break;
        case scene::kLinear:
        case scene::kRadial: {
          // The linear gradient runs along x from gx0 to gx1, and the radial one from the centre
          // out to gr. The stops match Encode's records: the colour at 0 and its inverse at 1,
          // with the path alpha only on the radial end. PAD keeps the end colours beyond that
          // extent.
          cairo_pattern_t* grad =
              p.kind == scene::kLinear
                  ? cairo_pattern_create_linear(p.gx0, 0, p.gx1, 0)
                  : cairo_pattern_create_radial(p.gcx, p.gcy, 0, p.gcx, p.gcy, p.gr);
          cairo_pattern_add_color_stop_rgba(grad, 0, r, g, b, 1);
          cairo_pattern_add_color_stop_rgba(grad, 1, 1 - r, 1 - g, 1 - b,
                                            p.kind == scene::kRadial ? a : 1);
          cairo_pattern_set_extend(grad, CAIRO_EXTEND_PAD);
          cairo_set_source(cr, grad);
          cairo_fill(cr);
          cairo_pattern_destroy(grad);
          break;
        }
        case scene::kBitmap: {
          cairo_matrix_t m;
          // cairo applies the translate first, so texel = (twips - b) / texel size: with texel 40
          // and bx = 1000, x = 1400 reads texel 10.
          cairo_matrix_init_scale(&m, 1.0 / p.texel, 1.0 / p.texel);
          cairo_matrix_translate(&m, -p.bx, -p.by);
          cairo_pattern_set_matrix(bitmap, &m);
          cairo_set_source(cr, bitmap);
          cairo_fill(cr);
          break;
        }
        case scene::kStroke:
          cairo_set_source_rgba(cr, r, g, b, a);
          cairo_set_line_width(cr, p.lineWidth < 30 ? 20 : p.lineWidth);
          cairo_stroke(cr);
          break;
      }
    }
    // Flushing completes the drawing into the image data before DoNotOptimize sees it.
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    benchmark::ClobberMemory();
  }
  // Same pixel count as OurFrame, so the two rates compare directly.
  state.SetItemsProcessed(state.iterations() * scene::kWidth * scene::kHeight);
  // Frees each pattern before the surface it wraps, and the context before its target.
  cairo_pattern_destroy(bitmap);
  cairo_surface_destroy(texture);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

void BM_CairoFrame565(benchmark::State& s) { CairoFrame(s, CAIRO_FORMAT_RGB16_565); }
void BM_CairoFrame32(benchmark::State& s) { CairoFrame(s, CAIRO_FORMAT_RGB24); }
void BM_CairoBitmap565(benchmark::State& s) { CairoFrame(s, CAIRO_FORMAT_RGB16_565, BitmapScene()); }
void BM_CairoBitmap32(benchmark::State& s) { CairoFrame(s, CAIRO_FORMAT_RGB24, BitmapScene()); }
void BM_CairoClear565(benchmark::State& s) {
  CairoFrame(s, CAIRO_FORMAT_RGB16_565, NoScene(), kClearColour);
}
void BM_CairoClear32(benchmark::State& s) { CairoFrame(s, CAIRO_FORMAT_RGB24, NoScene(), kClearColour); }

// Picks the fastest sample across repetitions, or 0 when there are no samples.
double Fastest(const std::vector<double>& v) {
  return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

// Each benchmark adds the "min" statistic, the name the reporter in main is built with.
BENCHMARK(BM_Frame565)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Frame24)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Frame32)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_CairoFrame565)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_CairoFrame32)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Bitmap565)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Bitmap24)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Bitmap32)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_CairoBitmap565)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_CairoBitmap32)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Clear565)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Clear24)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Clear32)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_CairoClear565)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_CairoClear32)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

// One frame of the scene into a fresh target, cleared to white first.
template <class Device>
std::vector<uint8_t> Draw(const scene::Scene& sc, int bpp) {
  // Both sides of a comparison start from identical bytes, so any difference comes from the
  // drawing.
  std::vector<uint8_t> pixels(static_cast<size_t>(scene::kWidth) * scene::kHeight * bpp, 0x5A);
  swf::RenderTarget t = swf::PackedTarget(pixels.data(), scene::kWidth, scene::kHeight, bpp);
  Device device(&t);
  device.setMovieDimensions(scene::kTwipsW, scene::kTwipsH);
  device.setBackgroundColor(swf::MakeColor(255, 255, 255));
  device.setClipBox(swf::MakeBounds(0, scene::kTwipsW, 0, scene::kTwipsH));
  device.clearToBackground();
  const swf::AffineMatrix identity;
  for (const auto& shape : sc.shapes) shape->execute(&device, &identity, nullptr);
  return pixels;
}

// The benchmark scenes drawn by the devices and by the plain per-pixel
// bitmap filler and clear: every byte must agree.
bool SamePixelsAsPlainFillers() {
  // Makes nine comparisons, three scenes in three formats; && skips the remaining draws after the
  // first mismatch.
  bool same = true;
  for (const scene::Scene* sc : {&TheScene(), &BitmapScene(), &NoScene()}) {
    same = same && Draw<swf::Rgb565Device>(*sc, 2) ==
                       Draw<flashtest::ReferenceDevice<swf::Rgb565Format>>(*sc, 2);
    same = same && Draw<swf::Bgr24Device>(*sc, 3) ==
                       Draw<flashtest::ReferenceDevice<swf::Bgr24Format>>(*sc, 3);
    same = same && Draw<swf::Xrgb32Device>(*sc, 4) ==
                       Draw<flashtest::ReferenceDevice<swf::Xrgb32Format>>(*sc, 4);
  }
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The check runs before timing, and its result sets the exit status after the ratios print.
  const bool same = SamePixelsAsPlainFillers();
  TimesReporter reporter("min");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Each pair divides our time by cairo's, so a ratio below 1 means ours is faster by the min
  // statistic.
  const std::pair<const char*, const char*> pairs[] = {
      {"BM_Frame565", "BM_CairoFrame565"},   {"BM_Frame24", "BM_CairoFrame32"},
      {"BM_Frame32", "BM_CairoFrame32"},     {"BM_Bitmap565", "BM_CairoBitmap565"},
      {"BM_Bitmap24", "BM_CairoBitmap32"},   {"BM_Bitmap32", "BM_CairoBitmap32"},
      {"BM_Clear565", "BM_CairoClear565"},   {"BM_Clear24", "BM_CairoClear32"},
      {"BM_Clear32", "BM_CairoClear32"}};
  // cairo has no packed 24-bit surface: the 24-bit frame is set against its
  // 32-bit one.
  for (const auto& p : pairs) {
    // Skips the pair when either name has no recorded time, e.g. when a filter left it out.
    auto ours = reporter.times.find(p.first), ref = reporter.times.find(p.second);
    if (ours == reporter.times.end() || ref == reporter.times.end()) continue;
    std::printf("%-12s %10.1f us   %-17s %10.1f us   ratio %.3f\n", p.first, ours->second,
                p.second, ref->second, ours->second / ref->second);
  }
  std::printf("pixels of the three scenes in all formats identical to the plain fillers: %s\n",
              same ? "yes" : "NO");
  benchmark::Shutdown();
  // Exits with 1 when any frame differed, whatever the timings.
  return same ? 0 : 1;
}
