/*
 * Builds parsed movies for the tests and catches the engine's messages. ParseAll moves the bytes
 * into the Parsed it returns before parsing, so the parser's buffer travels with the parser.
 * OneFrame ends the given tags with a ShowFrame and an End. Messages points the diagnostic and
 * debug-log sinks at two file-level strings that every instance shares, and its destructor unhooks
 * both sinks.
 */
#include "tests/flash/swf/SwfParseKit.h"

#include "flash/records/Diagnostics.h"
#include "kernel/DebugLog.h"
#include "tests/support/swf/SwfMovie.h"
#include "tests/support/swf/SwfTags.h"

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

Parsed OneFrame(std::initializer_list<std::vector<uint8_t>> tags) {
  swfw::SwfMovie m(1);
  for (const std::vector<uint8_t>& t : tags) m.add(t);
  m.add(swfw::ShowFrame()).add(swfw::End());
  return ParseAll(m.bytes());
}

Messages::Messages() {
  // Clearing first keeps text left by an earlier Messages out of this one's errors() and trace().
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
