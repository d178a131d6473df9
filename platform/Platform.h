#pragma once
// The services the player takes from the machine, one interface each, and
// the one record through which every part of the program reaches them.
//
// The record is chosen at the edge: the entry point installs the SDL and
// POSIX backends, tests install fakes or the null backends. Nothing below
// the entry point names a backend. Until something is installed, every
// member points at its null backend (no window, no sound, no libraries, a
// clock that reads 0), so no member is ever null.
class AudioOutput;
class Clock;
class DisplayPlatform;
class LibraryLoader;

struct Platform {
  DisplayPlatform* display;   // window, OpenGL context, input, message boxes
  Clock* clock;               // the millisecond tick counter
  LibraryLoader* libraries;   // plug-in libraries
  AudioOutput* audio;         // the sound device
};

// The installed services.
const Platform& CurrentPlatform();

// Installs services; a null member selects that service's null backend.
void InstallPlatform(const Platform& services);

// Installs services for a scope and puts the previous ones back after it.
class ScopedPlatform {
 public:
  explicit ScopedPlatform(const Platform& services);
  ~ScopedPlatform();
  ScopedPlatform(const ScopedPlatform&) = delete;
  ScopedPlatform& operator=(const ScopedPlatform&) = delete;

 private:
  Platform m_previous;
};
