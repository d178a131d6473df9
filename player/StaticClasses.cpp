#include "player/StaticClasses.h"

#include "kernel/Kernel.h"

// Factories of the built-in classes; the executable exports them for
// plug-in libraries as well.
extern "C" {
void CreateClass_fXML(void* kernel);
void CreateClass_o3DS(void* kernel);
void CreateClass_tJPG(void* kernel);
void CreateClass_tGIF(void* kernel);
void CreateClass_rOGL(void* kernel);
void CreateClass_mMP3(void* kernel);
}

void RegisterStaticClasses(Kernel* kernel) {
  PluginFactory factories[] = {
      &CreateClass_fXML,
      &CreateClass_o3DS,
      &CreateClass_tJPG,
      &CreateClass_tGIF,
      &CreateClass_rOGL,
      &CreateClass_mMP3,
  };
  for (PluginFactory factory : factories) factory(kernel);
}
