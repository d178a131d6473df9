// Parses a fuzzed movie twice: once whole, and once first cut at a point
// the last byte picks and then whole, each up to the last tag received. Both must build the same things, and
// what they build must hold together.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <cstdlib>
#include <vector>

#include "flash/movie/BitmapCharacter.h"
#include "flash/movie/TextCharacter.h"
#include "flash/records/Diagnostics.h"
#include "flash/swf/SwfParser.h"
#include "kernel/DebugLog.h"
#include "tests/flash/swf/SwfDump.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckTimeline(const swf::Timeline* t) {
  Check(t->getLoadedFrames() >= 0 && t->getLoadedFrames() <= t->getTotalFrames());
  Check(t->getLoadingFrame() <= t->getTotalFrames());
}

void CheckParser(const swf::SwfParser& p) {
  if (p.getMainTimeline()) CheckTimeline(p.getMainTimeline());
  p.forEachCharacter([](swf::Character* c) {
    switch (c->getType()) {
      case swf::kBitmapType: {
        auto* b = static_cast<swf::BitmapCharacter*>(c);
        Check(b->width <= b->bytesPerLine && b->colorCount >= 0 && b->colorCount <= 256);
        Check(b->pixels != nullptr && b->colorMap != nullptr);
        break;
      }
      case swf::kTextType:
        for (const swf::TextRecord* r = static_cast<swf::TextCharacter*>(c)->getRecords(); r; r = r->next)
          Check(!r->font || reinterpret_cast<swf::Character*>(r->font)->getType() == swf::kFontType);
        break;
      default:
        break;
    }
  });
}

int Parse(swf::SwfParser& p, std::vector<uint8_t>& bytes, size_t n) {
  const int status = p.parse(nullptr, bytes.data(), static_cast<uint32_t>(n));
  // Every call but a refusal stops for one of these reasons.
  if (status != 0) Check(status & (swf::ParseNeedData | swf::ParseEndOfMovie | swf::ParseOutOfMemory));
  return status;
}

// An End tag stops a call, and a later call reads on after it: call on until
// a call stops for another reason (each End read takes two bytes).
void ParseToTheEnd(swf::SwfParser& p, std::vector<uint8_t>& bytes) {
  while (Parse(p, bytes, bytes.size()) & swf::ParseEndOfMovie) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    swf::SetDiagnosticSink([](const char*) {});
    SetDebugLogSink([](const char*) {});
    return true;
  }();
  (void)quiet;
  const size_t cut = size > 0 ? data[size - 1] * size / 256 : 0;
  std::vector<uint8_t> a(data, data + size), b(data, data + size);
  swf::SwfParser whole(0), split(0);
  ParseToTheEnd(whole, a);
  Parse(split, b, cut);
  ParseToTheEnd(split, b);
  CheckParser(whole);
  CheckParser(split);
  const std::string once = flashtest::DumpParser(whole), twice = flashtest::DumpParser(split);
  if (once != twice) {
    std::fprintf(stderr, "cut at %zu\n--- whole\n%s--- cut\n%s", cut, once.c_str(), twice.c_str());
    std::abort();
  }
  return 0;
}
