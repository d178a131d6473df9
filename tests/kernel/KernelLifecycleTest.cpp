#include <gtest/gtest.h>

#include <cstring>

#include "kernel/BaseResource.h"
#include "kernel/DemoSettings.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/FakeMedia.h"
#include "kernel/Kernel.h"
#include "kernel/NamedList.h"
#include "tests/support/RecordingRenderer.h"

namespace {

struct ResetFakes {
  ResetFakes() { FakeMediaLog().clear(); }
};

struct Lifecycle : testing::Test {
  ResetFakes reset;
  FakePlatform platform{1000};  // the kernel starts at tick 1000
  Kernel kernel;
  RecordingRenderer renderer;
  DemoSettings& s() { return *kernel.m_pSettings; }
};

TEST_F(Lifecycle, SettingsStartValues) {
  EXPECT_EQ(s().m_fWidth, 640.0f);
  EXPECT_EQ(s().m_fHeight, 480.0f);
  EXPECT_EQ(s().m_fLength, 0.0f);
  EXPECT_EQ(s().m_fLastTick, 1.0f);  // the tick at construction
  for (char c : s().m_szMusic) EXPECT_EQ(c, 0);
  EXPECT_EQ(s().m_fSpeed, 0.0f);
}

TEST_F(Lifecycle, GetTimeIsMillisecondsOverAThousand) {
  platform.clock.ms = 1500;
  EXPECT_EQ(kernel.GetTime(), 1.5f);
}

struct ClockCase {
  const char* what;
  float length, speed, gotoTime;
  uint32_t elapsedMs;
  float expected;
};

class Clock : public Lifecycle, public testing::WithParamInterface<ClockCase> {};

TEST_P(Clock, TickAdvancesAndClamps) {
  const ClockCase& c = GetParam();
  s().m_fLength = c.length;
  kernel.m_pRenderer = &renderer;
  kernel.Play(c.speed);
  kernel.Goto(c.gotoTime);
  platform.clock.ms += c.elapsedMs;
  kernel.Tick();
  EXPECT_FLOAT_EQ(s().m_fTime, c.expected) << c.what;
  EXPECT_EQ(renderer.presents, 1) << c.what;  // a frame even when the time stands still
}

INSTANTIATE_TEST_SUITE_P(
    Table, Clock,
    testing::Values(ClockCase{"plays at speed 1", 10, 1, 2, 500, 2.5f},
                    ClockCase{"speed 0 stands still", 10, 0, 2, 500, 2.0f},
                    ClockCase{"speed 2", 10, 2, 1, 250, 1.5f},
                    ClockCase{"stops at the length", 3, 1, 2.8f, 500, 3.0f},
                    ClockCase{"goto past the length is clamped", 3, 0, 7, 0, 3.0f},
                    ClockCase{"length 0 holds 0", 0, 1, 0, 500, 0.0f},
                    ClockCase{"backwards stops at 0", 10, -1, 0.2f, 500, 0.0f},
                    ClockCase{"negative length holds 0", -5, 1, 1, 500, 0.0f}));

TEST_F(Lifecycle, GotoWhilePlayingKeepsTheTickBase) {
  s().m_fLength = 100;
  kernel.Play(1);
  platform.clock.ms += 2000;
  kernel.Goto(10);
  EXPECT_EQ(s().m_fSpeed, 1.0f);
  kernel.Tick();
  EXPECT_FLOAT_EQ(s().m_fTime, 12.0f);
  platform.clock.ms += 1000;
  kernel.Stop();
  platform.clock.ms += 1000;
  kernel.Tick();
  EXPECT_FLOAT_EQ(s().m_fTime, 12.0f);
}

TEST_F(Lifecycle, TickWithoutRendererOnlyMovesTheClock) {
  s().m_fLength = 10;
  kernel.Play(1);
  platform.clock.ms += 1000;
  kernel.Tick();
  EXPECT_FLOAT_EQ(s().m_fTime, 1.0f);
}

TEST_F(Lifecycle, SixBracketsPerFrame) {
  kernel.m_pRenderer = &renderer;
  s().m_iRenderFlags = 80;
  kernel.RenderFrame(1.25f);
  std::vector<std::string> brackets;
  for (const std::string& c : renderer.calls)
    if (c.rfind("BeginPass", 0) == 0 || c.rfind("EndPass", 0) == 0) brackets.push_back(c);
  std::vector<std::string> expected;
  for (int pass = 1; pass <= 3; ++pass)
    for (int sub = 0; sub <= 1; ++sub) {
      expected.push_back("BeginPass(" + std::to_string(pass) + "," + std::to_string(sub) +
                         ",t=1.25,1.25,1.25,flags=80)");
      expected.push_back("EndPass(" + std::to_string(pass) + "," + std::to_string(sub) + ")");
    }
  EXPECT_EQ(brackets, expected);
  // The root renders between the brackets, without a window test or push.
  EXPECT_EQ(renderer.calls[1], "Translate(0,0,0)");
  EXPECT_TRUE(renderer.CallsStartingWith("PushMatrix").empty());
}

TEST_F(Lifecycle, MusicFollowsPlayStopAndGoto) {
  kernel.RegisterPluginClass(new FakeMusic("mMP3"));
  BaseResource* song = new BaseResource("song.mp3");
  kernel.m_pResources->AddNamed(song, song->m_szName);
  std::strcpy(s().m_szMusic, "song.mp3");
  EXPECT_TRUE(kernel.UpdateSettings());
  ASSERT_NE(kernel.m_pMusic, nullptr);
  EXPECT_STREQ(s().m_szLoadedMusic, "song.mp3");
  kernel.Play(1);
  kernel.Goto(4);
  kernel.Stop();
  EXPECT_EQ(FakeMediaLog(), (std::vector<std::string>{"mMP3 init", "mMP3 loadmusic song.mp3",
                                                      "mMP3 play 1", "mMP3 goto 4", "mMP3 stop"}));
  // Same name again: neither deinitialised nor recreated.
  BasePlugin* music = kernel.m_pMusic;
  FakeMediaLog().clear();
  kernel.UpdateSettings();
  EXPECT_EQ(kernel.m_pMusic, music);
  EXPECT_TRUE(FakeMediaLog().empty());
  // Another name replaces it.
  std::strcpy(s().m_szMusic, "other.mp3");
  kernel.UpdateSettings();
  EXPECT_NE(kernel.m_pMusic, music);
  EXPECT_EQ(FakeMediaLog(), (std::vector<std::string>{"mMP3 deinit", "mMP3 init"}));
}

TEST_F(Lifecycle, MissingMusicClassIsNotRetried) {
  std::strcpy(s().m_szMusic, "tune.ogg");
  kernel.UpdateSettings();
  EXPECT_EQ(kernel.m_pMusic, nullptr);
  EXPECT_EQ(platform.loader.loads, (std::vector<std::string>{"plug_tOGG.dll", "plug_mOGG.dll"}));
  kernel.UpdateSettings();
  EXPECT_EQ(platform.loader.loads.size(), 2u);
  std::strcpy(s().m_szMusic, "ab");
  kernel.UpdateSettings();
  EXPECT_EQ(kernel.m_pMusic, nullptr);
  kernel.Play(1);  // only the clock moves
  kernel.Goto(1);
}

TEST_F(Lifecycle, MusicNameOfATextureGivesNoMusic) {
  kernel.RegisterPluginClass(new FakeTexture("tJPG"));
  std::strcpy(s().m_szMusic, "photo.jpg");
  kernel.UpdateSettings();
  EXPECT_EQ(kernel.m_pMusic, nullptr);
  kernel.Play(1);
}

// A node and a resource that log their lifecycle calls.
class Logged : public BaseResource {
 public:
  Logged(const char* name, std::vector<std::string>* log) : BaseResource(name), log_(log) {}
  bool Init() override { return Note("init"); }
  bool Deinit() override { return Note("deinit"); }
  bool UpdateSettings() override { return Note("update"); }

