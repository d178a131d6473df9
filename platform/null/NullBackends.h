#pragma once
// The services of a machine that offers none: the defaults of the platform
// record until the entry point (or a test) installs others.
#include "platform/Clock.h"
#include "platform/LibraryLoader.h"
#include "platform/null/NullDisplay.h"

// A clock that stands at 0.
class NullClock : public Clock {
 public:
  uint32_t TickMs() override { return 0; }
};

// Finds no library.
class NullLibraryLoader : public LibraryLoader {
 public:
  void* Load(const char*) override { return nullptr; }
  void* ProcByOrdinal(void*, int) override { return nullptr; }
  void* ProcByName(void*, const char*) override { return nullptr; }
  void Free(void*) override {}
};
