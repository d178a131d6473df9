// MP3 decoding of a whole stream, as the sound layer does when it opens
// one, reported as a multiple of real time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "media/mMP3/Mp3Decoder.h"

namespace {

std::vector<uint8_t> Read(const char* name) {
  std::vector<uint8_t> bytes;
  const std::string path = std::string(MP3_FIXTURES) + "/" + name;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
  }
  return bytes;
}

void BM_Mp3DecodeStream(benchmark::State& state, const char* name) {
  const std::vector<uint8_t> file = Read(name);
  DecodedSound sound;
  if (DecodeMp3(file.data(), file.size(), sound) != Mp3Status::Ok) state.SkipWithError("no stream");
  const double seconds = double(sound.Frames()) / sound.rate;
  for (auto _ : state) {
    DecodeMp3(file.data(), file.size(), sound);
    benchmark::DoNotOptimize(sound.samples.data());
  }
  state.counters["x_realtime"] =
      benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK_CAPTURE(BM_Mp3DecodeStream, stereo44k_64kbps, "marker.mp3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Mp3DecodeStream, mono22k_32kbps, "mono22k.mp3")->Unit(benchmark::kMillisecond);

}  // namespace
