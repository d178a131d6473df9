// Allocation failures anywhere in a parse: every allocation of the rich
// movie's parse is made to fail in turn. The parser reports it, drops what
// it was building, and nothing is lost or freed twice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "flash/swf/SwfParser.h"
#include "tests/flash/swf/SwfParseKit.h"
#include "tests/support/swf/SwfSamples.h"

// The replacements pair malloc with free themselves.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
long g_countdown = -1;  // the allocation that fails; -1: none
bool Fail() { return g_countdown >= 0 && g_countdown-- == 0; }
}  // namespace

void* operator new(size_t n) {
  if (Fail()) throw std::bad_alloc();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  return Fail() ? nullptr : std::malloc(n ? n : 1);
}
void* operator new[](size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

TEST(SwfOutOfMemoryTest, EveryAllocationOfARichMovieMayFail) {
  flashtest::Messages messages;
  const std::vector<uint8_t> movie = swfw::RichMovie();
  int reported = 0;
  for (long n = 0;; ++n) {
    std::vector<uint8_t> bytes = movie;
    auto* parser = new swf::SwfParser(0);
    messages.clear();
    g_countdown = n;
    const int status = parser->parse(nullptr, bytes.data(), static_cast<uint32_t>(bytes.size()));
    const bool reached = g_countdown < 0;
    g_countdown = -1;
    if (!reached) {  // the whole parse needed fewer allocations
      EXPECT_EQ(status, 13);
      delete parser;
      break;
    }
    if (parser->hasFailed()) {
      ++reported;
      EXPECT_NE(status & swf::ParseOutOfMemory, 0) << n;
      EXPECT_NE(messages.errors().find("Flash: Out of memory\n"), std::string::npos) << n;
      // Failure is for good: each later call stops after one tag.
      messages.clear();
      EXPECT_NE(parser->parse(nullptr, bytes.data(), static_cast<uint32_t>(bytes.size())) &
                    swf::ParseOutOfMemory, 0);
    }
    delete parser;
  }
  EXPECT_GT(reported, 20);
}

}  // namespace
