#pragma once
// Trace routine every component reports progress through. The player
// discards the text; tests may install a sink to see it.
void DebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

using DebugLogSink = void (*)(const char* text);
void SetDebugLogSink(DebugLogSink sink);
