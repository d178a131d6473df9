/*
 * Measures milliseconds with the steady clock from a start time taken during static
 * initialisation. The count is cut to 32 bits, so it wraps after about 49.7 days.
 */
#include "platform/posix/PosixClock.h"

#include <chrono>

namespace {

const std::chrono::steady_clock::time_point g_start = std::chrono::steady_clock::now();

class SteadyClock : public Clock {
 public:
  uint32_t TickMs() override {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - g_start);
    return static_cast<uint32_t>(ms.count());
  }
};

}  // namespace

Clock& PosixClock() {
  static SteadyClock clock;
  return clock;
}
