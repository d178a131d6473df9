/*
 * Swaps a node's texture object for one the kernel makes from a resource name, deleting the old
 * one before any check, so each failure leaves either null or an unloaded object.
 */
#include "objects/oPLA/PlaneTexture.h"

#include "kernel/BaseTexture.h"
#include "kernel/Kernel.h"

bool ReplacePlaneTexture(Kernel* kernel, const char* resourceName, BaseTexture** texture) {
  if (*texture) {
    // Nothing else holds the old object: stages are cleared after each draw.
    (*texture)->Deinit();
    delete *texture;
    *texture = nullptr;
  }
  if (!kernel || !resourceName) return false;
  BasePlugin* object = kernel->CreateByExtension(resourceName);
  if (!object) return false;
  // Any other kind is deleted here and not kept.
  if (object->Kind() != KindTexture) {
    delete object;
    return false;
  }
  *texture = static_cast<BaseTexture*>(object);
  BaseResource* resource = kernel->FindResourceByName(resourceName);
  if (!resource) return false;
  (*texture)->LoadTexture(resource);
  (*texture)->UpdateSettings();
  return true;
}
