// Pointer and key events are not handled yet: the movie takes them and
// nothing changes. This file is where button hit tests, states, focus moves
// and button actions go.
#include "flash/MovieEvents.h"

#include "flash/MovieInstance.h"
#include "flash/Timeline.h"

namespace swf {

bool Timeline::handleMovieEvent(GraphicDevice*, SoundOutput*, const MovieEvent&) { return false; }

void updatePointerButton(MovieInstance*) {}

}  // namespace swf
