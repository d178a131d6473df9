/*
 * Forwards printf-style trace text to the one installed sink; with no sink set, calls return
 * before any formatting.
 */
#include "kernel/DebugLog.h"

#include <cstdarg>
#include <cstdio>

namespace {
DebugLogSink g_sink = nullptr;
}

void SetDebugLogSink(DebugLogSink sink) { g_sink = sink; }

void DebugLog(const char* format, ...) {
  if (!g_sink) return;  // the player formats nothing
  char text[1024];
  va_list args;
  va_start(args, format);
  // vsnprintf cuts longer text to 1023 characters and keeps it terminated.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  g_sink(text);
}
