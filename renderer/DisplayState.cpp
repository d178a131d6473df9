#include "renderer/DisplayState.h"

#include "platform/SdlDisplay.h"

namespace {
DisplayPlatform* g_platform = nullptr;
}

DisplayState& Display() {
  static DisplayState state;
  return state;
}

DisplayPlatform& ActivePlatform() { return g_platform ? *g_platform : SdlDisplay(); }

void SetDisplayPlatform(DisplayPlatform* platform) { g_platform = platform; }

void ResetDisplayState() {
  // Renderer objects register and unregister themselves; they stay.
  rOGL* current = Display().currentRenderer;
  Display() = DisplayState();
  Display().currentRenderer = current;
}
