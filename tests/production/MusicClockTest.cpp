// The production's soundtrack against the production clock, through the
// sound layer on an output without a device (its samples pulled by the
// clock, and by the test): after play, stop and jumps the music stands
// where the clock stands, and sounds as the soundtrack does there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "fileio/EmbeddedDocument.h"
#include "fileio/FXML_FileIO.h"
#include "fileio/MemoryFileSystem.h"
#include "kernel/BaseFile.h"
#include "kernel/BaseResource.h"
#include "kernel/DemoSettings.h"
#include "kernel/Kernel.h"
#include "media/mMP3/MP3Music.h"
#include "media/mMP3/Mp3Decoder.h"
#include "media/mMP3/SoundSystem.h"
#include "platform/null/NullAudioOutput.h"
#include "player/StaticClasses.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/KernelTeardown.h"
#include "tools/production/Production.h"

namespace {

class MusicClock : public ::testing::Test {
 protected:
  MusicClock() : scope(Platform{nullptr, &clock, nullptr, &output}), kernel(new Kernel()) {}
  void SetUp() override {
    RegisterStaticClasses(kernel);
    MemoryFileSystem files;
    BaseFile* file = files.Open(EmbeddedDocument());
    FXML_FileIO reader;
    reader.SetStream(file);
    ASSERT_TRUE(reader.Load(kernel, nullptr));
    delete file;
    BaseResource* mp3 = kernel->FindResourceByName(production::kSoundtrackName);
    ASSERT_NE(mp3, nullptr);
    ASSERT_EQ(DecodeMp3(mp3->GetData(), static_cast<size_t>(mp3->GetSize()), reference), Mp3Status::Ok);
    ASSERT_EQ(reference.rate, 44100);
    // The player's start, without a window: music made and loaded.
    kernel->Init();
    kernel->UpdateSettings();
    ASSERT_NE(kernel->m_pMusic, nullptr);
    music = static_cast<MP3Music*>(kernel->m_pMusic);
    ASSERT_NE(music->m_pStream, nullptr);
    kernel->Stop();
    kernel->Goto(0.0f);
    kernel->Play(1.0f);
  }
  void TearDown() override {
    kernel->Shutdown();
    DeleteKernel(kernel);
    Sound().Close();
  }
  // Lets ms pass on the clock and runs one frame of the loop.
  void Pass(uint32_t ms) {
    clock.ms += ms;
    kernel->Tick();
  }
  int MusicMs() { return Sound().StreamGetTime(music->m_pStream); }
  int ClockMs() { return static_cast<int>(kernel->m_pSettings->m_fTime * 1000.0f + 0.5f); }
  // The next frames the output pulls are the soundtrack's from ms on.
  ::testing::AssertionResult SoundsAt(int ms) {
    std::vector<int16_t> pulled(2 * 2205);
    output.Pull(pulled.data(), 2205);
    const size_t start = static_cast<size_t>(ms) * 441 / 10 * 2;
    long worst = 0;
    for (size_t i = 0; i < pulled.size(); ++i)
      worst = std::max(worst, std::labs(static_cast<long>(pulled[i]) - reference.samples[start + i]));
    if (worst <= 2) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "differs from the soundtrack at " << ms << " ms by " << worst;
  }

  FakeClock clock{5000};
  NullAudioOutput output;
  ScopedPlatform scope;
  Kernel* kernel;
  MP3Music* music = nullptr;
  DecodedSound reference;
};

TEST_F(MusicClock, PlayRunsTheMusicWithTheClock) {
  EXPECT_EQ(MusicMs(), 0);
  Pass(2500);
  EXPECT_EQ(ClockMs(), 2500);
  EXPECT_NEAR(MusicMs(), 2500, 1);
  EXPECT_TRUE(SoundsAt(MusicMs()));
  Pass(7300);
  EXPECT_NEAR(MusicMs(), ClockMs(), 60);  // 50 ms of samples pulled by the test on top
}

TEST_F(MusicClock, StopHoldsBothAndPlayGoesOnFromThere) {
  Pass(3000);
  kernel->Stop();
  const int stopped = MusicMs();
  EXPECT_NEAR(stopped, 3000, 1);
  Pass(4000);
  EXPECT_EQ(ClockMs(), 3000);
  EXPECT_EQ(MusicMs(), stopped);
  std::vector<int16_t> silence(2 * 1000, 1);
  output.Pull(silence.data(), 1000);
  for (int16_t s : silence) ASSERT_EQ(s, 0) << "a stopped stream plays nothing";
  kernel->Play(1.0f);
  EXPECT_TRUE(SoundsAt(stopped));
  Pass(1000);
  EXPECT_NEAR(MusicMs(), ClockMs(), 60);
}

TEST_F(MusicClock, JumpsMoveTheMusicWithTheClock) {
  Pass(1000);
  for (float to : {40.0f, 8.0f, 55.5f, 0.0f}) {
    kernel->Goto(to);
    EXPECT_EQ(MusicMs(), static_cast<int>(to * 1000.0f));
    EXPECT_TRUE(SoundsAt(MusicMs()));
    Pass(1200);
    EXPECT_NEAR(MusicMs(), ClockMs(), 60) << "after the jump to " << to;
  }
}

}  // namespace
