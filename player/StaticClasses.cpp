/*
 * Registers the player's fourteen built-in classes by calling each class's C-linkage factory with
 * the kernel, in the order of the table. Each factory takes the kernel as an untyped pointer, and
 * the array holds them as PluginFactory values. Adding a class means declaring its factory here
 * and putting it in the table.
 */
#include "player/StaticClasses.h"

#include "kernel/Kernel.h"

// Factories of the built-in classes; the executable exports them for
// plug-in libraries as well.
extern "C" {
void CreateClass_fXML(void* kernel);
void CreateClass_oPLA(void* kernel);
void CreateClass_o3DS(void* kernel);
void CreateClass_oTRE(void* kernel);
void CreateClass_oCAM(void* kernel);
void CreateClass_oCLS(void* kernel);
void CreateClass_oSCN(void* kernel);
void CreateClass_tJPG(void* kernel);
void CreateClass_tGIF(void* kernel);
void CreateClass_tSWF(void* kernel);
void CreateClass_oTU1(void* kernel);
void CreateClass_xGRN(void* kernel);
void CreateClass_rOGL(void* kernel);
void CreateClass_mMP3(void* kernel);
}

void RegisterStaticClasses(Kernel* kernel) {
  PluginFactory factories[] = {
      &CreateClass_fXML,
      &CreateClass_oPLA,
      &CreateClass_o3DS,
      &CreateClass_oTRE,
      &CreateClass_oCAM,
      &CreateClass_oCLS,
      &CreateClass_oSCN,
      &CreateClass_tJPG,
      &CreateClass_tGIF,
      &CreateClass_tSWF,
      &CreateClass_oTU1,
      &CreateClass_xGRN,
      &CreateClass_rOGL,
      &CreateClass_mMP3,
  };
  // Runs each factory exactly once, in table order.
  for (PluginFactory factory : factories) factory(kernel);
}
