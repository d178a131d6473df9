/*
 * Keeps the installed service record in a function-local static that starts with every member on
 * its null backend. Installing copies the given record with nulls replaced by those backends.
 * ScopedPlatform saves the current record and reinstalls it on destruction.
 */
#include "platform/Platform.h"

#include "platform/null/NullAudioOutput.h"
#include "platform/null/NullBackends.h"

namespace {

NullDisplay g_nullDisplay;
NullClock g_nullClock;
NullLibraryLoader g_nullLibraries;
NullAudioOutput g_nullAudio;

Platform WithDefaults(const Platform& p) {
  Platform out = p;
  if (!out.display) out.display = &g_nullDisplay;
  if (!out.clock) out.clock = &g_nullClock;
  if (!out.libraries) out.libraries = &g_nullLibraries;
  if (!out.audio) out.audio = &g_nullAudio;
  return out;
}

Platform& Installed() {
  static Platform services = WithDefaults(Platform{});
  return services;
}

}  // namespace

const Platform& CurrentPlatform() { return Installed(); }

void InstallPlatform(const Platform& services) { Installed() = WithDefaults(services); }

// The record is saved before installing, so nested scopes unwind in reverse order.
ScopedPlatform::ScopedPlatform(const Platform& services) : m_previous(CurrentPlatform()) {
  InstallPlatform(services);
}

ScopedPlatform::~ScopedPlatform() { InstallPlatform(m_previous); }
