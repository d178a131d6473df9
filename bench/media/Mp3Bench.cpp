// MP3 through the sound layer, on the test fixtures (half of each is
// silence) and on the production's soundtrack (a minute of music):
// - BM_Mp3DecodeWhole: the whole stream decoded in one go, as a multiple of
//   real time: the decoder's own speed;
// - BM_Mp3StreamOpen: a stream opened and closed, which is what the
//   player's start-up pays for its music;
// - BM_Mp3StreamPlay: the whole stream pulled through the mixer in pieces
//   of 1024 frames at 44.1 kHz, as a device would, as a multiple of real
//   time, with the slowest piece (the most one pull holds the device for);
// - BM_Mp3StreamJump: a jump to a random time and the pull after it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "kernel/Random.h"
#include "media/mMP3/Mp3Decoder.h"
#include "media/mMP3/SoundSystem.h"
#include "platform/Platform.h"
#include "platform/null/NullAudioOutput.h"

namespace {

std::vector<uint8_t> Read(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
  }
  return bytes;
}

std::vector<uint8_t> Fixture(const char* name) { return Read(std::string(MP3_FIXTURES) + "/" + name); }

std::vector<uint8_t> Soundtrack() { return Read(SOUNDTRACK_MP3); }

double SecondsOf(const std::vector<uint8_t>& file) {
  DecodedSound sound;
  if (DecodeMp3(file.data(), file.size(), sound) != Mp3Status::Ok || sound.rate == 0) return 0.0;
  return double(sound.Frames()) / sound.rate;
}

// The sound layer on an output the benchmark pulls itself.
class Layer {
 public:
  Layer() : m_scope(Platform{nullptr, nullptr, nullptr, &output}) { Sound().Init(44100, 16, 0); }
  ~Layer() { Sound().Close(); }
  SoundStream* Open(const std::vector<uint8_t>& file) {
    return Sound().StreamOpen(file.data(), SoundFromMemory | SoundLoopOff, static_cast<int>(file.size()));
  }
  NullAudioOutput output;

 private:
  ScopedPlatform m_scope;
};

void BM_Mp3DecodeWhole(benchmark::State& state, std::vector<uint8_t> (*file)()) {
  const std::vector<uint8_t> bytes = file();
  const double seconds = SecondsOf(bytes);
  if (seconds == 0.0) state.SkipWithError("no stream");
  DecodedSound sound;
  for (auto _ : state) {
    DecodeMp3(bytes.data(), bytes.size(), sound);
    benchmark::DoNotOptimize(sound.samples.data());
  }
  state.counters["x_realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Mp3StreamOpen(benchmark::State& state, std::vector<uint8_t> (*file)()) {
  const std::vector<uint8_t> bytes = file();
  Layer layer;
  for (auto _ : state) {
    SoundStream* s = layer.Open(bytes);
    if (!s) {
      state.SkipWithError("no stream");
      break;
    }
    Sound().StreamClose(s);
  }
}

void BM_Mp3StreamPlay(benchmark::State& state, std::vector<uint8_t> (*file)()) {
  const std::vector<uint8_t> bytes = file();
  const double seconds = SecondsOf(bytes);
  const int pulls = static_cast<int>(seconds * 44100 / 1024) + 1;
  Layer layer;
  SoundStream* s = layer.Open(bytes);
  if (!s) {
    state.SkipWithError("no stream");
    return;
  }
  std::vector<int16_t> out(2 * 1024);
  double slowest = 0.0;
  for (auto _ : state) {
    Sound().StreamSetTime(s, 0);
    Sound().StreamPlay(SoundFreeChannel, s);
    for (int i = 0; i < pulls; ++i) {
      const auto start = std::chrono::steady_clock::now();
      layer.output.Pull(out.data(), 1024);
      slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["x_realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["slowest_pull_us"] = slowest * 1e6;
}

void BM_Mp3StreamJump(benchmark::State& state, std::vector<uint8_t> (*file)()) {
  const std::vector<uint8_t> bytes = file();
  const int ms = static_cast<int>(SecondsOf(bytes) * 1000);
  Layer layer;
  SoundStream* s = layer.Open(bytes);
  if (!s || ms <= 0) {
    state.SkipWithError("no stream");
    return;
  }
  Sound().StreamPlay(SoundFreeChannel, s);
  RuntimeSrand(7);
  std::vector<int16_t> out(2 * 1024);
  for (auto _ : state) {
    Sound().StreamSetTime(s, (RuntimeRand() * 32768 + RuntimeRand()) % ms);
    layer.output.Pull(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
}

std::vector<uint8_t> Marker() { return Fixture("marker.mp3"); }
std::vector<uint8_t> Mono() { return Fixture("mono22k.mp3"); }

#define MP3_CASES(bench, unit)                                                        \
  BENCHMARK_CAPTURE(bench, stereo24k_64kbps, Marker)->Unit(unit);                 \
  BENCHMARK_CAPTURE(bench, mono22k_32kbps, Mono)->Unit(unit);                     \
  BENCHMARK_CAPTURE(bench, soundtrack_stereo44k, Soundtrack)->Unit(unit)

MP3_CASES(BM_Mp3DecodeWhole, benchmark::kMillisecond);
MP3_CASES(BM_Mp3StreamOpen, benchmark::kMicrosecond);
MP3_CASES(BM_Mp3StreamPlay, benchmark::kMillisecond);
MP3_CASES(BM_Mp3StreamJump, benchmark::kMicrosecond);

}  // namespace
