/*
 * The entry point. It installs the SDL display and audio with the POSIX clock and library loader
 * as the platform, then creates a kernel, registers the built-in classes, and runs the player on
 * the embedded document, returning its exit code.
 */
#include "fileio/EmbeddedDocument.h"
#include "kernel/Kernel.h"
#include "platform/Platform.h"
#include "platform/posix/PosixClock.h"
#include "platform/posix/PosixHeap.h"
#include "platform/posix/PosixLibraryLoader.h"
#include "platform/sdl/SdlAudioOutput.h"
#include "platform/sdl/SdlDisplay.h"
#include "player/Player.h"
#include "player/StaticClasses.h"

namespace {
Kernel* g_pKernel = nullptr;
}

int main() {
  KeepFreedMemory();
  // The one place that names the machine's backends.
  Platform services = {};
  services.display = &SdlDisplay();
  services.clock = &PosixClock();
  services.libraries = &PosixLibraryLoader();
  services.audio = &SdlAudioOutput();
  InstallPlatform(services);

  // The kernel is never deleted; the process ends with RunPlayer's result.
  g_pKernel = new Kernel();
  RegisterStaticClasses(g_pKernel);
  return RunPlayer(g_pKernel, EmbeddedDocument(), EmbeddedDocumentLength());
}
