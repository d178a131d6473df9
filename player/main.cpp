#include "fileio/EmbeddedDocument.h"
#include "kernel/Kernel.h"
#include "player/Player.h"
#include "player/StaticClasses.h"

namespace {
Kernel* g_pKernel = nullptr;
}

int main() {
  g_pKernel = new Kernel();
  RegisterStaticClasses(g_pKernel);
  return RunPlayer(g_pKernel, EmbeddedDocument());
}
