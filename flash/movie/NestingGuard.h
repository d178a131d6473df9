#pragma once
// Sprites showing sprites recurse through drawing, advancing, measuring
// and label searches, and a movie may chain them arbitrarily deep. The
// engine runs on one thread, so one count serves every walk: a walk that
// would go deeper than kMaxNesting does nothing.

namespace swf {

class NestingGuard {
 public:
  static constexpr int kMaxNesting = 64;

  NestingGuard() : entered(depth() < kMaxNesting) {
    if (entered) ++depth();
  }
  ~NestingGuard() {
    if (entered) --depth();
  }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
  bool ok() const { return entered; }

 private:
  static int& depth() {
    static int d = 0;
    return d;
  }
  bool entered;
};

}  // namespace swf
