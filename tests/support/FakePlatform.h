#pragma once
// Platform services for tests: a clock the test sets and a library loader
// with fake libraries, installed for the life of the object.
#include <cstdint>

#include "platform/Clock.h"
#include "platform/Platform.h"
#include "tests/support/FakeLoader.h"

class FakeClock : public Clock {
 public:
  explicit FakeClock(uint32_t start = 0, uint32_t step = 0) : ms(start), step(step) {}
  uint32_t TickMs() override { return ms += step; }
  uint32_t ms;
  uint32_t step;  // added before every reading
};

// Declare it before the kernel it serves, so the kernel is built with it in
// place and goes before it is taken away.
struct FakePlatform {
  explicit FakePlatform(uint32_t startMs = 0, DisplayPlatform* display = nullptr,
                        uint32_t stepMs = 0)
      : clock(startMs, stepMs), scope(Platform{display, &clock, &loader, nullptr}) {}
  FakeClock clock;
  FakeLoader loader;
  ScopedPlatform scope;
};
