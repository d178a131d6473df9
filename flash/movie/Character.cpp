/*
 * Default behaviour for characters that override nothing: drawing, events and regions log a
 * message and report no change, bounds come out empty, and setName keeps its own copy of the text.
 */
#include "flash/movie/Character.h"

#include <cstring>

#include "flash/records/Diagnostics.h"
#include "kernel/DebugLog.h"

namespace swf {

int Character::execute(GraphicDevice*, const AffineMatrix*, const ColorTransform*) {
  DebugLog("Cannot be executed\n");
  return 0;
}

int Character::handleEvent(void*, void*) {
  ReportError("Unable to handle event !!!\n");
  return 0;
}

void Character::getRegion(GraphicDevice*, const AffineMatrix*, void*, ScanlineCallback) {
  ReportError("Unable to handle getRegion !!!\n");
}

void Character::computeBounds(BoundsRect* box, DisplayEntry*) { box->makeEmpty(); }

void Character::setName(const char* text) {
  // A null text clears the name.
  if (!text) {
    name.reset();
    return;
  }
  const size_t n = std::strlen(text);
  // The copy includes the terminating null.
  name.reset(new char[n + 1]);
  std::memcpy(name.get(), text, n + 1);
}

}  // namespace swf
