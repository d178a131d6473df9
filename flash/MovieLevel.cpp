/*
 * Tears down a level: its main timeline first, then the rest.
 */
#include "flash/MovieLevel.h"

namespace swf {

MovieLevel::~MovieLevel() { destroyContents(); }

void MovieLevel::destroyContents() {
  mainTimeline.reset();
  destroyAll();
}

}  // namespace swf
