/*
 * Tests the MP3 music plug-in on the sound layer's test platform, where the test pulls audio from
 * a silent output and moves a fake clock. A debug-log sink installed in SetUp appends every
 * message to one static string, so tests compare exact traces. Each fixture test owns one MP3Music
 * and one resource named "song.mp3" and calls Init, then Give, then LoadMusic, before Goto, Play
 * or Stop. TearDown detaches the sink, deinitialises the music and the resource, and closes the
 * sound layer. The last test reaches the same plug-in through a kernel, as the player does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/BaseResource.h"
#include "kernel/DebugLog.h"
#include "kernel/DemoSettings.h"
#include "kernel/Kernel.h"
#include "tests/support/KernelTeardown.h"
#include "kernel/NamedList.h"
#include "kernel/Text.h"
#include "media/mMP3/MP3Music.h"
#include "media/mMP3/SoundSystem.h"
#include "tests/media/mMP3/Mp3Fixture.h"

namespace {

using mp3test::Fixture;
using mp3test::Peak;

// A function-local static, so the string exists before the first message and lasts across tests;
// SetUp clears it.
std::string& Trace() {
  static std::string text;
  return text;
}
// Messages are appended unchanged, so an expected trace is their exact concatenation, newlines
// included.
void Collect(const char* text) { Trace() += text; }

class Mp3Music : public mp3test::SoundTest {
 protected:
  void SetUp() override {
    Trace().clear();
    SetDebugLogSink(&Collect);
  }
  // The sink is removed first so that messages written during teardown are not collected.
  void TearDown() override {
    SetDebugLogSink(nullptr);
    music.Deinit();
    resource.Deinit();
    SoundTest::TearDown();
  }
  void Give(const std::vector<uint8_t>& bytes) {
    resource.SetData(bytes.data(), static_cast<int>(bytes.size()));
  }
  // The stream position in milliseconds, as the sound layer reports it for the music's stream.
  int Position() { return Sound().StreamGetTime(music.m_pStream); }

  MP3Music music;
  BaseResource resource{"song.mp3"};
};

TEST_F(Mp3Music, InitStartsTheLayerAndTracesItsOutput) {
  EXPECT_TRUE(music.Init());
  EXPECT_TRUE(Sound().IsInitialized());
  EXPECT_EQ(Trace(),
            "fsound: Initializing...\n"
            "FSOUND Output Method : FSOUND_OUTPUT_NOSOUND\n"
            "FSOUND Mixer         : "
            "FSOUND Driver        : nosound\n");
}

TEST_F(Mp3Music, LoadMusicOpensTheStreamAndTracesIt) {
  music.Init();
  Give(Fixture("marker.mp3"));
  // Cleared after Init so that only LoadMusic's own lines are compared.
  Trace().clear();
  EXPECT_TRUE(music.LoadMusic(&resource));
  EXPECT_NE(music.m_pStream, nullptr);
  char head[64];
  // The first trace line gives the resource's address in hex, so the expected text is built at run
  // time.
  std::snprintf(head, sizeof head, "MP3Music::LoadMusic( %X )\n", AddressBits(&resource));
  EXPECT_EQ(Trace(), std::string(head) + "\tfile is " + std::to_string(resource.GetSize()) +
                         " bytes\nfsound: Stream loading ok.\n");
}

TEST_F(Mp3Music, FailedLoadTracesTheErrorAndLeavesPlayStopAndGotoWithoutEffect) {
  music.Init();
  // A tiny GIF, a format the layer rejects, so no stream is opened.
  Give({'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B});
  EXPECT_FALSE(music.LoadMusic(&resource));
  EXPECT_EQ(music.m_pStream, nullptr);
  EXPECT_NE(Trace().find("fsound error: Unknown file format\n"), std::string::npos);
  Trace().clear();
  music.Goto({1.0f, 1.0f, 1.0f});
  music.Play(1.0f);
  music.Stop();
  // With no stream, Goto and Play write nothing; only Stop traces.
  EXPECT_EQ(Trace(), "MP3Music::Stop()\n");
  EXPECT_EQ(Peak(output, 4410), 0);
}

TEST_F(Mp3Music, LoadBeforeInitReportsTheMissingStart) {
  Give(Fixture("marker.mp3"));
  EXPECT_FALSE(music.LoadMusic(&resource));
  EXPECT_NE(Trace().find("fsound error: This command failed because FSOUND_Init was not called\n"),
            std::string::npos);
}

TEST_F(Mp3Music, GotoSeeksToWholeMillisecondsTruncated) {
  music.Init();
  Give(Fixture("marker.mp3"));
  ASSERT_TRUE(music.LoadMusic(&resource));
  // 1.2345 s times 1000 is 1234.5, and truncation gives 1234; a negative time lands on 0.
  music.Goto({1.2345f, 0.0f, 0.0f});
  EXPECT_EQ(Position(), 1234);
  music.Goto({0.0019f, 5.0f, 5.0f});  // the time field, not the local ones
  EXPECT_EQ(Position(), 1);
  music.Goto({-3.0f, 0.0f, 0.0f});
  EXPECT_EQ(Position(), 0);
  // Seconds x 1000 in double: these times, just below a whole millisecond
  // as floats, would round up to it in single precision.
  const struct {
    float seconds;
    int ms;
  } belowWhole[] = {{0.005f, 4}, {0.7f, 699}, {1.005f, 1004}};
  for (const auto& c : belowWhole) {
    music.Goto({c.seconds, 0.0f, 0.0f});
    EXPECT_EQ(Position(), c.ms) << c.seconds;
  }
}

TEST_F(Mp3Music, PlayIgnoresTheSpeed) {
  music.Init();
  Give(Fixture("marker.mp3"));
  ASSERT_TRUE(music.LoadMusic(&resource));
  music.Goto({0.5f, 0, 0});
  music.Play(2.0f);
  Peak(output, 22050);
  // Half a second of play from 0.5 s at 44100 frames per second ends at 1000 ms; a speed of 2
  // would have reached 1500.
  EXPECT_EQ(Position(), 1000);
  music.Stop();
  // Once stopped, pulled frames are silent and the position stays where it was.
  EXPECT_EQ(Peak(output, 22050), 0);
  EXPECT_EQ(Position(), 1000);
}

TEST_F(Mp3Music, SecondLoadClosesTheFirstStream) {
  music.Init();
  Give(Fixture("marker.mp3"));
  ASSERT_TRUE(music.LoadMusic(&resource));
  music.Goto({1.5f, 0, 0});
  music.Play(1.0f);
  ASSERT_TRUE(music.LoadMusic(&resource));
  EXPECT_EQ(Sound().StreamCount(), 1u);  // the first closed and released
  EXPECT_EQ(Position(), 0);
  // The reload opens a fresh stream at 0 that has not been started.
  EXPECT_EQ(Peak(output, 4410), 0);  // nothing left playing
}

TEST_F(Mp3Music, DeinitClosesTheStreamAndTheLayerEvenWithoutAStream) {
  music.Init();
  EXPECT_TRUE(music.Deinit());
  EXPECT_FALSE(Sound().IsInitialized());
  music.Init();
  Give(Fixture("marker.mp3"));
  ASSERT_TRUE(music.LoadMusic(&resource));
  EXPECT_TRUE(music.Deinit());
  EXPECT_EQ(music.m_pStream, nullptr);
  EXPECT_FALSE(output.IsOpen());
}

TEST(Mp3MusicText, ErrorTexts) {
  EXPECT_STREQ(SoundErrorText(0), "No errors");
  EXPECT_STREQ(SoundErrorText(1), "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first.");
  EXPECT_STREQ(SoundErrorText(12), "Not enough memory ");
  EXPECT_STREQ(SoundErrorText(17), "Failed to allocate a new channel");
  EXPECT_STREQ(SoundErrorText(19), "Required Mediaplayer codec is not installed");
  EXPECT_STREQ(SoundErrorText(20), "Unknown error");
  EXPECT_STREQ(SoundErrorText(-1), "Unknown error");
}

TEST_F(Mp3Music, ClassFacts) {
  EXPECT_EQ(music.ClassId(), StringToId("mMP3"));
  EXPECT_EQ(music.Kind(), 3);
  EXPECT_STREQ(music.Description(), "MP3 Music Player");
  EXPECT_FALSE(music.UpdateSettings());
  EXPECT_FALSE(music.Load(nullptr, nullptr));
  EXPECT_FALSE(music.Save(nullptr, nullptr));
  EXPECT_EQ(Trace(), "MP3Music::Load()\nMP3Music::Save()\n");
  BasePlugin* copy = music.Create("ignored");
  EXPECT_STREQ(copy->m_szName, "");
  delete copy;
}

// The production's soundtrack under the kernel, as the player drives it.
TEST_F(Mp3Music, KernelPlaysTheSoundtrackInTimeAfterJumps) {
  ScopedTestKernel kernel;
  CreateClass_mMP3(kernel.get());
  BaseResource* song = new BaseResource("Song.MP3");
  const std::vector<uint8_t> bytes = Fixture("marker.mp3");
  song->SetData(bytes.data(), static_cast<int>(bytes.size()));
  kernel->m_pResources->AddNamed(song, song->m_szName);
  CopyText(kernel->m_pSettings->m_szMusic, sizeof kernel->m_pSettings->m_szMusic, "Song.MP3");
  kernel->m_pSettings->m_fLength = 2.0f;
  kernel->UpdateSettings();
  ASSERT_NE(kernel->m_pMusic, nullptr);
  ASSERT_EQ(kernel->m_pMusic->ClassId(), StringToId("mMP3"));
  MP3Music* m = static_cast<MP3Music*>(kernel->m_pMusic);
  ASSERT_NE(m->m_pStream, nullptr);

  kernel->Stop();
  kernel->Goto(0.0f);
  kernel->Play(1.0f);
  // Integer division gives 26 ms here, the tolerance for a position after a jump or a tick.
  constexpr int kFrameMs = 1152 * 1000 / 44100;  // one MP3 frame, 26 ms
  for (float t : {0.25f, 1.7f, 1.0f, 0.0f, 1.3333f}) {
    kernel->Goto(t);
    EXPECT_NEAR(Sound().StreamGetTime(m->m_pStream), t * 1000, kFrameMs) << t;
    // Clock and music move together.
    clock.ms += 100;
    kernel->Tick();
    const float expected = std::min(t + 0.1f, 2.0f);
    EXPECT_NEAR(kernel->m_pSettings->m_fTime, expected, 0.001f);
    EXPECT_NEAR(Sound().StreamGetTime(m->m_pStream), expected * 1000, kFrameMs) << t;
  }
  kernel->Goto(1.2f);
  // marker.mp3 is silent for its first second and then plays the tone, so 1.2 s is loud and 0.2 s
  // is quiet.
  EXPECT_GT(Peak(output, 441), 8000);  // the tone, heard
  kernel->Goto(0.2f);
  EXPECT_LT(Peak(output, 441), 200);
  kernel->Stop();
  EXPECT_EQ(Peak(output, 441), 0);

  kernel->Shutdown();
  EXPECT_FALSE(Sound().IsInitialized());
  delete m;
}

}  // namespace
