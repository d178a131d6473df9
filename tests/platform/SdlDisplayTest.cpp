// SDL events reduced to what the renderer acts on, and the one-event pump.
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/SdlDisplay.h"

namespace {

// Each builder zeroes the whole event first, so any field a case does not set reads as zero in the
// translation.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, Uint16 mod) {
  SDL_Event e = {};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event ButtonEvent(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e = {};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MotionEvent(Uint32 state, int x, int y) {
  SDL_Event e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.state = state;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event WindowEvent(Uint8 event) {
  SDL_Event e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  return e;
}

SDL_Event Plain(Uint32 type) {
  SDL_Event e = {};
  e.type = type;
  return e;
}

// mods is the modifier state passed beside the event. The mouse-move cases take their shift and
// control bits from it, while key events carry their own mod.
struct TranslateCase {
  const char* name;
  SDL_Event event;
  SDL_Keymod mods;
  InputEvent::Type type;
  int button;
  unsigned keyState;
  int x, y;
};

class TranslateSdl : public ::testing::TestWithParam<TranslateCase> {};

// Every field is compared, so a translation must also leave the unused button, state and
// coordinates at zero.
TEST_P(TranslateSdl, GivesTheRendererItsView) {
  const TranslateCase& c = GetParam();
  const InputEvent e = TranslateSdlEvent(c.event, c.mods);
  EXPECT_EQ(e.type, c.type);
  EXPECT_EQ(e.button, c.button);
  EXPECT_EQ(e.keyState, c.keyState);
  EXPECT_EQ(e.x, c.x);
  EXPECT_EQ(e.y, c.y);
}

// These cases show the mapping. Alt on either side, Alt alone and F10 become SystemKey, while
// Shift leaves a KeyDown. The buttons map left to 1, right to 2 and middle to 4. X1 becomes Other
// with zeroed coordinates. For moves, the held buttons and the modifiers combine in one keyState
// mask. Quit and window close both request closing, and other window events and the wheel become
// Other.
INSTANTIATE_TEST_SUITE_P(
    Cases, TranslateSdl,
    ::testing::Values(
        TranslateCase{"KeyDown", KeyEvent(SDL_KEYDOWN, SDLK_a, KMOD_NONE), KMOD_NONE,
                      InputEvent::KeyDown, 0, 0, 0, 0},
        TranslateCase{"KeyUp", KeyEvent(SDL_KEYUP, SDLK_ESCAPE, KMOD_NONE), KMOD_NONE,
                      InputEvent::KeyUp, 0, 0, 0, 0},
        TranslateCase{"ShiftedKey", KeyEvent(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT), KMOD_NONE,
                      InputEvent::KeyDown, 0, 0, 0, 0},
        TranslateCase{"AltF4", KeyEvent(SDL_KEYDOWN, SDLK_F4, KMOD_LALT), KMOD_NONE,
                      InputEvent::SystemKey, 0, 0, 0, 0},
        TranslateCase{"AltUp", KeyEvent(SDL_KEYUP, SDLK_x, KMOD_RALT), KMOD_NONE,
                      InputEvent::SystemKey, 0, 0, 0, 0},
        TranslateCase{"AltAlone", KeyEvent(SDL_KEYDOWN, SDLK_LALT, KMOD_NONE), KMOD_NONE,
                      InputEvent::SystemKey, 0, 0, 0, 0},
        TranslateCase{"F10", KeyEvent(SDL_KEYDOWN, SDLK_F10, KMOD_NONE), KMOD_NONE,
                      InputEvent::SystemKey, 0, 0, 0, 0},
        TranslateCase{"LeftDown", ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 4),
                      KMOD_NONE, InputEvent::ButtonDown, 1, 0, 3, 4},
        TranslateCase{"RightDown", ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 6),
                      KMOD_NONE, InputEvent::ButtonDown, 2, 0, 5, 6},
        TranslateCase{"MiddleUp", ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 7, 8),
                      KMOD_NONE, InputEvent::ButtonUp, 4, 0, 7, 8},
        TranslateCase{"ExtraButton", ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 7, 8),
                      KMOD_NONE, InputEvent::Other, 0, 0, 0, 0},
        TranslateCase{"MoveLeftHeld", MotionEvent(SDL_BUTTON_LMASK, 10, 20), KMOD_NONE,
                      InputEvent::MouseMove, 0, 0x01, 10, 20},
        TranslateCase{"MoveRightMiddle", MotionEvent(SDL_BUTTON_RMASK | SDL_BUTTON_MMASK, 1, 2),
                      KMOD_NONE, InputEvent::MouseMove, 0, 0x12, 1, 2},
        TranslateCase{"MoveExtras", MotionEvent(SDL_BUTTON_X1MASK | SDL_BUTTON_X2MASK, 0, 0),
                      KMOD_NONE, InputEvent::MouseMove, 0, 0x60, 0, 0},
        TranslateCase{"MoveShiftControl", MotionEvent(0, -1, 5),
                      static_cast<SDL_Keymod>(KMOD_RSHIFT | KMOD_LCTRL), InputEvent::MouseMove,
                      0, 0x0C, -1, 5},
        TranslateCase{"Quit", Plain(SDL_QUIT), KMOD_NONE, InputEvent::CloseRequest, 0, 0, 0, 0},
        TranslateCase{"WindowClose", WindowEvent(SDL_WINDOWEVENT_CLOSE), KMOD_NONE,
                      InputEvent::CloseRequest, 0, 0, 0, 0},
        TranslateCase{"WindowShown", WindowEvent(SDL_WINDOWEVENT_SHOWN), KMOD_NONE,
                      InputEvent::Other, 0, 0, 0, 0},
        TranslateCase{"Wheel", Plain(SDL_MOUSEWHEEL), KMOD_NONE, InputEvent::Other, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<TranslateCase>& info) {
      return std::string(info.param.name);
    });

