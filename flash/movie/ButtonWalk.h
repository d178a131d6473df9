#pragma once
// The walk over every button a movie shows, used by the pointer hit test,
// key navigation and the collection of button actions after events.

namespace swf {

class MovieInstance;
class Timeline;
struct ButtonRunList;
struct DisplayEntry;

// Receives each button entry with the timeline whose display list holds
// it. Returns 0 to go on, 2 to stop the whole walk, anything else to go on
// and be remembered.
using ButtonVisitor = int (*)(void* context, Timeline* owner, DisplayEntry* entry);

// Levels in list order, each display list in depth order, sprites descended
// into where they stand. A 2 ends the walk (result 2); otherwise the walk
// ends after the first level where a visitor returned non-zero (result 1),
// and gives 0 when none did.
int forEachButton(MovieInstance* movie, void* context, ButtonVisitor visitor);

// The first button whose state differs from its old state gives the list
// its change runs (ButtonCharacter::collectTransition) and the timeline
// holding it; false when every button kept its state.
bool collectButtonAction(MovieInstance* movie, ButtonRunList* out);

}  // namespace swf
