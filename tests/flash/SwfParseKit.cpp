/*
 * Parses a whole byte vector with one level-0 parser, and gathers engine diagnostics and debug log
 * text into two file-level strings. Messages clears the strings and installs both sinks when
 * built, and removes the sinks when destroyed. Every Messages object reads the same two strings.
 */
#include "tests/flash/SwfParseKit.h"

#include "flash/Diagnostics.h"
#include "kernel/DebugLog.h"

namespace flashtest {

namespace {
std::string g_errors;
std::string g_trace;
}  // namespace

Parsed ParseAll(std::vector<uint8_t> bytes) {
  Parsed p;
  p.bytes = std::move(bytes);
  p.parser.reset(new swf::SwfParser(0));
  p.status = p.parser->parse(nullptr, p.bytes.data(), static_cast<uint32_t>(p.bytes.size()));
  return p;
}

Messages::Messages() {
  clear();
  swf::SetDiagnosticSink([](const char* t) { g_errors += t; });
  SetDebugLogSink([](const char* t) { g_trace += t; });
}

Messages::~Messages() {
  swf::SetDiagnosticSink(nullptr);
  SetDebugLogSink(nullptr);
}

const std::string& Messages::errors() const { return g_errors; }
const std::string& Messages::trace() const { return g_trace; }

void Messages::clear() {
  g_errors.clear();
  g_trace.clear();
}

}  // namespace flashtest
