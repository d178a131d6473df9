#pragma once
// Pointer and key events: button states, focus moves and the button
// actions they run. Timeline::handleMovieEvent (Timeline.h) is the entry
// from MovieExecute; updatePointerButton runs after pointer events and at
// the end of a played frame that turned an entry into a button.

namespace swf {

class MovieInstance;

// Hit-tests the buttons under the pointer and sets their states.
void updatePointerButton(MovieInstance* movie);

}  // namespace swf
