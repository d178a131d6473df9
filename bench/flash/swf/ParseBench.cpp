// The stream parser over a generated movie of about 10 MB (shapes, texts,
// lossless bitmaps in all three formats and some JPEGs), in MB/s; and the
// movie's lossless bitmaps decoded by the engine against a bare zlib
// inflate of the same data into buffers of the same size. After the runs
// the ratio (engine / inflate) of the medians is printed; the goal is at
// most 1.2.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/TimesReporter.h"
#include "flash/movie/BitmapCharacter.h"
#include "flash/records/Diagnostics.h"
#include "flash/swf/BitmapDecoders.h"
#include "flash/swf/SwfParser.h"
#include "kernel/DebugLog.h"
#include "tests/support/swf/SwfSamples.h"

namespace {

// The movie is generated once, on the first call, as 10u << 20 = 10485760 bytes' worth, and is
// shared by every benchmark and by main.
const std::vector<uint8_t>& Movie() {
  static const std::vector<uint8_t> movie = swfw::LargeMovie(10u << 20);
  return movie;
}

// The lossless tags of the movie: their header fields and zlib data.
struct Lossless {
  // version is 1 for DefineBitsLossless (tag 20) and 2 for DefineBitsLossless2 (tag 36). It
  // decides whether colour-table entries are RGB or RGBA.
  int version, format, width, height, tableSize;
  const uint8_t* data;
  size_t size;
  size_t inflated;  // bytes the image's data inflates to
};

const std::vector<Lossless>& LosslessTags() {
  static const std::vector<Lossless> tags = [] {
    std::vector<Lossless> out;
    const std::vector<uint8_t>& m = Movie();
    // This skips the 8-byte signature, version and length, then the frame RECT, then 4 bytes of
    // frame rate and count. The RECT is 5 + 4 * Nbits bits long, with Nbits in the top five bits
    // of byte 8, rounded up to whole bytes. Nbits = 15 gives 9 bytes, so pos = 21. The bytes are
    // read as they stand, so the movie must be uncompressed.
    size_t pos = 8 + (5 + 4 * (m[8] >> 3) + 7) / 8 + 4;
    while (pos + 2 <= m.size()) {
      // In a tag header, the low 6 bits hold the length and the upper 10 bits hold the code. A
      // length of 63 means a 32-bit length follows, making the header 6 bytes.
      const unsigned word = m[pos] | m[pos + 1] << 8;
      size_t length = word & 0x3F, header = 2;
      if (length == 63) {
        length = m[pos + 2] | m[pos + 3] << 8 | m[pos + 4] << 16 | size_t(m[pos + 5]) << 24;
        header = 6;
      }
      const unsigned code = word >> 6;
      const uint8_t* body = m.data() + pos + header;
      if (code == 20 || code == 36) {
        Lossless l;
        l.version = code == 36 ? 2 : 1;
        // Bytes 0 and 1 hold the character id, which is not kept. Format 3 adds a table-size byte
        // at offset 7, so its zlib data starts one byte later.
        l.format = body[2];
        l.width = body[3] | body[4] << 8;
        l.height = body[5] | body[6] << 8;
        const size_t fields = l.format == 3 ? 8 : 7;
        l.tableSize = l.format == 3 ? body[7] : 0;
        l.data = body + fields;
        l.size = length - fields;
        const size_t entry = l.version == 2 ? 4 : 3;
        // Rows are padded to 4 bytes: palette indices round the width up to a multiple of 4,
        // 15-bit pixels round the pixel count up to even, and format 5 uses 4 bytes per pixel. For
        // example, width 10 gives rows of 12, 20 or 40 bytes.
        const size_t row = l.format == 3 ? (l.width + 3) / 4 * 4 : l.format == 4 ? (l.width + 1) / 2 * 2 * 2 : l.width * 4;
        // The colour table has tableSize + 1 entries and comes before the rows. For example,
        // tableSize 255 in version 2 adds 1024 bytes.
        l.inflated = row * l.height + (l.format == 3 ? (l.tableSize + 1) * entry : 0);
        out.push_back(l);
      }
      // The End tag (code 0) stops the scan. Every other tag advances past its header and body.
      if (code == 0) break;
      pos += header + length;
    }
    return out;
  }();
  return tags;
}

// Both log sinks become no-ops so that diagnostic output does not count in the timings.
void Quiet() {
  swf::SetDiagnosticSink([](const char*) {});
  SetDebugLogSink([](const char*) {});
}

void BM_ParseMovie(benchmark::State& state) {
  Quiet();
  std::vector<uint8_t> bytes = Movie();
  for (auto _ : state) {
    // A fresh parser for each iteration makes every run parse the whole movie from its first byte.
    swf::SwfParser parser(0);
    const int status = parser.parse(nullptr, bytes.data(), static_cast<uint32_t>(bytes.size()));
    benchmark::DoNotOptimize(status);
    // status is a bit set. A run that lacks the end-of-movie bit is marked as failed, rather than
    // reported with a misleading speed.
    if (!(status & swf::ParseEndOfMovie)) state.SkipWithError("movie not parsed whole");
  }
  // Total bytes over all iterations let the library report MB/s.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ParseMovie)->Unit(benchmark::kMillisecond);

void BM_DecodeLossless(benchmark::State& state) {
  Quiet();
  const std::vector<Lossless>& tags = LosslessTags();
  for (auto _ : state) {
    for (const Lossless& l : tags) {
      swf::BitmapCharacter bm(1);
      const int r = decodeLossless(&bm, l.data, l.size, l.width, l.height, l.format, l.tableSize,
                                      l.version == 2);
      benchmark::DoNotOptimize(r);
    }
  }
  state.counters["images"] = static_cast<double>(tags.size());
}
// Seven repetitions give the "median" statistic that the reporter keeps and that main compares.
BENCHMARK(BM_DecodeLossless)->Unit(benchmark::kMillisecond)->Repetitions(7);

void BM_InflateLossless(benchmark::State& state) {
  const std::vector<Lossless>& tags = LosslessTags();
  for (auto _ : state) {
    for (const Lossless& l : tags) {
      // The output is sized exactly to the computed inflated size, so one inflate call with
      // Z_FINISH can finish each image.
      std::unique_ptr<uint8_t[]> out(new uint8_t[l.inflated]);
      z_stream s = {};
      s.next_in = const_cast<Bytef*>(l.data);
      s.avail_in = static_cast<uInt>(l.size);
      s.next_out = out.get();
      s.avail_out = static_cast<uInt>(l.inflated);
      inflateInit(&s);
      const int r = inflate(&s, Z_FINISH);
      inflateEnd(&s);
      benchmark::DoNotOptimize(r);
      // Reading out[0] keeps the written buffer from being optimised away.
      benchmark::DoNotOptimize(out[0]);
    }
  }
}
BENCHMARK(BM_InflateLossless)->Unit(benchmark::kMillisecond)->Repetitions(7);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TimesReporter reporter("median");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("movie %.1f MB, %zu lossless images\n", Movie().size() / 1048576.0, LosslessTags().size());
  // The ratio is printed only when both benchmarks ran. For example, 12.0 ms against 10.0 ms
  // prints 1.200.
  auto ours = reporter.times.find("BM_DecodeLossless"), ref = reporter.times.find("BM_InflateLossless");
  if (ours != reporter.times.end() && ref != reporter.times.end())
    std::printf("lossless decode %.2f ms, bare inflate %.2f ms, ratio %.3f (goal at most 1.2)\n",
                ours->second, ref->second, ours->second / ref->second);
  benchmark::Shutdown();
  return 0;
}
