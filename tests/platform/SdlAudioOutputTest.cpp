#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/SdlAudioOutput.h"

namespace {

// Counts the frames it is asked for and fills them with a marker.
class CountingSource : public AudioSource {
 public:
  void Mix(int16_t* out, int frames) override {
    for (int i = 0; i < frames * 2; ++i) out[i] = 1;
    pulled += frames;
  }
  std::atomic<long> pulled{0};
};

// Under SDL's dummy driver (the test environment selects it) the device
// opens and pulls at the pace of real time without a sound card.
TEST(SdlAudioOutput, PullsOnItsOwnThreadAndHoldsOffWhileLocked) {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(driver && std::strcmp(driver, "dummy") == 0);
  AudioOutput& out = SdlAudioOutput();
  CountingSource source;
  ASSERT_TRUE(out.Open(44100, &source));
  EXPECT_FALSE(out.Open(44100, &source));  // one source at a time
  EXPECT_TRUE(out.HasDevice());
  EXPECT_STREQ(out.DriverName(), "dummy");
  SDL_Delay(300);
  EXPECT_GT(source.pulled.load(), 1000);
  EXPECT_LT(source.pulled.load(), 44100);
  out.Lock();
  const long held = source.pulled.load();
  SDL_Delay(150);
  EXPECT_EQ(source.pulled.load(), held);
  EXPECT_EQ(out.FramesPlayed(), static_cast<uint64_t>(held));
  out.Unlock();
  out.Close();
  const long closed = source.pulled.load();
  SDL_Delay(100);
  EXPECT_EQ(source.pulled.load(), closed);  // nothing pulls after Close
}

TEST(SdlAudioOutput, WithoutADeviceItKeepsTimeSilently) {
  // A driver that does not exist: SDL opens no device.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  AudioOutput& out = SdlAudioOutput();
  CountingSource source;
  ASSERT_TRUE(out.Open(44100, &source));
  EXPECT_FALSE(out.HasDevice());
  EXPECT_STREQ(out.DriverName(), "nosound");
  out.Close();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A driver that starts but opens no device (the file it would write cannot
// be made): the output keeps time silently, and SDL's audio, kept up while
// it does, is let go by Close, so the output opens again as before.
TEST(SdlAudioOutput, AFailedDeviceOpenIsLetGoAtClose) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/nonexistent/folder/audio.raw", 1);
  AudioOutput& out = SdlAudioOutput();
  CountingSource source;
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(out.Open(44100, &source)) << round;
    EXPECT_FALSE(out.HasDevice());
    EXPECT_STREQ(out.DriverName(), "nosound");
    out.Close();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << round;
  }
  unsetenv("SDL_DISKAUDIOFILE");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
