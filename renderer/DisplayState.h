#pragma once
// Process-wide window state: one window, one context per program.
#include <GL/gl.h>

#include <cstdint>

#include "platform/DisplayPlatform.h"
#include "renderer/MatrixStacks.h"

class rOGL;

using ActiveTextureFn = void (*)(GLenum unit);

struct DisplayState {
  bool window = false;
  bool context = false;
  bool liveGL = false;      // GL calls reach the context (false under a fake platform)
  bool fullscreen = false;
  bool anyKey = false;      // set by any key press or release, never cleared
  uint32_t previousPresent = 0;
  ActiveTextureFn activeTexture = nullptr;
  bool pixelFormatFilled = false;
  PixelFormatRequest pixelFormat;
  MatrixStacks matrices;
  rOGL* currentRenderer = nullptr;  // receives the window's mouse input
};

DisplayState& Display();

// The display the renderer opens its window on: the installed platform's.
DisplayPlatform& ActivePlatform();

// For tests between cases: forgets every flag of the window, as in a new
// process; the current renderer stays. Only while no window is open.
void ResetDisplayState();

inline bool LiveGL() { return Display().liveGL; }

// Selects the texture unit later calls affect; without the multitexture
// entry point everything falls on the one default unit.
inline void SelectTextureUnit(int unit) {
  if (ActiveTextureFn fn = Display().activeTexture) fn(GL_TEXTURE0_ARB + unit);
}