 private:
  bool Note(const char* what) {
    log_->push_back(std::string(what) + " " + m_szName);
    return true;
  }
  std::vector<std::string>* log_;
};

TEST_F(Lifecycle, InitUpdateAndShutdownOrders) {
  std::vector<std::string> log;
  kernel.m_pRootNode->m_pChildren->AddUnnamed(new Logged("node", &log));
  kernel.m_pResources->AddNamed(new Logged("res1", &log), "res1");
  kernel.m_pResources->AddNamed(new Logged("res2", &log), "res2");
  kernel.m_pRenderer = &renderer;
  EXPECT_TRUE(kernel.Init());
  EXPECT_EQ(log, (std::vector<std::string>{"init node", "init res1", "init res2"}));
  log.clear();
  s().m_fWidth = 320.9f;
  s().m_bFullscreen = 1;
  renderer.setModeResult = false;
  EXPECT_FALSE(kernel.UpdateSettings());  // display failed; the update still ran
  EXPECT_EQ(renderer.calls.front(), "SetMode(320,480,1)");
  EXPECT_EQ(log, (std::vector<std::string>{"update res1", "update res2", "update node"}));
  EXPECT_EQ(kernel.m_bInCriticalSection, 0);
  log.clear();
  renderer.Clear();
  EXPECT_TRUE(kernel.Shutdown());
  EXPECT_EQ(renderer.calls, std::vector<std::string>{"CloseDisplay()"});
  EXPECT_EQ(log, (std::vector<std::string>{"deinit node", "deinit res1", "deinit res2"}));
}

TEST_F(Lifecycle, UpdateWithoutRendererSucceeds) {
  EXPECT_TRUE(kernel.UpdateSettings());
  EXPECT_TRUE(kernel.Shutdown());
}

int g_mouse[3];
void Down(int b, float x, float) { g_mouse[0] = b * 1000 + static_cast<int>(x); }
void Up(int b, float, float y) { g_mouse[1] = b * 1000 + static_cast<int>(y); }
void Move(int b, float x, float y) { g_mouse[2] = b + static_cast<int>(x + y); }

TEST_F(Lifecycle, MouseForwardingOnlyToSetHandlers) {
  kernel.OnMouseDown(1, 2, 3);  // no handlers: nothing happens
  kernel.m_pfnMouseDown = &Down;
  kernel.m_pfnMouseUp = &Up;
  kernel.m_pfnMouseMove = &Move;
  kernel.OnMouseDown(2, 30, 40);
  kernel.OnMouseUp(4, 30, 40);
  kernel.OnMouseMove(1, 30, 40);
  EXPECT_EQ(g_mouse[0], 2030);
  EXPECT_EQ(g_mouse[1], 4040);
  EXPECT_EQ(g_mouse[2], 71);
}

}  // namespace
