// The Flash texture's work when a plane's texture time moves: seek the
// movie to the frame of the time (the display list rebuilt by replaying
// frames 0 to n without actions), redraw what changed into the 16-bit
// buffer and widen it to RGBA. The movie is generated: 512 x 512 pixels,
// 100 frames of about 30 solid, gradient and bitmap shapes and a sprite
// that move, change and come and go. Times are per frame shown; since a
// seek replays from frame 0 they grow with n, so after the runs the cost
// is fitted as a + b * n and the fit printed with the table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/support/TimesReporter.h"
#include "flash/movie/MovieInstance.h"
#include "flash/records/Diagnostics.h"
#include "flash/tSWF/tSWF.h"
#include "kernel/BaseResource.h"
#include "kernel/DebugLog.h"
#include "tests/support/swf/SwfImages.h"
#include "tests/support/swf/SwfMovie.h"
#include "tests/support/swf/SwfShape.h"
#include "tests/support/swf/SwfTags.h"

using namespace swfw;

namespace {

constexpr int kFrames = 100;
constexpr int kSide = 512 * 20;  // twips
constexpr int kRate = 25;

Bytes GeneratedMovie() {
  SwfMovie m(kFrames, {0, kSide, 0, kSide}, kRate << 8);
  m.add(SetBackgroundColor(30, 30, 40));
  m.add(DefineBitsLossless(1, 1, 5, 16, 16, 0, Lossless32(SplitImage(16, 16, {250, 200, 20, 255}, {20, 90, 200, 255}), false)));
  // Characters 10 to 39: rectangles and curved shapes of each fill kind.
  for (int i = 0; i < 30; ++i) {
    ShapeBuilder b;
    const int side = 800 + (i * 337) % 2400;
    int fill;
    const Rgba c = {static_cast<uint8_t>(i * 53), static_cast<uint8_t>(255 - i * 31), static_cast<uint8_t>(i * 97), 255};
    if (i % 5 == 3) {
      fill = b.addFill(FillStyleSpec::Gradient(0x10, Matrix::Scale(side * 3, side * 3, side / 2, side / 2),
                                               {{0, c}, {255, {255, 255, 255, 255}}}));
    } else if (i % 5 == 4) {
      fill = b.addFill(FillStyleSpec::Bitmap(0x41, 1, Matrix::Scale(side * 4, side * 4)));
    } else {
      fill = b.addFill(FillStyleSpec::Solid(c));
    }
    if (i % 2) {
      b.rectangle(0, 0, side, side * 2 / 3, fill);
    } else {
      b.moveTo(0, side / 2);
      b.change(0, fill, -1);
      b.curveTo(side / 2, -side / 2, side / 2, side / 2);
      b.curveTo(side / 2, side / 2, -side / 2, side / 2);
      b.curveTo(-side / 2, 0, -side / 2, -side / 2);
    }
    m.add(DefineShape(3, 10 + i, {0, side, 0, side}, b.withStyles(true)));
  }
  // A sprite of four frames.
  Bytes sprite;
  for (int f = 0; f < 4; ++f) {
    Place2 p;
    p.flags = f == 0 ? 0x06 : 0x05;
    p.depth = 1;
    p.id = 11;
    p.matrix = Matrix::Translate(f * 200, 0);
    for (const Bytes& t : {PlaceObject2(p), ShowFrame()}) sprite.insert(sprite.end(), t.begin(), t.end());
  }
  const Bytes end = End();
  sprite.insert(sprite.end(), end.begin(), end.end());
  m.add(DefineSprite(50, 4, sprite));

  auto at = [](int i, int f) {
    return Matrix::Translate((i * 1931 + f * (40 + i * 7)) % (kSide - 2000), (i * 2707 + f * (25 + i * 5)) % (kSide - 2000));
  };
  for (int f = 0; f < kFrames; ++f) {
    for (int i = 0; i < 30; ++i) {
      Place2 p;
      p.depth = 1 + i;
      if (f == 0) {
        p.flags = 0x06;
        p.id = 10 + i;
      } else if ((f + i) % 7 == 0) {
        p.flags = 0x07;  // another character takes the depth
        p.id = 10 + (i + f) % 30;
      } else if (i % 3 == f % 3) {
        p.flags = 0x05;  // a move
      } else {
        continue;
      }
      p.matrix = at(i, f);
      m.add(PlaceObject2(p));
    }
    if (f % 10 == 5) m.add(RemoveObject2(40));
    if (f % 10 == 0) m.add(PlaceObject(50, 40, Matrix::Translate(f * 80, 3000)));
    m.add(ShowFrame());
  }
  m.add(End());
  return m.bytes();
}

void Quiet(const char*) {}

struct Loaded {
  BaseResource resource{"bench.swf"};
  plug_tSWF texture;
  Loaded() {
    SetDebugLogSink(Quiet);
    swf::SetDiagnosticSink(Quiet);
    const Bytes movie = GeneratedMovie();
    resource.SetData(movie.data(), static_cast<int>(movie.size()));
    texture.LoadTexture(&resource);
  }
  ~Loaded() { resource.Deinit(); }
  // The local time in the middle of frame n.
  static float TimeOf(int n) { return (static_cast<float>(n) + 0.5f) / kRate; }
};

Loaded& Movie() {
  static Loaded* loaded = new Loaded;  // lives as long as the program
  return *loaded;
}

// Seek to frame n, redraw, widen (the texture has no renderer here, so
// nothing is uploaded). The texture forgets its frame before each draw.
void BM_SeekRedraw(benchmark::State& state) {
  Loaded& m = Movie();
  const int n = static_cast<int>(state.range(0));
  RenderContext ctx = {};
  ctx.m_fLocalTime = Loaded::TimeOf(n);
  for (auto _ : state) {
    m.texture.m_iLastFrame = plug_tSWF::kNoFrame;
    m.texture.Update(&ctx);
    benchmark::DoNotOptimize(m.texture.m_pPixels);
  }
}

// The seek alone: the display list rebuilt, nothing drawn.
void BM_Seek(benchmark::State& state) {
  Loaded& m = Movie();
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    swf::MovieGotoFrame(m.texture.m_hMovie, n);
    benchmark::ClobberMemory();
  }
  swf::MovieRenderNow(m.texture.m_hMovie);
}

