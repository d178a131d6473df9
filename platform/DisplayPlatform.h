#pragma once
// The window, OpenGL context, display mode, input and message-box services
// the renderer needs, as one small interface: the player uses the SDL
// backend (sdl/SdlDisplay.h), tests the null one (null/NullDisplay.h) or a
// fake built on it.
#include <cstdint>

#include "platform/MessageBox.h"

// What the renderer asks of the frame buffer.
struct PixelFormatRequest {
  int colorBits = 32;   // 8 bits each for red, green and blue
  int alphaBits = 0;
  int depthBits = 16;
  int stencilBits = 0;
  bool doubleBuffer = true;
};

struct WindowRequest {
  const char* title = "";
  int x = 0, y = 0;
  int width = 0, height = 0;
  bool fullscreen = false;  // switch the display to width x height
  bool topmost = false;     // stay above other windows
  PixelFormatRequest format;
};

// One input event, already reduced to what the renderer acts on.
struct InputEvent {
  enum Type {
    None,
    KeyDown,
    KeyUp,
    SystemKey,     // Alt combinations and F10: never count as a key press
    ButtonDown,
    ButtonUp,
    MouseMove,
    CloseRequest,  // window close or quit request
    Other,
  };
  Type type = None;
  int button = 0;         // 1 left, 2 right, 4 middle
  unsigned keyState = 0;  // KeyState bits, for mouse moves
  int x = 0, y = 0;       // pixels from the window's top-left corner
};

// Bits of InputEvent::keyState: buttons held and modifier keys.
enum KeyState : unsigned {
  KeyStateLeftButton = 0x01,
  KeyStateRightButton = 0x02,
  KeyStateShift = 0x04,
  KeyStateControl = 0x08,
  KeyStateMiddleButton = 0x10,
  KeyStateExtraButton1 = 0x20,
  KeyStateExtraButton2 = 0x40,
};

class DisplayPlatform {
 public:
  virtual ~DisplayPlatform() = default;

  // Video services up and down; Start may be called again after Stop.
  virtual bool StartVideo() = 0;
  virtual void StopVideo() = 0;

  // True when the display offers exactly width x height.
  virtual bool HasDisplayMode(int width, int height) = 0;

  // One window at a time. Creating it applies the pixel format and, for a
  // full-screen request, the display mode; when that mode cannot be set
  // it fails and leaves no window, so that a window can be asked for again.
  virtual bool CreateWindow(const WindowRequest& request) = 0;
  virtual bool HasWindow() = 0;
  virtual bool DestroyWindow() = 0;
  virtual void ShowWindow() = 0;  // show, raise and focus
  virtual void MoveWindow(int x, int y, int width, int height) = 0;
  virtual void SetTitle(const char* text) = 0;
  // Puts the desktop's display mode back after full screen.
  virtual void RestoreDisplayMode() = 0;
  virtual void ShowCursor(bool visible) = 0;

  // The OpenGL context of the window.
  virtual bool CreateContext() = 0;
  virtual bool MakeCurrent(bool current) = 0;
  virtual bool DeleteContext() = 0;
  // True when OpenGL calls reach a live context (a fake has none).
  virtual bool HasLiveContext() = 0;
  virtual void* GetProcAddress(const char* name) = 0;
  virtual void SwapBuffers() = 0;

  // Takes at most one event without waiting; false when none is queued.
  virtual bool PollEvent(InputEvent& event) = 0;

  // Shows a message box and waits for the answer. A display that cannot
  // show one writes caption and text to standard error and answers Ok (No
  // for a Yes/No question).
  virtual MessageAnswer ShowMessage(const char* text, const char* caption,
                                    MessageButtons buttons, MessageIcon icon) = 0;
};
