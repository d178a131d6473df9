/*
 * Sends error text to a settable function, or to standard error unchanged when none is set.
 */
#include "flash/records/Diagnostics.h"

#include <cstdio>

namespace swf {

namespace {
DiagnosticSink g_sink = nullptr;
}

void SetDiagnosticSink(DiagnosticSink sink) { g_sink = sink; }

void ReportError(const char* text) {
  if (g_sink) {
    g_sink(text);
    return;
  }
  std::fputs(text, stderr);
}

}  // namespace swf
