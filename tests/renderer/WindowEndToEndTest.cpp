// The player's path through the renderer on a real window: the kernel opens
// it at 640 x 480 asking for full screen, frames get the frame-rate caption,
// close requests and system keys change nothing, the first key ends the
// loop.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/DemoSettings.h"
#include "renderer/DisplayState.h"
#include "kernel/Kernel.h"
#include "renderer/rOGL.h"
#include "tests/support/KeepLibrariesMapped.h"
#include "tests/support/KernelTeardown.h"
#include "tests/renderer/AnsweringSdlDisplay.h"

namespace {

// Holds every message box the kernel shows, as "caption: text". The second test clears it; the
// first expects it empty or holding only the question.
std::vector<std::string> g_boxes;

const char kQuestionBox[] =
    "Kivu GL: The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use Windowed "
    "Mode Instead?";

// Answers Yes to a yes/no box, so the full-screen question picks windowed mode, and Ok to anything
// else.
MessageAnswer AnswerYes(const char* text, const char* caption, MessageButtons buttons,
                        MessageIcon) {
  g_boxes.push_back(std::string(caption) + ": " + text);
  return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
}

std::vector<std::string> g_mouse;
// Records each press as the button and whole-pixel coordinates.
void OnDown(int button, float x, float y) {
  g_mouse.push_back(std::to_string(button) + " " + std::to_string(int(x)) + " " +
                    std::to_string(int(y)));
}

void Push(const SDL_Event& e) {
  // SDL_PushEvent takes a non-const pointer, hence the copy. A failed ASSERT here returns only
  // from Push, not from the test.
  SDL_Event copy = e;
  ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
}

SDL_Event Key(SDL_Keycode sym, Uint16 mod) {
  SDL_Event e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

// A renderer for the kernel, set to open full screen as the player asks.
bool AskForFullScreen(ScopedKernel& kernel) {
  // Resets display state and registers the rOGL class. It then creates it as the kernel's renderer
  // and sets full screen with render flags 80 before the settings are applied. A false result
  // means the object was not made.
  ResetDisplayState();
  CreateClass_rOGL(&kernel);
  kernel.m_pRenderer = static_cast<BaseRenderer*>(kernel.CreateObject("rOGL", "Renderer"));
  kernel.m_pSettings->m_bFullscreen = 1;
  kernel.m_pSettings->m_iRenderFlags = 80;
  return kernel.m_pRenderer != nullptr;
}

TEST(WindowEndToEnd, OpensShowsFramesAndEndsAtTheFirstKey) {
  AnsweringSdlDisplay display(&AnswerYes);
  ScopedPlatform platform(display.Services());
  ScopedKernel kernel;
  ASSERT_TRUE(AskForFullScreen(kernel));
  kernel.m_pfnMouseDown = OnDown;

  ASSERT_TRUE(kernel.UpdateSettings());
  KeepLibrariesMapped();
  // Full screen where the display takes 640 x 480, else the question and a
  // top-most window.
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  ASSERT_NE(window, nullptr);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_STREQ(SDL_GetWindowTitle(window), "bajs");
  if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) {
    EXPECT_TRUE(g_boxes.empty());
  } else {
    EXPECT_EQ(g_boxes, std::vector<std::string>{kQuestionBox});
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_ALWAYS_ON_TOP);
  }

  // One tick retitles the window with the "~N fps" caption.
  kernel.Tick();
  const std::string caption = SDL_GetWindowTitle(window);
  EXPECT_EQ(caption.rfind("~", 0), 0u) << caption;
  EXPECT_EQ(caption.substr(caption.size() - 4), " fps") << caption;

  BaseRenderer* r = kernel.m_pRenderer;
  SDL_Event quit = {};
  quit.type = SDL_QUIT;
  Push(quit);
  SDL_Event close = {};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = SDL_GetWindowID(window);
  Push(close);
  Push(Key(SDLK_F4, KMOD_LALT));
  Push(Key(SDLK_F10, KMOD_NONE));
  SDL_Event click = {};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.windowID = SDL_GetWindowID(window);
  click.button.button = SDL_BUTTON_RIGHT;
  click.button.x = 12;
  click.button.y = 34;
  Push(click);
  // Quit, window close, Alt+F4, F10 and a right click are pushed before 60 ticks. Afterwards key
  // 27 is not down, the window is still current, and the right button has reached the callback as
  // 2 at (12, 34).
  for (int frame = 0; frame < 60; ++frame) kernel.Tick();
  EXPECT_FALSE(r->IsKeyDown(27));
  EXPECT_EQ(SDL_GL_GetCurrentWindow(), window);  // still open
  EXPECT_EQ(g_mouse, std::vector<std::string>{"2 12 34"});

  Push(Key(SDLK_a, KMOD_NONE));
  int frames = 0;
  // Any key should set keys 27 and 1; the 200-frame bound keeps a broken key path from hanging the
  // test.
  while (!r->IsKeyDown(27) && !r->IsKeyDown(1) && frames < 200) {
    kernel.Tick();
    ++frames;
  }
  EXPECT_TRUE(r->IsKeyDown(27));
  EXPECT_TRUE(r->IsKeyDown(1));

  // Shutdown closes the window, leaving no current GL window.
  EXPECT_TRUE(kernel.Shutdown());
  EXPECT_EQ(SDL_GL_GetCurrentWindow(), nullptr);
}

// The real display as one that lists 640 x 480 but cannot take it: the
// full-screen window is made and switched as always, then refused.
class RefusingFullscreenDisplay : public AnsweringSdlDisplay {
 public:
  using AnsweringSdlDisplay::AnsweringSdlDisplay;
  // Claims every mode, so the kernel tries full screen. A full-screen request is counted, a real
  // window is made and destroyed again, and false is returned. Windowed requests pass straight
  // through.
  bool HasDisplayMode(int, int) override { return true; }
  bool CreateWindow(const WindowRequest& request) override {
    if (!request.fullscreen) return AnsweringSdlDisplay::CreateWindow(request);
    ++refused;
    if (AnsweringSdlDisplay::CreateWindow(request)) AnsweringSdlDisplay::DestroyWindow();
    return false;
  }
  int refused = 0;
};

TEST(WindowEndToEnd, ListedModeThatCannotBeSetFallsBackToATopMostWindow) {
  g_boxes.clear();
  RefusingFullscreenDisplay display(&AnswerYes);
  ScopedPlatform platform(display.Services());
  ScopedKernel kernel;
  ASSERT_TRUE(AskForFullScreen(kernel));

  ASSERT_TRUE(kernel.UpdateSettings());
  KeepLibrariesMapped();
  // The kernel tries full screen once and asks the question. Answered yes, it falls back to a 640
  // x 480 top-most window with the cursor shown.
  EXPECT_EQ(display.refused, 1);
  EXPECT_EQ(g_boxes, std::vector<std::string>{kQuestionBox});
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  ASSERT_NE(window, nullptr);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  const Uint32 flags = SDL_GetWindowFlags(window);
  EXPECT_FALSE(flags & SDL_WINDOW_FULLSCREEN);
  EXPECT_TRUE(flags & SDL_WINDOW_ALWAYS_ON_TOP);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

  kernel.Tick();
  const std::string caption = SDL_GetWindowTitle(window);
  EXPECT_EQ(caption.rfind("~", 0), 0u) << caption;
  EXPECT_TRUE(kernel.Shutdown());
  EXPECT_EQ(SDL_GL_GetCurrentWindow(), nullptr);
}

}  // namespace
