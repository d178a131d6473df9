#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "media/mMP3/Mp3Decoder.h"
#include "media/mMP3/SoundSystem.h"
#include "tests/media/mMP3/Mp3Fixture.h"
#include "tests/support/gif/GifWriter.h"

namespace {

using mp3test::Fixture;
using mp3test::Peak;

constexpr unsigned kMode = SoundFromMemory | SoundMono | Sound8Bits | SoundLoopOff;

class SoundLayer : public mp3test::SoundTest {
 protected:
  SoundStream* Open(const char* name) {
    const std::vector<uint8_t> bytes = Fixture(name);
    EXPECT_FALSE(bytes.empty()) << name;
    return Sound().StreamOpen(bytes.data(), kMode, static_cast<int>(bytes.size()));
  }
  // The fixture decoded whole in one go.
  static DecodedSound Whole(const char* name) {
    const std::vector<uint8_t> bytes = Fixture(name);
    DecodedSound sound;
    EXPECT_EQ(DecodeMp3(bytes.data(), bytes.size(), sound), Mp3Status::Ok) << name;
    return sound;
  }
  // Pulls frames and counts those that differ from the whole decode from
  // frame on by more than tolerance on either side (past its end: from
  // silence).
  int Differing(const DecodedSound& whole, size_t frame, int frames, int tolerance) {
    std::vector<int16_t> pulled(static_cast<size_t>(frames) * 2);
    output.Pull(pulled.data(), frames);
    int differing = 0;
    for (size_t i = 0; i < pulled.size(); ++i) {
      const size_t at = frame * 2 + i;
      const int expected = at < whole.samples.size() ? whole.samples[at] : 0;
      if (std::abs(pulled[i] - expected) > tolerance) ++differing;
    }
    return differing;
  }
};

TEST_F(SoundLayer, StreamKeepsItsLengthAndNeedsNoBytesAfterTheOpen) {
  ASSERT_TRUE(Sound().Init(44100, 16, 0));
  SoundStream* s = Open("marker.mp3");  // the bytes are gone when it returns
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Sound().GetError(), SoundErrNone);
  EXPECT_TRUE(Sound().StreamSetTime(s, 60000));
  EXPECT_NEAR(Sound().StreamGetTime(s), 2000, 30);  // the end, encoder padding removed
}

TEST_F(SoundLayer, SeekToTheToneGivesSoundAtOnceAndToTheStartSilence) {
  ASSERT_TRUE(Sound().Init(44100, 16, 0));
  SoundStream* s = Open("marker.mp3");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Sound().StreamPlay(SoundFreeChannel, s), 0);
  EXPECT_LT(Peak(output, 39000), 200);  // the first 0.88 s are silent
  Sound().StreamSetTime(s, 1010);
  EXPECT_GT(Peak(output, 441), 8000);  // the tone within 10 ms
  EXPECT_EQ(Sound().StreamGetTime(s), 1020);
  Sound().StreamSetTime(s, 0);
  EXPECT_EQ(Sound().StreamGetTime(s), 0);
  EXPECT_LT(Peak(output, 30000), 200);
}

TEST_F(SoundLayer, PositionAfterASeekIsTheSeekTime) {
  ASSERT_TRUE(Sound().Init(44100, 16, 0));
  SoundStream* s = Open("marker.mp3");
  ASSERT_NE(s, nullptr);
  for (int ms : {0, 1, 499, 1234, 1999}) {
    Sound().StreamSetTime(s, ms);
    EXPECT_EQ(Sound().StreamGetTime(s), ms);
  }
  Sound().StreamSetTime(s, -5);
  EXPECT_EQ(Sound().StreamGetTime(s), 0);
}

// At the stream's own rate every pulled frame is one of the stream's, so
// what plays can be held against the whole decode. Played straight
// through, in pulls that do not fall on the decoder's frames, it is that.
TEST_F(SoundLayer, PlayedThroughItIsTheWholeDecode) {
  const DecodedSound whole = Whole("marker.mp3");
  ASSERT_EQ(whole.rate, 24000);
  ASSERT_TRUE(Sound().Init(24000, 16, 0));
  SoundStream* s = Open("marker.mp3");
  ASSERT_NE(s, nullptr);
  Sound().StreamPlay(SoundFreeChannel, s);
  size_t at = 0;
  for (int pull : {1, 777, 2047, 3000, 5})
    for (size_t part = at + whole.Frames() / 5; at < part; at += static_cast<size_t>(pull))
      ASSERT_EQ(Differing(whole, at, pull, 0), 0) << "at frame " << at;
  for (; at < whole.Frames() + 2000; at += 777) ASSERT_EQ(Differing(whole, at, 777, 0), 0) << at;
  EXPECT_EQ(Sound().StreamGetTime(s), static_cast<int>((whole.Frames() * 1000 + 23999) / 24000));
}

