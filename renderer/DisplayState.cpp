#include "renderer/DisplayState.h"

#include "platform/Platform.h"

DisplayState& Display() {
  static DisplayState state;
  return state;
}

DisplayPlatform& ActivePlatform() { return *CurrentPlatform().display; }

void ResetDisplayState() {
  // Renderer objects register and unregister themselves; they stay.
  rOGL* current = Display().currentRenderer;
  Display() = DisplayState();
  Display().currentRenderer = current;
}
