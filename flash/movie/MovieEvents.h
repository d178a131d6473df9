#pragma once
// Pointer and key events: button states, focus moves and the button
// actions they run. Timeline::handleMovieEvent (Timeline.h) is the entry
// from MovieExecute; updatePointerButton runs after pointer events and at
// the end of a played frame that turned an entry into a button.

namespace swf {

class MovieInstance;
struct DisplayEntry;

// Hit-tests the buttons under the pointer and sets their states: the
// button hit last in walk order (the one drawn on top) goes over, or down
// while the pointer is held, and takes the focus; every other one goes up.
void updatePointerButton(MovieInstance* movie);

// The button nearest to the focus f in the direction (dx, dy), one of
// (0, -1), (0, 1), (-1, 0), (1, 0), within a 45-degree cone (widened by
// half f's width for vertical moves); null when there is none. Buttons are
// measured by their hit spans; one without spans is no candidate.
DisplayEntry* nearestButtonInDirection(MovieInstance* movie, int dx, int dy, DisplayEntry* f);

}  // namespace swf
