#pragma once
#include <cstdint>

namespace swf {

// A time of the engine's clock: seconds and microseconds.
struct EngineTime {
  int32_t seconds = 0;
  int32_t microseconds = 0;
};

// The engine's clock. Movies play at the time their host gives (a texture
// shows the frame of its texture time), so this clock stands still at
// zero: wake-up times are the frame interval itself and engine timers of
// a millisecond or more never come due. Returns 0.
int getEngineTime(EngineTime* now);

// Adds microseconds to t, carrying into the seconds once.
void AddMicroseconds(EngineTime* t, int64_t microseconds);

// Arms t to come due ms milliseconds from now; -1 clears it (seconds -1).
void armTimer(EngineTime* t, int ms);
// False for a cleared timer; otherwise whether the clock is at or past it.
bool timerDue(const EngineTime& t);

}  // namespace swf
