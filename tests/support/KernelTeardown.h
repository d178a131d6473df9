#pragma once
// Usage: FreeKernel(&kernel, {&renderer}) before a test's kernel goes (name
// in the list what the test owns itself), DeleteKernel(k) for one made with
// new, FreeObject(node) for objects made outside a kernel.
//
// The core never destroys what it builds, and a node's destructor releases
// only its children list, so tests free their trees here. One walk finds
// every object once (an object reached twice is freed once): nodes with
// their children, channels with their keys and key lists, parameters and
// their text, resources and their bytes, a material's textures. Objects of
// plug-in classes free their own buffers in their destructors.
#include <initializer_list>

class BasePlugin;
class Kernel;

// Frees the root node and its tree, the resources, the class prototypes,
// the renderer, the music object, the settings and the kernel's lists, and
// leaves those pointers null. The kernel object itself stays.
void FreeKernel(Kernel* kernel, std::initializer_list<const void*> keep = {});
// FreeKernel, then the kernel.
void DeleteKernel(Kernel* kernel, std::initializer_list<const void*> keep = {});

// Frees what the object holds (children and their trees, channels,
// parameters, its own bytes or text) but not the object: for objects on
// the stack. Emptied slots are left null.
void FreeContents(BasePlugin* object, std::initializer_list<const void*> keep = {});
// FreeContents, then the object.
void FreeObject(BasePlugin* object, std::initializer_list<const void*> keep = {});
