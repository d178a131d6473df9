#pragma once
#include <cstdint>

namespace swf {

// Event kinds and keys a host may send to a movie (MovieExecute with
// ExecEvent); other kinds are ignored.
enum MovieEventType {
  EventPointerMove = 1,
  EventPointerDown = 2,
  EventPointerUp = 3,
  EventKeyDown = 5,
  EventKeyUp = 6,
};

enum MovieEventKey {
  KeyUp = 1,
  KeyDown = 2,
  KeyLeft = 3,
  KeyRight = 4,
  KeyActivate = 5,
  KeyNextButton = 6,
};

// A pointer position in target pixels, or a key.
struct MovieEvent {
  int32_t type = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t key = 0;
};

}  // namespace swf
