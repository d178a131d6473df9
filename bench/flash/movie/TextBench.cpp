// A frame of 200 lines of text (about 5000 glyphs, 8 pixels high) in an
// embedded font drawn into a 640 x 480 target: the engine draws the parsed
// DefineText through its rasteriser in each pixel format; cairo fills the
// same glyph outlines as paths on its image surface, once per glyph (as
// the engine rasterises each glyph) and once per line. After the runs the
// ratios of the medians (engine / cairo) are printed; the goal is at most
// 1 against cairo.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/flash/movie/TextPage.h"
#include "bench/support/TimesReporter.h"
#include "flash/movie/TextCharacter.h"
#include "flash/raster/Bgr24Device.h"
#include "flash/raster/Rgb565Device.h"
#include "flash/raster/Xrgb32Device.h"
#include "flash/swf/SwfParser.h"

namespace {

const textpage::Page& ThePage() {
  static textpage::Page page = textpage::Build(2024);
  return page;
}

struct Parsed {
  std::vector<uint8_t> bytes;
  std::unique_ptr<swf::SwfParser> parser;
  swf::TextCharacter* text = nullptr;
};

const Parsed& TheMovie() {
  static Parsed* p = [] {
    auto* q = new Parsed;
    q->bytes = ThePage().movie;
    q->parser.reset(new swf::SwfParser(0));
    q->parser->parse(nullptr, q->bytes.data(), static_cast<uint32_t>(q->bytes.size()));
    q->text = static_cast<swf::TextCharacter*>(q->parser->findCharacter(textpage::kTextId));
    return q;
  }();
  return *p;
}

int GlyphCount() {
  int n = 0;
  for (const auto& line : ThePage().lines) n += static_cast<int>(line.size());
  return n;
}

template <class Device>
void OurFrame(benchmark::State& state, int bpp) {
  swf::TextCharacter* text = TheMovie().text;
  if (!text) {
    state.SkipWithError("the page did not parse");
    return;
  }
  std::vector<uint8_t> pixels(static_cast<size_t>(textpage::kWidth) * textpage::kHeight * bpp);
  swf::RenderTarget t = swf::PackedTarget(pixels.data(), textpage::kWidth, textpage::kHeight, bpp);
  Device device(&t);
  device.setMovieDimensions(textpage::kTwipsW, textpage::kTwipsH);
  device.setBackgroundColor(swf::MakeColor(255, 255, 255));
  const swf::AffineMatrix identity;
  for (auto _ : state) {
    device.setClipBox(swf::MakeBounds(0, textpage::kTwipsW, 0, textpage::kTwipsH));
    device.clearToBackground();
    text->execute(&device, &identity, nullptr);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  state.counters["glyphs"] = GlyphCount();
}

void BM_Text565(benchmark::State& s) { OurFrame<swf::Rgb565Device>(s, 2); }
void BM_Text24(benchmark::State& s) { OurFrame<swf::Bgr24Device>(s, 3); }
void BM_Text32(benchmark::State& s) { OurFrame<swf::Xrgb32Device>(s, 4); }

// The outline in font units as a cairo path (quadratics as their exact
// cubics), under the glyph's matrix.
void GlyphPath(cairo_t* cr, const textpage::Glyph& g) {
  for (const textpage::Contour& c : g.contours) {
    cairo_move_to(cr, c.x0, c.y0);
    double x = c.x0, y = c.y0;
    for (const textpage::Segment& s : c.segments) {
      if (s.curve)
        cairo_curve_to(cr, x + 2.0 / 3 * (s.cx - x), y + 2.0 / 3 * (s.cy - y),
                       s.x + 2.0 / 3 * (s.cx - s.x), s.y + 2.0 / 3 * (s.cy - s.y), s.x, s.y);
      else
        cairo_line_to(cr, s.x, s.y);
      x = s.x, y = s.y;
    }
    cairo_close_path(cr);
  }
}

void CairoFrame(benchmark::State& state, cairo_format_t format, bool perGlyph) {
  const textpage::Page& page = ThePage();
  cairo_surface_t* surface =
      cairo_image_surface_create(format, textpage::kWidth, textpage::kHeight);
  cairo_t* cr = cairo_create(surface);
  const double s = textpage::kHeightTwips / 1000.0;
  for (auto _ : state) {
    cairo_identity_matrix(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, page.r / 255.0, page.g / 255.0, page.b / 255.0);
    for (const auto& line : page.lines) {
      cairo_new_path(cr);
      for (const textpage::Placed& p : line) {
        // Twips to pixels, then the pen and the glyph scale.
        cairo_matrix_t m;
        cairo_matrix_init(&m, s / 20, 0, 0, s / 20, p.x / 20.0, p.y / 20.0);
        cairo_set_matrix(cr, &m);
        GlyphPath(cr, page.glyphs[static_cast<size_t>(p.glyph)]);
        if (perGlyph) cairo_fill(cr);
      }
      if (!perGlyph) cairo_fill(cr);
    }
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    benchmark::ClobberMemory();
  }
  state.counters["glyphs"] = GlyphCount();
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

void BM_CairoGlyphs565(benchmark::State& s) { CairoFrame(s, CAIRO_FORMAT_RGB16_565, true); }
void BM_CairoGlyphs32(benchmark::State& s) { CairoFrame(s, CAIRO_FORMAT_RGB24, true); }
void BM_CairoLines565(benchmark::State& s) { CairoFrame(s, CAIRO_FORMAT_RGB16_565, false); }
void BM_CairoLines32(benchmark::State& s) { CairoFrame(s, CAIRO_FORMAT_RGB24, false); }

BENCHMARK(BM_Text565)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_Text24)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_Text32)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_CairoGlyphs565)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_CairoGlyphs32)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_CairoLines565)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_CairoLines32)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TimesReporter reporter("median");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("%d lines, %d glyphs\n", textpage::kLines, GlyphCount());
  // cairo has no packed 24-bit surface: the 24-bit frame is set against its
  // 32-bit one.
  const char* pairs[][3] = {{"BM_Text565", "BM_CairoGlyphs565", "BM_CairoLines565"},
                            {"BM_Text24", "BM_CairoGlyphs32", "BM_CairoLines32"},
                            {"BM_Text32", "BM_CairoGlyphs32", "BM_CairoLines32"}};
  for (const auto& p : pairs) {
    auto ours = reporter.times.find(p[0]), glyphs = reporter.times.find(p[1]),
         lines = reporter.times.find(p[2]);
    if (ours == reporter.times.end() || glyphs == reporter.times.end() || lines == reporter.times.end())
      continue;
    std::printf("%-11s %8.1f us | %-17s %8.1f us ratio %.3f | %-16s %8.1f us ratio %.3f (goal at most 1)\n",
                p[0], ours->second, p[1], glyphs->second, ours->second / glyphs->second, p[2],
                lines->second, ours->second / lines->second);
  }
  benchmark::Shutdown();
  return 0;
}
