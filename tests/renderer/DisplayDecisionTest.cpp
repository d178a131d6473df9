// Opening, closing and presenting over a fake platform: which window is
// asked for, which boxes are shown, and what the renderer reports.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "renderer/DisplayState.h"
#include "tests/renderer/FakeDisplayPlatform.h"
#include "tests/support/FakePlatform.h"
#include "kernel/Kernel.h"
#include "renderer/rOGL.h"
#include "tests/support/KernelTeardown.h"

namespace {

// A renderer over FakeDisplayPlatform, which records windows, calls and boxes. The shared display
// state is reset before each test, and again after the display is closed, so no test sees another
// test's window or mode.
class DisplayDecisionTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetDisplayState(); }
  void TearDown() override {
    renderer.CloseDisplay();
    ResetDisplayState();
  }
  // Flattens recorded boxes to "text | caption", the form the expected lists use.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const RecordedMessage& m : fake.messages) out.push_back(m.text + " | " + m.caption);
    return out;
  }

  FakeDisplayPlatform fake;
  // The caption tests set this clock's ms before each Present.
  FakePlatform platform{0, &fake};
  rOGL renderer;
};

// The exact text of the full-screen fallback question. kAsk pairs it with its caption.
const char kQuestion[] =
    "The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use Windowed Mode "
    "Instead?";

// One open scenario: the requested mode, how the fake behaves, the answer given to the question,
// and every outcome expected from it.
struct OpenCase {
  const char* name;
  int fullscreen;
  bool modeListed;
  bool fullscreenWindowRefused;  // listed, but the full-screen window cannot be made
  MessageAnswer answer;
  bool opens;
  std::vector<bool> requests;  // full screen or not, each window asked for in order
  bool cursorVisible;          // while open
  std::vector<std::string> messages;
};

// Lets gtest print a case by its name in failure output.
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class OpenDecision : public DisplayDecisionTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenDecision, AsksForTheRightWindowAndShowsTheRightBoxes) {
  const OpenCase& c = GetParam();
  // An empty mode list means the requested 640x480 is not offered.
  if (!c.modeListed) fake.modes.clear();
  fake.failFullscreenWindow = c.fullscreenWindowRefused;
  fake.answers.push_back(c.answer);
  EXPECT_EQ(renderer.SetMode(640, 480, c.fullscreen), c.opens);
  EXPECT_EQ(Texts(), c.messages);
  EXPECT_EQ(fake.windowOpen, c.opens);
  EXPECT_EQ(fake.cursorVisible, c.cursorVisible);
  std::vector<bool> requests;
  for (const WindowRequest& r : fake.windowRequests) {
    requests.push_back(r.fullscreen);
    // Every window request is checked. A windowed request is topmost and a full-screen one is not,
    // and each has the title "bajs" and a size of 640x480.
    EXPECT_EQ(r.topmost, !r.fullscreen);  // a window stays above the others
    EXPECT_STREQ(r.title, "bajs");
    EXPECT_EQ(r.width, 640);
    EXPECT_EQ(r.height, 480);
  }
  EXPECT_EQ(requests, c.requests);
  // True only when the open succeeded and its last request was full screen. For example,
  // WindowRefusedYes asks {true, false}, ends windowed, and so expects no restore.
  const bool fullscreenOpen = c.opens && c.requests.back();
  if (c.opens) {
    // A successful open asks for 32-bit colour, 16-bit depth, no stencil, no alpha and double
    // buffering.
    EXPECT_EQ(fake.lastWindow.format.colorBits, 32);
    EXPECT_EQ(fake.lastWindow.format.depthBits, 16);
    EXPECT_EQ(fake.lastWindow.format.stencilBits, 0);
    EXPECT_EQ(fake.lastWindow.format.alphaBits, 0);
    EXPECT_TRUE(fake.lastWindow.format.doubleBuffer);
  }
  // Closing puts the display mode back only after a real mode change.
  renderer.CloseDisplay();
  // Of the cases in the table, only FullscreenOffered expects a restore here.
  EXPECT_EQ(fake.restoreCount, fullscreenOpen ? 1 : 0);
  EXPECT_TRUE(fake.cursorVisible);
  EXPECT_FALSE(fake.windowOpen);
}

