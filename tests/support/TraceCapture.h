#pragma once
// Collects every text passed to DebugLog while it lives, one entry per
// call, into its own list or into one the test shares with other logs:
//   TraceCapture trace;  ...  EXPECT_EQ(trace.texts(), ...);
#include <string>
#include <vector>

#include "kernel/DebugLog.h"

class TraceCapture {
 public:
  explicit TraceCapture(std::vector<std::string>* into = nullptr) : texts_(into ? into : &own_) {
    Current() = this;
    SetDebugLogSink(&Sink);
  }
  ~TraceCapture() {
    SetDebugLogSink(nullptr);
    Current() = nullptr;
  }
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  const std::vector<std::string>& texts() const { return *texts_; }
  int Count(const std::string& text) const {
    int n = 0;
    for (const std::string& t : *texts_) n += t == text;
    return n;
  }

 private:
  static TraceCapture*& Current() {
    static TraceCapture* current = nullptr;
    return current;
  }
  static void Sink(const char* text) { Current()->texts_->push_back(text); }

  std::vector<std::string> own_;
  std::vector<std::string>* texts_;
};
