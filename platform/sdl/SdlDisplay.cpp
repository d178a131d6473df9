/*
 * Implements the display platform over SDL2: starting and stopping the video subsystem, one
 * borderless window with a legacy OpenGL context, and input polling that turns SDL events into
 * InputEvents. StartVideo must succeed before the other calls do anything. CreateWindow needs
 * video and no window yet, CreateContext needs the window, and MakeCurrent binds that context to
 * it. All state sits in three members (the video flag, the window and the context) of the
 * function-static instance that SdlDisplay returns. PollEvent folds queued pointer moves together
 * and hands each event to TranslateSdlEvent with the modifier state at that moment.
 */
#include "platform/sdl/SdlDisplay.h"

namespace {

// Maps SDL's button ids to the renderer's numbers 1, 2 and 4 for left, right and middle. The extra
// buttons give 0, and TranslateSdlEvent then leaves the event as Other.
int ButtonNumber(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
  }
}

// Builds a pointer move's key-state word from SDL's pressed-button mask and the modifier state;
// either Shift key or either Control key sets its bit. Example: the left button held with right
// Shift down gives KeyStateLeftButton | KeyStateShift.
unsigned KeyStateWord(Uint32 buttons, SDL_Keymod mods) {
  unsigned word = 0;
  if (buttons & SDL_BUTTON_LMASK) word |= KeyStateLeftButton;
  if (buttons & SDL_BUTTON_RMASK) word |= KeyStateRightButton;
  if (buttons & SDL_BUTTON_MMASK) word |= KeyStateMiddleButton;
  if (buttons & SDL_BUTTON_X1MASK) word |= KeyStateExtraButton1;
  if (buttons & SDL_BUTTON_X2MASK) word |= KeyStateExtraButton2;
  if (mods & KMOD_SHIFT) word |= KeyStateShift;
  if (mods & KMOD_CTRL) word |= KeyStateControl;
  return word;
}

// Alt held with any key, an Alt key on its own, or F10 counts as a system key.
bool IsSystemKey(const SDL_Keysym& key) {
  return (key.mod & KMOD_ALT) || key.sym == SDLK_LALT || key.sym == SDLK_RALT ||
         key.sym == SDLK_F10;
}

}  // namespace

// Unrecognised events, and recognised ones that carry nothing usable, come out as Other. Only the
// fields of the matching case are set, and key events carry no key code.
InputEvent TranslateSdlEvent(const SDL_Event& e, SDL_Keymod mods) {
  InputEvent out;
  out.type = InputEvent::Other;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Tested before down or up, so both the press and the release of Alt+key become SystemKey.
      if (IsSystemKey(e.key.keysym))
        out.type = InputEvent::SystemKey;
      else
        out.type = e.type == SDL_KEYDOWN ? InputEvent::KeyDown : InputEvent::KeyUp;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      out.button = ButtonNumber(e.button.button);
      if (out.button == 0) break;
      out.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::ButtonDown : InputEvent::ButtonUp;
      out.x = e.button.x;
      out.y = e.button.y;
      break;
    case SDL_MOUSEMOTION:
      out.type = InputEvent::MouseMove;
      // Buttons come from the motion event itself, while modifiers are those passed in at handling
      // time.
      out.keyState = KeyStateWord(e.motion.state, mods);
      out.x = e.motion.x;
      out.y = e.motion.y;
      break;
    // Quitting the application and closing the window both arrive as CloseRequest.
    case SDL_QUIT:
      out.type = InputEvent::CloseRequest;
      break;
    // Other window events, such as focus changes or resizing, stay Other.
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.type = InputEvent::CloseRequest;
      break;
    default:
      break;
  }
  return out;
}

// Created on the first call; every later call returns the same object.
SdlDisplayPlatform& SdlDisplay() {
  static SdlDisplayPlatform instance;
  return instance;
}

// After a successful start, later calls return true without touching SDL.
bool SdlDisplayPlatform::StartVideo() {
  if (m_bVideo) return true;
  // The player ignores close requests, so SDL must leave SIGINT and SIGTERM
  // alone: otherwise they would only queue a quit event nobody acts on.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Keeps a full-screen window in place when focus moves elsewhere.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_DisableScreenSaver();
  // Only key down and up events are used, so text input is switched off.
  SDL_StopTextInput();
  m_bVideo = true;
  return true;
}

void SdlDisplayPlatform::StopVideo() {
  if (!m_bVideo) return;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  m_bVideo = false;
}

// Searches only display 0 for an exact width and height, at any refresh rate or pixel format.
// Returns false before video starts; a negative mode count ends the loop at once.
bool SdlDisplayPlatform::HasDisplayMode(int width, int height) {
  if (!m_bVideo) return false;
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w == width && mode.h == height) return true;
  }
  return false;
}