// The boxes as Texts() renders them. The question carries the caption "Kivu GL", and the closing
// notice carries "ERROR".
const std::string kAsk = std::string(kQuestion) + " | Kivu GL";
const std::string kClose = "Program Will Now Close. | ERROR";

// Fields follow OpenCase order. RefusedNo: full screen is asked for an unlisted mode, the answer
// is No, no window is requested, both boxes show, and the open fails. WindowRefusedYes: the listed
// mode's full-screen window fails, Yes is answered, and a second, windowed request succeeds.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenDecision,
    ::testing::Values(
        OpenCase{"Windowed", 0, true, false, MessageAnswer::No, true, {false}, true, {}},
        OpenCase{"FullscreenOffered", 1, true, false, MessageAnswer::No, true, {true}, false, {}},
        OpenCase{"RefusedYes", 1, false, false, MessageAnswer::Yes, true, {false}, true, {kAsk}},
        OpenCase{"RefusedNo", 1, false, false, MessageAnswer::No, false, {}, true, {kAsk, kClose}},
        OpenCase{"WindowedNeverAsks", 0, false, false, MessageAnswer::No, true, {false}, true, {}},
        // Listed, but the display will not take it when the window is made.
        OpenCase{"WindowRefusedYes", 1, true, true, MessageAnswer::Yes, true, {true, false}, true,
                 {kAsk}},
        OpenCase{"WindowRefusedNo", 1, true, true, MessageAnswer::No, false, {true}, true,
                 {kAsk, kClose}},
        OpenCase{"WindowedIsNeverFullscreen", 0, true, true, MessageAnswer::No, true, {false},
                 true, {}}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

// After a refused full-screen window and Yes, two CreateWindow calls come before the one context.
// Closing then runs the teardown calls in the reverse order of opening, ending with StopVideo.
TEST_F(DisplayDecisionTest, WindowAfterARefusedFullscreenWindowNeverHidesTheCursor) {
  fake.failFullscreenWindow = true;
  fake.answers.push_back(MessageAnswer::Yes);
  ASSERT_TRUE(renderer.SetMode(640, 480, 1));
  const std::vector<std::string> expected = {"StartVideo",   "CreateWindow",  "CreateWindow",
                                             "CreateContext", "MakeCurrent", "ShowWindow"};
  EXPECT_EQ(fake.calls, expected);
  fake.calls.clear();
  renderer.CloseDisplay();
  const std::vector<std::string> closing = {"ReleaseCurrent", "DeleteContext", "DestroyWindow",
                                            "StopVideo"};
  EXPECT_EQ(fake.calls, closing);
}

// failWindow makes every window fail, so the windowed retry after Yes fails too. There are two
// requests, the second windowed, then the window-creation box. No restore happens, since nothing
// full-screen ever opened.
TEST_F(DisplayDecisionTest, WindowThatCannotBeMadeAfterYesIsAWindowCreationError) {
  fake.failWindow = true;
  fake.answers.push_back(MessageAnswer::Yes);
  EXPECT_FALSE(renderer.SetMode(640, 480, 1));
  EXPECT_EQ(Texts(), (std::vector<std::string>{kAsk, "Window Creation Error. | ERROR"}));
  ASSERT_EQ(fake.windowRequests.size(), 2u);
  EXPECT_FALSE(fake.windowRequests[1].fullscreen);
  EXPECT_EQ(fake.restoreCount, 0);
  EXPECT_TRUE(fake.cursorVisible);
}

// Both kinds of refusal are tried on the same renderer: an unlisted mode, and a listed mode
// refused when the window is made. Here no answer is queued and the open fails. The question uses
// Yes/No with a warning icon, and the closing notice uses Ok with an error icon.
TEST_F(DisplayDecisionTest, QuestionAndRefusalUseTheirButtonsAndIcons) {
  for (bool listed : {false, true}) {
    SCOPED_TRACE(listed ? "listed mode refused at the window" : "mode not listed");
    fake.modes.clear();
    if (listed) fake.modes.push_back({640, 480});
    fake.failFullscreenWindow = listed;
    fake.messages.clear();
    EXPECT_FALSE(renderer.SetMode(640, 480, 1));
    ASSERT_EQ(fake.messages.size(), 2u);
    EXPECT_EQ(fake.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(fake.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(fake.messages[1].buttons, MessageButtons::Ok);
    EXPECT_EQ(fake.messages[1].icon, MessageIcon::Error);
  }
}

// failure points at one of the fake's bool fail switches, and the test sets it through .* on its
// own fake. Cases open full screen unless they say otherwise.
struct FailureCase {
  const char* name;
  bool FakeDisplayPlatform::*failure;
  const char* message;
  int fullscreen = 1;
};

class OpenFailure : public DisplayDecisionTest,
                    public ::testing::WithParamInterface<FailureCase> {};

TEST_P(OpenFailure, ReportsFalseWithItsBoxAndLeavesNothingOpen) {
  const FailureCase& c = GetParam();
  fake.*(c.failure) = true;
  EXPECT_FALSE(renderer.SetMode(640, 480, c.fullscreen));
  ASSERT_EQ(fake.messages.size(), 1u);
  EXPECT_EQ(fake.messages[0].text, c.message);
  EXPECT_EQ(fake.messages[0].caption, "ERROR");
  EXPECT_EQ(fake.messages[0].buttons, MessageButtons::Ok);
  EXPECT_EQ(fake.messages[0].icon, MessageIcon::Warning);
  EXPECT_FALSE(fake.windowOpen);
  EXPECT_FALSE(fake.contextOpen);
  EXPECT_TRUE(fake.cursorVisible);  // a full-screen attempt shows the cursor again
  // Nothing is left that a later open would trip over.
  fake.*(c.failure) = false;
  fake.messages.clear();
  EXPECT_TRUE(renderer.SetMode(640, 480, 0));
  EXPECT_TRUE(fake.messages.empty());
}

// Every failure box has the caption ERROR, an Ok button and a warning icon. The message text alone
// tells the failing step apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenFailure,
    ::testing::Values(
        FailureCase{"Video", &FakeDisplayPlatform::failStartVideo,
                    "Failed To Register The Window Class."},
        // In full screen this is a refused mode (above).
        FailureCase{"Window", &FakeDisplayPlatform::failWindow, "Window Creation Error.", 0},
        FailureCase{"Context", &FakeDisplayPlatform::failContext,
                    "Can't Create A GL Rendering Context."},
        FailureCase{"Activate", &FakeDisplayPlatform::failMakeCurrent,
                    "Can't Activate The GL Rendering Context."}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// A zero width gets the same box text as a failed window, and no window is left open.
TEST_F(DisplayDecisionTest, ZeroSizeIsRefusedBeforeAnyWindow) {
  EXPECT_FALSE(renderer.SetMode(0, 480, 0));
  EXPECT_FALSE(fake.windowOpen);
  ASSERT_EQ(fake.messages.size(), 1u);
  EXPECT_EQ(fake.messages[0].text, "Window Creation Error.");
}

// OpenDefaultWindow opens windowed at width 640. The window is shown only after its context has
// been made current.
TEST_F(DisplayDecisionTest, OpeningShowsTheWindowAfterTheContext) {
  ASSERT_TRUE(renderer.OpenDefaultWindow());
  const std::vector<std::string> expected = {"StartVideo", "CreateWindow", "CreateContext",
                                             "MakeCurrent", "ShowWindow"};
  EXPECT_EQ(fake.calls, expected);
  EXPECT_FALSE(fake.lastWindow.fullscreen);
  EXPECT_EQ(renderer.m_iWidth, 640);
}

// A second SetMode fully tears down the open display (release, delete context, destroy window,
// stop video) before starting again. The new size reaches both the window and the renderer's
// m_iHeight.
TEST_F(DisplayDecisionTest, SetModeClosesTheOpenWindowFirst) {
  ASSERT_TRUE(renderer.SetMode(640, 480, 0));
  fake.calls.clear();
  ASSERT_TRUE(renderer.SetMode(320, 200, 0));
  const std::vector<std::string> expected = {
      "ReleaseCurrent", "DeleteContext", "DestroyWindow", "StopVideo",  "StartVideo",
      "CreateWindow",   "CreateContext", "MakeCurrent",   "ShowWindow"};
  EXPECT_EQ(fake.calls, expected);
  EXPECT_EQ(fake.lastWindow.width, 320);
  EXPECT_EQ(renderer.m_iHeight, 200);
}

// With release and destroy failing, the first close shows two SHUTDOWN ERROR boxes with the
// information icon. The second close returns true and shows nothing, so the first close marks the
// display closed despite its failures.
TEST_F(DisplayDecisionTest, CloseTwiceShowsNothingTheSecondTime) {
  ASSERT_TRUE(renderer.SetMode(640, 480, 0));
  fake.failRelease = fake.failDestroy = true;
  renderer.CloseDisplay();
  const std::vector<std::string> first = {"Release Of DC And RC Failed. | SHUTDOWN ERROR",
                                          "Could Not Release hWnd. | SHUTDOWN ERROR"};
  EXPECT_EQ(Texts(), first);
  for (const RecordedMessage& m : fake.messages) EXPECT_EQ(m.icon, MessageIcon::Information);
  fake.messages.clear();
  EXPECT_TRUE(renderer.CloseDisplay());
  EXPECT_TRUE(fake.messages.empty());
}

// With no window, the position is only stored: there is no platform call and the result is true.
// With a window open, the window moves and keeps its current size, as the recorded "MoveWindow
// 30,40 640x480" shows.
TEST_F(DisplayDecisionTest, WindowPositionIsKeptForTheNextOpenAndMovesAnOpenWindow) {
  EXPECT_TRUE(renderer.SetWindowPosition(10, 20));
  EXPECT_TRUE(fake.calls.empty());
  ASSERT_TRUE(renderer.SetMode(640, 480, 0));
  EXPECT_EQ(fake.lastWindow.x, 10);
  EXPECT_EQ(fake.lastWindow.y, 20);
  EXPECT_TRUE(renderer.SetWindowPosition(30, 40));
  EXPECT_EQ(fake.calls.back(), "MoveWindow 30,40 640x480");
}

// Shows one Ok box with an empty caption and returns true.
TEST_F(DisplayDecisionTest, ConfigDialogIsAPlainBox) {
  EXPECT_TRUE(renderer.ShowConfigDialog());
  ASSERT_EQ(fake.messages.size(), 1u);
  EXPECT_EQ(fake.messages[0].text, "ROGL Configuration Dialog");
  EXPECT_EQ(fake.messages[0].caption, "");
  EXPECT_EQ(fake.messages[0].buttons, MessageButtons::Ok);
}

// Present swaps only while a window is open, so swapCount stays 0 both before the first open and
// after a close.
TEST_F(DisplayDecisionTest, PresentWithoutAWindowDoesNothing) {
  renderer.Present();
  EXPECT_EQ(fake.swapCount, 0);
  ASSERT_TRUE(renderer.SetMode(640, 480, 0));
  renderer.CloseDisplay();
  renderer.Present();
  EXPECT_EQ(fake.swapCount, 0);
}

// Two clock readings in ms, one for each of two Presents, and the title expected after the second.
struct CaptionCase {
  uint32_t previous, now;
  const char* caption;
};

class PresentCaption : public DisplayDecisionTest,
                       public ::testing::WithParamInterface<CaptionCase> {};

// The caption comes from the gap between the last two Presents as 1000 / gap, rounded down, with a
// zero gap shown like a gap of 1. For example, 116 - 100 = 16 gives 62, and 1101 - 100 = 1001
// gives 0. The swap happens on every Present.
TEST_P(PresentCaption, ShowsTheFrameRateOfTheLastFrame) {
  ASSERT_TRUE(renderer.SetMode(640, 480, 0));
  EXPECT_EQ(fake.title, "bajs");
  platform.clock.ms = GetParam().previous;
  renderer.Present();
  platform.clock.ms = GetParam().now;
  renderer.Present();
  EXPECT_EQ(fake.title, GetParam().caption);
  EXPECT_EQ(fake.swapCount, 2);
}

// The gap is taken unsigned: 0x10 - 0xFFFFFFF0 wraps to 0x20 = 32 ms, which gives 31.
INSTANTIATE_TEST_SUITE_P(Cases, PresentCaption,
                         ::testing::Values(CaptionCase{100, 116, "~62 fps"},
                                           CaptionCase{100, 100, "~1000 fps"},
                                           CaptionCase{100, 101, "~1000 fps"},
                                           CaptionCase{100, 103, "~333 fps"},
                                           CaptionCase{100, 1101, "~0 fps"},
                                           // the counter wraps: an unsigned difference
                                           CaptionCase{0xFFFFFFF0u, 0x00000010u, "~31 fps"}));

// Mouse handlers the kernel forwards to.
std::vector<std::string> g_mouse;
// The mouse handlers record each forwarded call as "kind button x y", with the coordinates cut to
// int. The tests compare the first record.
void OnDown(int b, float x, float y) {
  g_mouse.push_back("down " + std::to_string(b) + " " + std::to_string(int(x)) + " " + std::to_string(int(y)));
}
void OnUp(int b, float x, float y) {
  g_mouse.push_back("up " + std::to_string(b) + " " + std::to_string(int(x)) + " " + std::to_string(int(y)));
}
void OnMove(int b, float x, float y) {
  g_mouse.push_back("move " + std::to_string(b) + " " + std::to_string(int(x)) + " " + std::to_string(int(y)));
}

// Builds an event from its type, button, key state and position. The defaults give a bare event of
// that type.
InputEvent Event(InputEvent::Type type, int button = 0, unsigned keyState = 0, int x = 0, int y = 0) {
  InputEvent e;
  e.type = type;
  e.button = button;
  e.keyState = keyState;
  e.x = x;
  e.y = y;
  return e;
}

// forwarded is the first record g_mouse holds after one Present.
struct EventCase {
  const char* name;
  InputEvent event;
  bool setsKey;
  const char* forwarded;  // "" when nothing reaches the kernel
};

class WindowEvents : public DisplayDecisionTest, public ::testing::WithParamInterface<EventCase> {};

// One Present takes the queued event. KeyDown and KeyUp both raise a single key flag, which
// IsKeyDown reports for any code, so 27 and 1 read the same. Mouse events go to the kernel's
// handlers, and no event closes the window.
TEST_P(WindowEvents, ReachTheKernelOrTheKeyFlag) {
  ScopedKernel kernel;
  kernel.m_pfnMouseDown = OnDown;
  kernel.m_pfnMouseUp = OnUp;
  kernel.m_pfnMouseMove = OnMove;
  renderer.m_pKernel = &kernel;
  g_mouse.clear();
  ASSERT_TRUE(renderer.SetMode(640, 480, 0));
  fake.events.push_back(GetParam().event);
  renderer.Present();
  EXPECT_EQ(renderer.IsKeyDown(27), GetParam().setsKey);
  EXPECT_EQ(renderer.IsKeyDown(1), GetParam().setsKey);
  const std::string forwarded = g_mouse.empty() ? "" : g_mouse[0];
  EXPECT_EQ(forwarded, GetParam().forwarded);
  EXPECT_TRUE(fake.windowOpen);  // nothing closes the window
}

// In MoveKeyState, a move passes its key state 0x11 where a button goes, so the handler sees 17.
// In MoveOutside, -1 and -2 arrive as 65535 and 65534.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowEvents,
    ::testing::Values(
        EventCase{"KeyDown", Event(InputEvent::KeyDown), true, ""},
        EventCase{"KeyUp", Event(InputEvent::KeyUp), true, ""},
        EventCase{"SystemKey", Event(InputEvent::SystemKey), false, ""},
        EventCase{"CloseRequest", Event(InputEvent::CloseRequest), false, ""},
        EventCase{"Other", Event(InputEvent::Other), false, ""},
        EventCase{"LeftDown", Event(InputEvent::ButtonDown, 1, 0, 5, 7), false, "down 1 5 7"},
        EventCase{"RightUp", Event(InputEvent::ButtonUp, 2, 0, 639, 479), false, "up 2 639 479"},
        EventCase{"MiddleDown", Event(InputEvent::ButtonDown, 4, 0, 1, 2), false, "down 4 1 2"},
        EventCase{"MoveKeyState", Event(InputEvent::MouseMove, 0, 0x11, 3, 4), false,
                  "move 17 3 4"},
        // Coordinates travel as unsigned 16-bit words.
        EventCase{"MoveOutside", Event(InputEvent::MouseMove, 0, 0, -1, -2), false,
                  "move 0 65535 65534"}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

// Each Present takes one event from the queue. The first takes the close request and the second
// the move, leaving one event. Only the third reaches the key and raises the flag.
TEST_F(DisplayDecisionTest, OneEventPerFrame) {
  ASSERT_TRUE(renderer.SetMode(640, 480, 0));
  fake.events = {Event(InputEvent::CloseRequest), Event(InputEvent::MouseMove),
                 Event(InputEvent::KeyDown)};
  renderer.Present();
  renderer.Present();
  EXPECT_FALSE(renderer.IsKeyDown(27));
  EXPECT_EQ(fake.events.size(), 1u);
  renderer.Present();
  EXPECT_TRUE(renderer.IsKeyDown(27));
  // The flag is never cleared.
  renderer.Present();
  EXPECT_TRUE(renderer.IsKeyDown(27));
}

// The static WindowProc forwards only through the newest renderer. Once that renderer is deleted,
// events go nowhere and do not fall back to the fixture's older renderer. A newer renderer with no
// kernel forwards nothing.
TEST_F(DisplayDecisionTest, MouseInputGoesToTheNewestRendererAndNeverToAGoneOne) {
  ScopedKernel kernel;
  kernel.m_pfnMouseDown = OnDown;
  g_mouse.clear();
  rOGL* newer = new rOGL();
  newer->m_pKernel = &kernel;
  rOGL::WindowProc(Event(InputEvent::ButtonDown, 1));
  EXPECT_EQ(g_mouse.size(), 1u);
  delete newer;
  rOGL::WindowProc(Event(InputEvent::ButtonDown, 1));  // no renderer left to forward through
  EXPECT_EQ(g_mouse.size(), 1u);
  rOGL withoutKernel;
  rOGL::WindowProc(Event(InputEvent::ButtonDown, 1));
  EXPECT_EQ(g_mouse.size(), 1u);
}

// CreateClass_rOGL registers the class, and the kernel then makes it by the id "rOGL". The object
// is of the renderer kind, is described as "OpenGL Renderer", has an empty m_szName, loads and
// saves with a null argument, and points back at its kernel.
TEST(RendererPlugin, IdentityAndFactory) {
  ScopedKernel kernel;
  CreateClass_rOGL(&kernel);
  BasePlugin* object = kernel.CreateObject("rOGL", "Renderer");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->Kind(), KindRenderer);
  EXPECT_STREQ(object->Description(), "OpenGL Renderer");
  EXPECT_STREQ(object->m_szName, "");
  EXPECT_TRUE(object->Load(&kernel, nullptr));
  EXPECT_TRUE(object->Save(&kernel, nullptr));
  EXPECT_EQ(object->m_pKernel, &kernel);
  delete object;
}

}  // namespace