class SdlPump : public ::testing::Test {
 protected:
  // Video is started for each test and the queue is flushed, so events left from startup or an
  // earlier test never reach PollEvent.
  void SetUp() override {
    ASSERT_TRUE(SdlDisplay().StartVideo()) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override { SdlDisplay().StopVideo(); }
  // An ASSERT in this helper returns only from Push, and the test goes on marked as failed.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
};

// Fifty moves, then a key, then one more move are queued. The first poll must return the newest
// move, 99,98, even though it was queued after the key. The key comes next, and then the queue is
// empty.
TEST_F(SdlPump, TakesOneEventAndLetsAMoveStandForAllQueuedMoves) {
  for (int i = 0; i < 50; ++i) Push(MotionEvent(0, i, 2 * i));
  Push(KeyEvent(SDL_KEYDOWN, SDLK_a, KMOD_NONE));
  Push(MotionEvent(0, 99, 98));
  InputEvent e;
  ASSERT_TRUE(SdlDisplay().PollEvent(e));
  EXPECT_EQ(e.type, InputEvent::MouseMove);
  EXPECT_EQ(e.x, 99);  // the newest position
  EXPECT_EQ(e.y, 98);
  ASSERT_TRUE(SdlDisplay().PollEvent(e));
  EXPECT_EQ(e.type, InputEvent::KeyDown);  // the key waited one frame only
  EXPECT_FALSE(SdlDisplay().PollEvent(e));
}

// No window exists, so DestroyWindow reports false with nothing to destroy.
TEST_F(SdlPump, OffscreenDisplayHasNoModeOfAnotherSize) {
  EXPECT_FALSE(SdlDisplay().HasDisplayMode(123, 45));
  EXPECT_FALSE(SdlDisplay().HasWindow());
  EXPECT_FALSE(SdlDisplay().DestroyWindow());
}

// This test has no SdlPump fixture, so video is never started here. The display must then report
// no events and no live context.
TEST(SdlDisplayPlatform, NoEventsWithoutVideo) {
  InputEvent e;
  EXPECT_FALSE(SdlDisplay().PollEvent(e));
  EXPECT_FALSE(SdlDisplay().HasLiveContext());
}

}  // namespace
