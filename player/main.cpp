#include "EmbeddedDocument.h"
#include "Kernel.h"
#include "Player.h"
#include "StaticClasses.h"

namespace {
Kernel* g_pKernel = nullptr;
}

int main() {
  g_pKernel = new Kernel();
  RegisterStaticClasses(g_pKernel);
  return RunPlayer(g_pKernel, EmbeddedDocument());
}