// Playing through: every frame in turn, as a texture time running at the
// movie's rate asks; the time reported is per frame.
void BM_PlayThrough(benchmark::State& state) {
  Loaded& m = Movie();
  RenderContext ctx = {};
  int n = 0;
  for (auto _ : state) {
    ctx.m_fLocalTime = Loaded::TimeOf(n);
    m.texture.Update(&ctx);
    n = (n + 1) % kFrames;
  }
}

double Fastest(const std::vector<double>& v) {
  return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

const std::vector<int> kPoints = {0, 1, 10, 25, 50, 75, 99};

void Points(benchmark::internal::Benchmark* b) {
  for (int n : kPoints) b->Arg(n);
}

BENCHMARK(BM_SeekRedraw)->Apply(Points)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Seek)->Apply(Points)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_PlayThrough)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

// Least squares of t = a + b * n over the measured points.
void PrintFit(const TimesReporter& r, const char* function) {
  std::vector<std::pair<double, double>> pts;
  for (int n : kPoints) {
    auto it = r.times.find(std::string(function) + "/" + std::to_string(n));
    if (it != r.times.end()) pts.push_back({static_cast<double>(n), it->second});
  }
  if (pts.size() < 2) return;
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const auto& p : pts) {
    sx += p.first, sy += p.second, sxx += p.first * p.first, sxy += p.first * p.second;
  }
  const double k = static_cast<double>(pts.size());
  const double b = (k * sxy - sx * sy) / (k * sxx - sx * sx);
  const double a = (sy - b * sx) / k;
  std::printf("%s per frame shown:", function);
  for (const auto& p : pts) std::printf("  n=%d %.0f us", static_cast<int>(p.first), p.second);
  std::printf("\n  fit: %.0f us + %.2f us per frame replayed (n = 99: %.0f us)\n", a, b, a + 99 * b);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TimesReporter reporter("min", true);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const Loaded& m = Movie();
  std::printf("movie: %d frames, texture %d x %d\n", kFrames, m.texture.m_iWidth, m.texture.m_iHeight);
  PrintFit(reporter, "BM_SeekRedraw");
  PrintFit(reporter, "BM_Seek");
  auto play = reporter.times.find("BM_PlayThrough/");
  if (play != reporter.times.end()) std::printf("BM_PlayThrough: %.0f us per frame\n", play->second);
  benchmark::Shutdown();
  return 0;
}
