#pragma once
// The engine's standard-error messages go through one routine, so tests can
// see them without capturing the stream.

namespace swf {

using DiagnosticSink = void (*)(const char* text);

// Writes text to the standard error stream, or to the sink when one is set.
void ReportError(const char* text);
void SetDiagnosticSink(DiagnosticSink sink);

}  // namespace swf