// At another rate each pulled frame lies on the straight line between the
// two stream frames around its time.
TEST_F(SoundLayer, AtAnotherRateItIsTheWholeDecodeInterpolated) {
  const DecodedSound whole = Whole("marker.mp3");
  ASSERT_TRUE(Sound().Init(44100, 16, 0));
  SoundStream* s = Open("marker.mp3");
  ASSERT_NE(s, nullptr);
  Sound().StreamSetTime(s, 900);
  Sound().StreamPlay(SoundFreeChannel, s);
  const int frames = 44100;  // the silence's end, the tone, the stream's end
  std::vector<int16_t> pulled(2 * frames);
  output.Pull(pulled.data(), frames);
  const double step = 24000.0 / 44100.0;
  int differing = 0;
  for (int i = 0; i < frames; ++i) {
    const double at = 900 * 24 + i * step;
    const size_t frame = static_cast<size_t>(at);
    if (frame + 1 >= whole.Frames()) break;
    for (int c = 0; c < 2; ++c) {
      const double a = whole.samples[frame * 2 + c], b = whole.samples[frame * 2 + 2 + c];
      if (std::abs(pulled[i * 2 + c] - (a + (b - a) * (at - frame))) > 1.5) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
}

// Jumps far ahead of what is decoded, a little ahead, back inside what was
// just played, and far back: each lands on the frame its milliseconds
// name, and sounds as the stream does there. The second stream's frames
// are small enough that the decoder must prime itself over many of them.
TEST_F(SoundLayer, JumpsLandOnTheirFrameAndSoundAsPlayedThrough) {
  struct Case {
    const char* name;
    int rate;
    std::vector<int> jumps;  // ms, each followed by 40 ms of play
  };
  const Case cases[] = {
      {"marker.mp3", 24000, {1500, 1600, 1620, 1100, 1963, 1005}},
      {"mono22k.mp3", 22050, {700, 790, 805, 520, 1020, 612}},
  };
  for (const Case& c : cases) {
    const DecodedSound whole = Whole(c.name);
    ASSERT_EQ(whole.rate, c.rate);
    ASSERT_TRUE(Sound().Init(c.rate, 16, 0));
    SoundStream* s = Open(c.name);
    ASSERT_NE(s, nullptr);
    Sound().StreamPlay(SoundFreeChannel, s);
    const int frames = c.rate / 25;
    ASSERT_EQ(Differing(whole, 0, frames, 0), 0);
    for (int ms : c.jumps) {
      Sound().StreamSetTime(s, ms);
      EXPECT_EQ(Sound().StreamGetTime(s), ms);
      // A jump may differ from playing through by a rounding step.
      EXPECT_EQ(Differing(whole, static_cast<size_t>(ms) * c.rate / 1000, frames, 1), 0)
          << c.name << " after the jump to " << ms;
    }
    Sound().Close();
  }
}

TEST_F(SoundLayer, AJumpFarPastTheEndIsTheEnd) {
  ASSERT_TRUE(Sound().Init(44100, 16, 0));
  SoundStream* s = Open("marker.mp3");
  ASSERT_NE(s, nullptr);
  Sound().StreamSetTime(s, 3000);
  const int end = Sound().StreamGetTime(s);
  EXPECT_NEAR(end, 2000, 30);
  for (int ms : {1 << 30, INT_MAX, 178956971}) {
    Sound().StreamSetTime(s, 500);
    Sound().StreamSetTime(s, ms);
    EXPECT_EQ(Sound().StreamGetTime(s), end) << ms;
  }
  Sound().StreamPlay(SoundFreeChannel, s);
  EXPECT_EQ(Peak(output, 4410), 0);
}

TEST_F(SoundLayer, StopKeepsThePositionAndPlayResumesFromIt) {
  ASSERT_TRUE(Sound().Init(44100, 16, 0));
  SoundStream* s = Open("marker.mp3");
  ASSERT_NE(s, nullptr);
  Sound().StreamSetTime(s, 1200);
  Sound().StreamPlay(SoundFreeChannel, s);
  Peak(output, 4410);
  EXPECT_EQ(Sound().StreamGetTime(s), 1300);
  Sound().StreamStop(s);
  EXPECT_EQ(Peak(output, 4410), 0);  // stopped: silence, and time stands
  EXPECT_EQ(Sound().StreamGetTime(s), 1300);
  Sound().StreamPlay(SoundFreeChannel, s);
  EXPECT_GT(Peak(output, 4410), 8000);
  EXPECT_EQ(Sound().StreamGetTime(s), 1400);
}

TEST_F(SoundLayer, TheEndGivesSilenceWithoutLooping) {
  ASSERT_TRUE(Sound().Init(44100, 16, 0));
  SoundStream* s = Open("marker.mp3");
  ASSERT_NE(s, nullptr);
  Sound().StreamSetTime(s, 1900);
  Sound().StreamPlay(SoundFreeChannel, s);
  Peak(output, 44100);
  EXPECT_EQ(Peak(output, 44100 * 2), 0);
  const int end = Sound().StreamGetTime(s);
  EXPECT_NEAR(end, 2000, 30);
  // Still playing at its end: a seek back is heard.
  Sound().StreamSetTime(s, 1500);
  EXPECT_GT(Peak(output, 441), 8000);
}

TEST_F(SoundLayer, MonoAtHalfTheRateIsDoubledAndPlaysInTime) {
  ASSERT_TRUE(Sound().Init(44100, 16, 0));
  SoundStream* s = Open("mono22k.mp3");
  ASSERT_NE(s, nullptr);
  Sound().StreamPlay(SoundFreeChannel, s);
  EXPECT_LT(Peak(output, 19000), 200);  // 0.43 s of silence
  Sound().StreamSetTime(s, 600);
  std::vector<int16_t> samples(4410 * 2);
  output.Pull(samples.data(), 4410);
  int crossings = 0;
  for (size_t i = 2; i < samples.size(); i += 2) {
    EXPECT_EQ(samples[i], samples[i + 1]);  // both sides alike
    if ((samples[i - 2] < 0) != (samples[i] < 0)) ++crossings;
  }
  EXPECT_NEAR(crossings, 200, 4);  // 1000 Hz over 0.1 s
  EXPECT_EQ(Sound().StreamGetTime(s), 700);
}

TEST_F(SoundLayer, WithoutADeviceTheStreamAdvancesWithTheClock) {
  ASSERT_TRUE(Sound().Init(44100, 16, 0));
  EXPECT_EQ(Sound().GetOutput(), SoundOutputNoSound);
  EXPECT_STREQ(Sound().GetDriverName(Sound().GetDriver()), "nosound");
  SoundStream* s = Open("marker.mp3");
  ASSERT_NE(s, nullptr);
  Sound().StreamSetTime(s, 100);
  Sound().StreamPlay(SoundFreeChannel, s);
  clock.ms += 250;
  EXPECT_EQ(Sound().StreamGetTime(s), 350);
  Sound().StreamStop(s);
  clock.ms += 500;
  EXPECT_EQ(Sound().StreamGetTime(s), 350);
}

// Time the clock lets pass unheard moves a stream exactly as playing it
// would, to the fraction of a frame at a rate the stream does not have,
// and what is heard next is the stream from there.
TEST_F(SoundLayer, TimeThatPassesUnheardMovesTheStreamAsPlayingWould) {
  const DecodedSound whole = Whole("marker.mp3");
  for (int mixRate : {44100, 24000}) {
    ASSERT_TRUE(Sound().Init(mixRate, 16, 0));
    SoundStream* heard = Open("marker.mp3");
    SoundStream* unheard = Open("marker.mp3");
    ASSERT_TRUE(heard && unheard);
    Sound().StreamSetTime(heard, 317);
    Sound().StreamPlay(SoundFreeChannel, heard);
    const int frames = mixRate * 1234 / 1000;
    std::vector<int16_t> pulled(static_cast<size_t>(frames) * 2);
    output.Pull(pulled.data(), frames);
    const int played = Sound().StreamGetTime(heard);
    Sound().StreamStop(heard);
    Sound().StreamSetTime(unheard, 317);
    Sound().StreamPlay(SoundFreeChannel, unheard);
    clock.ms += 1234;
    EXPECT_EQ(Sound().StreamGetTime(unheard), played) << mixRate;
    if (mixRate == whole.rate) {
      EXPECT_EQ(Differing(whole, static_cast<size_t>(317 + 1234) * 24, 2400, 1), 0);
    }
    clock.ms += 5000;
    Sound().StreamSetTime(heard, 3000);
    EXPECT_EQ(Sound().StreamGetTime(unheard), Sound().StreamGetTime(heard));  // at the end
    Sound().Close();
  }
}

TEST_F(SoundLayer, ChannelsMixAndRunOut) {
  ASSERT_TRUE(Sound().Init(44100, 2, 0));
  SoundStream* a = Open("marker.mp3");
  SoundStream* b = Open("marker.mp3");
  SoundStream* c = Open("mono22k.mp3");
  ASSERT_TRUE(a && b && c);
  Sound().StreamSetTime(a, 1500);
  Sound().StreamSetTime(b, 1500);
  EXPECT_EQ(Sound().StreamPlay(SoundFreeChannel, a), 0);
  std::vector<int16_t> one(200);
  output.Pull(one.data(), 100);
  Sound().StreamSetTime(a, 1500);
  EXPECT_EQ(Sound().StreamPlay(SoundFreeChannel, b), 1);
  std::vector<int16_t> two(200);
  output.Pull(two.data(), 100);
  for (int i = 0; i < 200; ++i) {
    const int doubled = std::max(-32768, std::min(32767, 2 * one[i]));
    ASSERT_NEAR(two[i], doubled, 2) << i;
  }
  EXPECT_EQ(Sound().StreamPlay(SoundFreeChannel, c), -1);
  EXPECT_EQ(Sound().GetError(), SoundErrChannelAlloc);
  EXPECT_EQ(Sound().StreamPlay(SoundFreeChannel, a), 0);  // already playing: its channel
}

TEST_F(SoundLayer, FailuresSetTheirErrorCodes) {
  const std::vector<uint8_t> mp3 = Fixture("marker.mp3");
  EXPECT_EQ(Sound().StreamOpen(mp3.data(), kMode, static_cast<int>(mp3.size())), nullptr);
  EXPECT_EQ(Sound().GetError(), SoundErrUninitialized);
  ASSERT_TRUE(Sound().Init(44100, 16, 0));
  EXPECT_FALSE(Sound().Init(44100, 16, 0));
  EXPECT_EQ(Sound().GetError(), SoundErrBusy);

  const std::vector<uint8_t> gif = gif::WriteGif({2, 2, {0, 1, 1, 0}}, {});
  EXPECT_EQ(Sound().StreamOpen(gif.data(), kMode, static_cast<int>(gif.size())), nullptr);
  EXPECT_EQ(Sound().GetError(), SoundErrFileFormat);
  EXPECT_EQ(Sound().StreamOpen(nullptr, kMode, 10), nullptr);
  EXPECT_EQ(Sound().GetError(), SoundErrInvalidParam);
  EXPECT_EQ(Sound().StreamOpen(mp3.data(), kMode, 0), nullptr);
  EXPECT_EQ(Sound().GetError(), SoundErrInvalidParam);
  EXPECT_EQ(Sound().StreamOpen(mp3.data(), SoundLoopOff, static_cast<int>(mp3.size())), nullptr);
  EXPECT_EQ(Sound().GetError(), SoundErrInvalidParam);

  SoundStream* s = Sound().StreamOpen(mp3.data(), kMode, static_cast<int>(mp3.size()));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Sound().GetError(), SoundErrNone);
  EXPECT_TRUE(Sound().StreamClose(s));
  EXPECT_FALSE(Sound().StreamClose(s));  // a closed handle is refused, not used
  EXPECT_EQ(Sound().StreamGetTime(s), -1);
}

TEST_F(SoundLayer, CloseReleasesOpenStreamsAndTheOutput) {
  ASSERT_TRUE(Sound().Init(44100, 16, 0));
  SoundStream* s = Open("marker.mp3");
  Sound().StreamPlay(SoundFreeChannel, s);
  EXPECT_TRUE(output.IsOpen());
  Sound().Close();
  EXPECT_FALSE(output.IsOpen());
  EXPECT_FALSE(Sound().IsInitialized());
  ASSERT_TRUE(Sound().Init(44100, 16, 0));  // and it starts again
  EXPECT_EQ(Sound().StreamGetTime(s), -1);
}

}  // namespace
