/*
 * Timers are second and microsecond pairs read against the fixed engine clock; seconds -1 marks a
 * cleared timer, which timerDue never reports as due.
 */
#include "flash/records/EngineTime.h"

namespace swf {

int getEngineTime(EngineTime* now) {
  now->seconds = 0;
  now->microseconds = 0;
  return 0;
}

void AddMicroseconds(EngineTime* t, int64_t microseconds) {
  int64_t us = t->microseconds + microseconds;
  int64_t s = t->seconds;
  if (us > 1000000) {
    us -= 1000000;
    s += 1;
  }
  t->seconds = static_cast<int32_t>(s);
  t->microseconds = static_cast<int32_t>(us);
}

void armTimer(EngineTime* t, int ms) {
  if (ms == -1) {
    t->seconds = -1;
    t->microseconds = 0;
    return;
  }
  getEngineTime(t);
  // Example: ms = 1500 at time zero gives 1500000 us, which the loop carries to 1 s and 500000 us.
  int64_t us = t->microseconds + static_cast<int64_t>(ms) * 1000;
  int64_t s = t->seconds;
  while (us > 1000000) {
    us -= 1000000;
    s += 1;
  }
  t->seconds = static_cast<int32_t>(s);
  t->microseconds = static_cast<int32_t>(us);
}

bool timerDue(const EngineTime& t) {
  if (t.seconds == -1) return false;
  EngineTime now;
  getEngineTime(&now);
  // Seconds decide first; microseconds only break a tie.
  return now.seconds > t.seconds ||
         (now.seconds == t.seconds && now.microseconds >= t.microseconds);
}

}  // namespace swf
