#include "flash/movie/MovieLevel.h"

namespace swf {

MovieLevel::~MovieLevel() {
  // Controls point at characters: the timeline goes first.
  mainTimeline.reset();
  destroyAll();
}

}  // namespace swf
