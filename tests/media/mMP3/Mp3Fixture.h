#pragma once
// The committed MP3 fixtures, and the platform a test of the sound layer
// runs on: a silent output the test pulls itself and a clock it moves.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "media/mMP3/SoundSystem.h"
#include "platform/Platform.h"
#include "platform/null/NullAudioOutput.h"
#include "tests/support/FakePlatform.h"

namespace mp3test {

// marker.mp3: stereo, 1 s of silence then 1 s of 440 Hz, made at 44100 Hz
// and stored by the encoder at 24000 Hz.
// mono22k.mp3: 22050 Hz mono, 0.5 s of silence then 0.5 s of 1000 Hz.
inline std::vector<uint8_t> Fixture(const char* name) {
  const std::string path = std::string(MP3_FIXTURES) + "/" + name;
  std::vector<uint8_t> bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    uint8_t buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
  }
  return bytes;
}

// Largest absolute sample of frames pulled from the output.
inline int Peak(NullAudioOutput& out, int frames) {
  std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
  out.Pull(samples.data(), frames);
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

class SoundTest : public ::testing::Test {
 protected:
  SoundTest() : scope(Platform{nullptr, &clock, nullptr, &output}) {}
  void TearDown() override { Sound().Close(); }

  FakeClock clock{1000};
  NullAudioOutput output;
  ScopedPlatform scope;
};

}  // namespace mp3test