bool SdlDisplayPlatform::CreateWindow(const WindowRequest& r) {
  if (!m_bVideo || m_pWindow) return false;
  // A 24-bit or deeper request gets 8 bits per channel and anything less gets 5. Example: 32 gives
  // 8/8/8, 16 gives 5/5/5.
  const int channelBits = r.format.colorBits >= 24 ? 8 : 5;
  // Resetting first keeps attributes set for an earlier window from carrying over.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channelBits);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channelBits);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channelBits);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, r.format.alphaBits);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, r.format.depthBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, r.format.stencilBits);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, r.format.doubleBuffer ? 1 : 0);
  // No accumulation buffer is requested.
  SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, 0);
  // Fixed-function drawing: a legacy (compatibility) context, version 1.1 or later.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);

  // The window is created hidden, so it can be placed and switched to full screen before
  // ShowWindow shows it.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
  if (r.topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  m_pWindow = SDL_CreateWindow(r.title, r.x, r.y, r.width, r.height, flags);
  if (!m_pWindow) return false;
  // Full screen needs an exact mode on display 0. Example: asking for 640x480 when the closest
  // mode is 800x600 fails. On any failure the window is destroyed and the call returns false with
  // no window left.
  if (r.fullscreen) {
    SDL_DisplayMode mode = {};
    mode.w = r.width;
    mode.h = r.height;
    SDL_DisplayMode closest;
    // The chain stops at the first step that fails.
    bool ok = SDL_GetClosestDisplayMode(0, &mode, &closest) && closest.w == r.width &&
              closest.h == r.height && SDL_SetWindowDisplayMode(m_pWindow, &closest) == 0 &&
              SDL_SetWindowFullscreen(m_pWindow, SDL_WINDOW_FULLSCREEN) == 0;
    if (!ok) {
      SDL_DestroyWindow(m_pWindow);
      m_pWindow = nullptr;
      return false;
    }
  }
  return true;
}

bool SdlDisplayPlatform::HasWindow() { return m_pWindow != nullptr; }

// Returns false when there is no window.
bool SdlDisplayPlatform::DestroyWindow() {
  if (!m_pWindow) return false;
  // Leaving full screen first puts the desktop mode back before the window goes.
  if (SDL_GetWindowFlags(m_pWindow) & SDL_WINDOW_FULLSCREEN) SDL_SetWindowFullscreen(m_pWindow, 0);
  SDL_DestroyWindow(m_pWindow);
  m_pWindow = nullptr;
  return true;
}

void SdlDisplayPlatform::ShowWindow() {
  if (!m_pWindow) return;
  SDL_ShowWindow(m_pWindow);
  SDL_RaiseWindow(m_pWindow);
  SDL_SetWindowInputFocus(m_pWindow);  // not every video driver can; nothing depends on it
}

// Moves first, then resizes; does nothing without a window.
void SdlDisplayPlatform::MoveWindow(int x, int y, int width, int height) {
  if (!m_pWindow) return;
  SDL_SetWindowPosition(m_pWindow, x, y);
  SDL_SetWindowSize(m_pWindow, width, height);
}

void SdlDisplayPlatform::SetTitle(const char* text) {
  if (m_pWindow) SDL_SetWindowTitle(m_pWindow, text);
}

void SdlDisplayPlatform::RestoreDisplayMode() {
  // SDL gives the desktop mode back when a full-screen window leaves full
  // screen or goes; only a window still open needs telling.
  if (m_pWindow && (SDL_GetWindowFlags(m_pWindow) & SDL_WINDOW_FULLSCREEN))
    SDL_SetWindowFullscreen(m_pWindow, 0);
}

void SdlDisplayPlatform::ShowCursor(bool visible) {
  if (m_bVideo) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

// Allows at most one context, and only on an existing window; a second call fails and keeps the
// first context.
bool SdlDisplayPlatform::CreateContext() {
  if (!m_pWindow || m_pContext) return false;
  m_pContext = SDL_GL_CreateContext(m_pWindow);
  return m_pContext != nullptr;
}

// With no window, releasing (false) reports success and binding reports failure. Binding also
// needs a context; false detaches whatever context is current.
bool SdlDisplayPlatform::MakeCurrent(bool current) {
  if (!m_pWindow) return !current;
  if (current && !m_pContext) return false;
  return SDL_GL_MakeCurrent(m_pWindow, current ? m_pContext : nullptr) == 0;
}

// Frees the context whether or not it is current.
bool SdlDisplayPlatform::DeleteContext() {
  if (!m_pContext) return false;
  SDL_GL_DeleteContext(m_pContext);
  m_pContext = nullptr;
  return true;
}

// True only when the context exists and is the one current on the calling thread.
bool SdlDisplayPlatform::HasLiveContext() {
  return m_pContext != nullptr && SDL_GL_GetCurrentContext() == m_pContext;
}

// Looks entry points up only after video has started; otherwise returns null.
void* SdlDisplayPlatform::GetProcAddress(const char* name) {
  return m_bVideo ? SDL_GL_GetProcAddress(name) : nullptr;
}

void SdlDisplayPlatform::SwapBuffers() {
  if (m_pWindow) SDL_GL_SwapWindow(m_pWindow);
}

// Returns at most one translated event per call. Returns false when video is off or the queue is
// empty.
bool SdlDisplayPlatform::PollEvent(InputEvent& event) {
  if (!m_bVideo) return false;
  SDL_Event e;
  if (!SDL_PollEvent(&e)) return false;
  // SDL queues every pointer move, so one event a frame could leave a key
  // press waiting behind a long backlog: a move stands for all queued moves.
  if (e.type == SDL_MOUSEMOTION) {
    SDL_Event later;
    while (SDL_PeepEvents(&later, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION) == 1) e = later;
  }
  // The modifier state is read now, at handling time, not when the event was queued.
  event = TranslateSdlEvent(e, SDL_GetModState());
  return true;
}

