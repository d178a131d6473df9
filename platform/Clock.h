#pragma once
#include <cstdint>

// The tick counter: milliseconds from a fixed start, wrapping at 2^32.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint32_t TickMs() = 0;
};
