/*
 * Drives the kernel through its lifecycle using fake platform, media and renderer objects. It
 * covers the clock that Play, Goto, Stop and Tick move, the render passes of one frame, music
 * loading through UpdateSettings, and the order of Init, UpdateSettings and Shutdown across the
 * node tree and resources. It also checks mouse dispatch. Fake music, probe nodes and trace
 * capture all append to the shared FakeMediaLog, so one vector shows the order in which they were
 * called. The Lifecycle fixture declares its members so that the log is cleared and the clock set
 * before the kernel is built, and the kernel is destroyed before the renderer and platform it
 * uses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "kernel/BaseResource.h"
#include "kernel/DemoSettings.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/FakeMedia.h"
#include "kernel/Kernel.h"
#include "kernel/NamedList.h"
#include "tests/support/KernelTeardown.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/TraceCapture.h"

namespace {

// Its constructor clears the shared media log. As the fixture's first member it runs before the
// platform and kernel exist, so no entry from an earlier test remains.
struct ResetFakes {
  ResetFakes() { FakeMediaLog().clear(); }
};

struct Lifecycle : testing::Test {
  Lifecycle() { kernel.lent = {&renderer}; }
  ResetFakes reset;
  FakePlatform platform{1000};  // the kernel starts at tick 1000
  RecordingRenderer renderer;
  // Declared after platform and renderer, so it is built with the fake clock already at 1000 ms
  // and is destroyed before both.
  ScopedKernel kernel;
  DemoSettings& s() { return *kernel.m_pSettings; }
};

TEST_F(Lifecycle, SettingsStartValues) {
  EXPECT_EQ(s().m_fWidth, 640.0f);
  EXPECT_EQ(s().m_fHeight, 480.0f);
  EXPECT_EQ(s().m_fLength, 0.0f);
  // 1.0 is the start tick of 1000 ms divided by a thousand.
  EXPECT_EQ(s().m_fLastTick, 1.0f);  // the tick at construction
  for (char c : s().m_szMusic) EXPECT_EQ(c, 0);
  EXPECT_EQ(s().m_fSpeed, 0.0f);
}

TEST_F(Lifecycle, GetTimeIsMillisecondsOverAThousand) {
  // Setting the fake clock directly shows that GetTime reads it on each call: 1500 ms gives 1.5.
  platform.clock.ms = 1500;
  EXPECT_EQ(kernel.GetTime(), 1.5f);
}

// One row of the clock table: the demo length, the speed and goto time set before the tick, the
// milliseconds the clock advances, the time expected after one Tick, and whether a renderer is
// attached.
struct ClockCase {
  const char* what;
  float length, speed, gotoTime;
  uint32_t elapsedMs;
  float expected;
  bool renderer = true;
};

// Lets test output name a failing row by its description instead of by its bytes.
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.what; }

class Clock : public Lifecycle, public testing::WithParamInterface<ClockCase> {};

TEST_P(Clock, TickAdvancesAndClamps) {
  const ClockCase& c = GetParam();
  s().m_fLength = c.length;
  if (c.renderer) kernel.m_pRenderer = &renderer;
  // Play and Goto run at the clock's current tick, so the milliseconds added next are what Tick
  // scales by the speed.
  kernel.Play(c.speed);
  kernel.Goto(c.gotoTime);
  platform.clock.ms += c.elapsedMs;
  kernel.Tick();
  EXPECT_FLOAT_EQ(s().m_fTime, c.expected) << c.what;
  // A frame even when the time stands still; none without a renderer.
  EXPECT_EQ(renderer.presents, c.renderer ? 1 : 0) << c.what;
}

// Speed 2 from goto 1 over 250 ms gives 1 + 0.25 * 2 = 1.5. Goto 2.8 plus 0.5 s would be 3.3 and
// is held at length 3. Speed -1 from 0.2 over 0.5 s would be -0.3 and is held at 0. A length of 0
// or below keeps the time at 0.
INSTANTIATE_TEST_SUITE_P(
    Table, Clock,
    testing::Values(ClockCase{"plays at speed 1", 10, 1, 2, 500, 2.5f},
                    ClockCase{"speed 0 stands still", 10, 0, 2, 500, 2.0f},
                    ClockCase{"speed 2", 10, 2, 1, 250, 1.5f},
                    ClockCase{"stops at the length", 3, 1, 2.8f, 500, 3.0f},
                    ClockCase{"goto past the length is clamped", 3, 0, 7, 0, 3.0f},
                    ClockCase{"length 0 holds 0", 0, 1, 0, 500, 0.0f},
                    ClockCase{"backwards stops at 0", 10, -1, 0.2f, 500, 0.0f},
                    ClockCase{"negative length holds 0", -5, 1, 1, 500, 0.0f},
                    ClockCase{"without a renderer the clock still moves", 10, 1, 0, 1000, 1.0f,
                              false}));

// Play starts at tick 1000 and 2000 ms pass before Goto(10); the next Tick lands on 12, so Goto
// set the time without restarting the elapsed count begun by Play. After Stop the time stays at
// 12, though one second passed before Stop and another after it.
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

// The six brackets come from three passes of two sub-passes each. The time 1.25 appears three
// times in each BeginPass, and flags=80 repeats m_iRenderFlags unchanged.
TEST_F(Lifecycle, TickRendersSixBracketsThenPresents) {
  s().m_fLength = 10;
  s().m_iRenderFlags = 80;
  kernel.m_pRenderer = &renderer;
  kernel.Goto(1.25f);
  kernel.Tick();
  // Each bracket holds the root's own transform, without a window test or
  // a push; the frame is presented once, after the last bracket.
  std::vector<std::string> expected;
  for (int pass = 1; pass <= 3; ++pass)
    for (int sub = 0; sub <= 1; ++sub) {
      const std::string ps = std::to_string(pass) + "," + std::to_string(sub);
      expected.push_back("BeginPass(" + ps + ",t=1.25,1.25,1.25,flags=80)");
      for (const char* call : {"Translate(0,0,0)", "Rotate(0,0,0,1)", "Scale(1,1,1)",
                               "SetColor(1,1,1,1,0)"})
        expected.push_back(call);
      expected.push_back("EndPass(" + ps + ")");
    }
  expected.push_back("Present()");
  EXPECT_EQ(renderer.calls, expected);
}

TEST_F(Lifecycle, MusicFollowsPlayStopAndGoto) {
  // The fake music class logs every call. The log below shows that UpdateSettings initialises and
  // loads it, and that Play, Goto and Stop are passed on in call order.
  kernel.RegisterPluginClass(new FakeMusic("mMP3"));
  BaseResource* song = new BaseResource("song.mp3");
  kernel.m_pResources->AddNamed(song, song->m_szName);
  std::strcpy(s().m_szMusic, "song.mp3");
  EXPECT_TRUE(kernel.UpdateSettings());
  ASSERT_NE(kernel.m_pMusic, nullptr);
  // m_szLoadedMusic keeps the name that was handled, which later updates compare against.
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
  // Another name replaces it; the old object is deinitialised and abandoned.
  std::strcpy(s().m_szMusic, "other.mp3");
  kernel.UpdateSettings();
  // The kernel no longer holds the old music object, so the test takes ownership of it to free it.
  Owned<BasePlugin> abandoned(music);
  EXPECT_NE(kernel.m_pMusic, music);
  EXPECT_EQ(FakeMediaLog(), (std::vector<std::string>{"mMP3 deinit", "mMP3 init"}));
}

struct NoMusicCase {
  const char* what;
  const char* name;
  std::vector<std::string> loads;  // library attempts of the first update
};

void PrintTo(const NoMusicCase& c, std::ostream* os) { *os << c.what; }

class NoMusic : public Lifecycle, public testing::WithParamInterface<NoMusicCase> {};

// The name is recorded as loaded even though nothing came of it, so the second UpdateSettings
// makes no further library attempts. Play and Goto then only move the clock.
TEST_P(NoMusic, LeavesOnlyTheClockAndIsNotRetried) {
  const NoMusicCase& c = GetParam();
  kernel.RegisterPluginClass(new FakeTexture("tJPG"));
  std::strcpy(s().m_szMusic, c.name);
  kernel.UpdateSettings();
  EXPECT_EQ(kernel.m_pMusic, nullptr);
  EXPECT_STREQ(s().m_szLoadedMusic, c.name);
  EXPECT_EQ(platform.loader.loads, c.loads);
  kernel.UpdateSettings();
  EXPECT_EQ(platform.loader.loads, c.loads);
  s().m_fLength = 10;
  kernel.Play(1);
  kernel.Goto(4);
  EXPECT_EQ(s().m_fSpeed, 1.0f);
  EXPECT_EQ(s().m_fTime, 4.0f);
  EXPECT_TRUE(FakeMediaLog().empty()) << "no texture is initialised as music";
}

// tune.ogg tries a texture library and then a music library, and both are missing. ab is too
// short, so nothing is tried. photo.jpg finds the registered texture class, which is not taken as
// music.
INSTANTIATE_TEST_SUITE_P(
    Table, NoMusic,
    testing::Values(NoMusicCase{"no class for the extension", "tune.ogg",
                                {"plug_tOGG.dll", "plug_mOGG.dll"}},
                    NoMusicCase{"a name of fewer than four characters", "ab", {}},
                    NoMusicCase{"a texture class answers", "photo.jpg", {}}));

// A node that logs its jumps into the media log, so that they line up with
// the music's and the trace's.
class GotoProbe : public BasePlugin {
 public:
  GotoProbe() : BasePlugin("probe") {}
  // Prints the three times it receives. The expected text shows that a child of the root gets the
  // goto value as its time, local time and parent time.
  void Goto(TimeInfo t) override {
    FakeMediaLog().push_back("node goto " + std::to_string(t.m_fTime) + "," +
                             std::to_string(t.m_fLocalTime) + "," + std::to_string(t.m_fParentTime));
  }
};

// The trace text for the music step is written whether or not music is loaded. With music loaded,
// its goto falls between that text and the root's.
TEST_F(Lifecycle, GotoTracesBeforeTheMusicAndBeforeTheRoot) {
  kernel.m_pRootNode->m_pChildren->AddUnnamed(new GotoProbe());
  {
    // TraceCapture routes trace texts into the media log while it lives, so the block scope ends
    // the capture before the check.
    TraceCapture trace(&FakeMediaLog());
    kernel.Goto(2.5f);
  }
  const std::string node = "node goto 2.500000,2.500000,2.500000";
  EXPECT_EQ(FakeMediaLog(), (std::vector<std::string>{"kernel->goto: 2.500000\n",
                                                      "kernel->goto: music\n",
                                                      "kernel->goto: root.\n", node}))
      << "the music text comes also without music";
  // Registering a music class and naming a song lets UpdateSettings create the music, so the
  // second Goto also reaches it.
  kernel.RegisterPluginClass(new FakeMusic("mMP3"));
  std::strcpy(s().m_szMusic, "song.mp3");
  kernel.UpdateSettings();
  FakeMediaLog().clear();
  {
    TraceCapture trace(&FakeMediaLog());
    kernel.Goto(2.5f);
  }
  EXPECT_EQ(FakeMediaLog(),
            (std::vector<std::string>{"kernel->goto: 2.500000\n", "kernel->goto: music\n",
                                      "mMP3 goto 2.5", "kernel->goto: root.\n", node}));
}

// A node and a resource that log their lifecycle calls.
class Logged : public BaseResource {
 public:
  Logged(const char* name, std::vector<std::string>* log) : BaseResource(name), log_(log) {}
  bool Init() override { return Note("init"); }
  bool Deinit() override { return Note("deinit"); }
  bool UpdateSettings() override { return Note("update"); }

 private:
  // Appends the call's name followed by this object's name and reports success, so every lifecycle
  // call on it succeeds.
  bool Note(const char* what) {
    log_->push_back(std::string(what) + " " + m_szName);
    return true;
  }
  // Not owned: it points at a log kept by whoever created the object.
  std::vector<std::string>* log_;
};

// The trace texts go into the same log, so they line up with the calls.
struct Traced : Lifecycle {
  // Adds one node under the root and two named resources; their log entries show the order in
  // which the kernel visits each.
  void SetUp() override {
    kernel.m_pRootNode->m_pChildren->AddUnnamed(new Logged("node", &log));
    kernel.m_pResources->AddNamed(new Logged("res1", &log), "res1");
    kernel.m_pResources->AddNamed(new Logged("res2", &log), "res2");
  }
  std::vector<std::string> log;
  // Declared after log, so it is constructed once the log it writes into exists.
  TraceCapture trace{&log};
};

TEST_F(Traced, InitUpdateAndShutdownOrders) {
  kernel.m_pRenderer = &renderer;
  // Init visits the node tree before the resources and brackets those calls with its two trace
  // texts.
  EXPECT_TRUE(kernel.Init());
  EXPECT_EQ(log, (std::vector<std::string>{"Kernel::Init()\n", "init node", "init res1",
                                           "init res2", "Kernel::Init() >> done\n"}));
  log.clear();
  // 320.9 is truncated to 320 in the SetMode call, and the height keeps its start value of 480.
  s().m_fWidth = 320.9f;
  s().m_bFullscreen = 1;
  renderer.setModeResult = false;
  EXPECT_FALSE(kernel.UpdateSettings());  // display failed; the update still ran
  EXPECT_EQ(renderer.calls.front(), "SetMode(320,480,1)");
  // Updates run the resources first and the node last, inside the critical section, and the flag
  // is back to 0 afterwards.
  EXPECT_EQ(log, (std::vector<std::string>{"Kernel::BeginCriticalSection()\n", "update res1",
                                           "update res2", "update node",
                                           "Kernel::EndCriticalSection()\n"}));
  EXPECT_EQ(kernel.m_bInCriticalSection, 0);
  log.clear();
  renderer.Clear();
  // Shutdown closes the display once, then deinitialises the node first and the resources in the
  // order they were added.
  EXPECT_TRUE(kernel.Shutdown());
  EXPECT_EQ(renderer.calls, std::vector<std::string>{"CloseDisplay()"});
  EXPECT_EQ(log, (std::vector<std::string>{"deinit node", "deinit res1", "deinit res2"}));
}

// Without a renderer nothing calls SetMode or CloseDisplay, yet both calls still report success
// and reach every object.
TEST_F(Traced, WithoutARendererUpdateAndShutdownStillReachTheTree) {
  EXPECT_TRUE(kernel.UpdateSettings());
  EXPECT_TRUE(kernel.Shutdown());
  EXPECT_EQ(log, (std::vector<std::string>{"Kernel::BeginCriticalSection()\n", "update res1",
                                           "update res2", "update node",
                                           "Kernel::EndCriticalSection()\n", "deinit node",
                                           "deinit res1", "deinit res2"}));
}

// Each handler writes its own slot with a value built from different arguments, so a mix-up would
// show as a wrong number. Down(2, 30, 40) gives 2 * 1000 + 30 = 2030, Up(4, 30, 40) gives 4040,
// and Move(1, 30, 40) gives 1 + 70 = 71.
int g_mouse[3];
void Down(int b, float x, float) { g_mouse[0] = b * 1000 + static_cast<int>(x); }
void Up(int b, float, float y) { g_mouse[1] = b * 1000 + static_cast<int>(y); }
void Move(int b, float x, float y) { g_mouse[2] = b + static_cast<int>(x + y); }

TEST_F(Lifecycle, EachMouseEntryReachesOnlyItsOwnHandler) {
  std::fill(g_mouse, g_mouse + 3, -1);
  kernel.m_pfnMouseDown = &Down;
  kernel.OnMouseUp(4, 30, 40);  // no up or move handler: nothing happens
  kernel.OnMouseMove(1, 30, 40);
  EXPECT_EQ(g_mouse[0], -1);
  kernel.OnMouseDown(2, 30, 40);
  EXPECT_EQ(g_mouse[0], 2030);
  EXPECT_EQ(g_mouse[1], -1);
  EXPECT_EQ(g_mouse[2], -1);
  kernel.m_pfnMouseUp = &Up;
  kernel.m_pfnMouseMove = &Move;
  kernel.OnMouseUp(4, 30, 40);
  kernel.OnMouseMove(1, 30, 40);
  EXPECT_EQ(g_mouse[1], 4040);
  EXPECT_EQ(g_mouse[2], 71);
}

}  // namespace
