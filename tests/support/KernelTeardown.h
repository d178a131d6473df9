#pragma once
// Usage: a ScopedKernel or ScopedTestKernel (or FreeKernel(&kernel) /
// DeleteKernel(k)) for kernels, Scoped<BasePlugin> node("n") for objects on
// the stack, Owned<Channel> or FreeObject(p) for objects made with new.
//
// The core never destroys what it builds, and a node's destructor releases
// only its children list, so tests free their trees here. One walk finds
// every object once (an object reached twice is freed once): nodes with
// their children, channels with their keys and key lists, parameters and
// their text, resources and their bytes, a material's textures. Objects of
// plug-in classes free their own buffers in their destructors. Objects the
// test owns itself (on its stack, say) go in `keep` and are not touched.
#include <memory>
#include <vector>

#include "kernel/Kernel.h"

class BasePlugin;

using KeepList = std::vector<const void*>;

// Frees the root node and its tree, the resources, the class prototypes,
// the renderer, the music object, the settings and the kernel's lists, and
// leaves those pointers null. The kernel object itself stays.
void FreeKernel(Kernel* kernel, const KeepList& keep = {});
// FreeKernel, then the kernel.
void DeleteKernel(Kernel* kernel, const KeepList& keep = {});

// Frees what the object holds (children and their trees, channels,
// parameters, its own bytes or text) but not the object, which is left an
// empty node: for objects on the stack.
void FreeContents(BasePlugin* object, const KeepList& keep = {});
// FreeContents, then the object.
void FreeObject(BasePlugin* object, const KeepList& keep = {});

// A kernel that frees its tree when it goes. Objects it holds that the test
// owns, such as a renderer on the stack, are named in `lent`.
class ScopedKernel : public Kernel {
 public:
  ~ScopedKernel() { FreeKernel(this, lent); }
  KeepList lent;
};

// A kernel made with new for one test, freed with its tree when the scope
// ends; the renderer and the music object it holds then stay the test's.
class ScopedTestKernel {
 public:
  ScopedTestKernel() : m_kernel(new Kernel()) {}
  ~ScopedTestKernel() { DeleteKernel(m_kernel, {m_kernel->m_pRenderer, m_kernel->m_pMusic}); }
  ScopedTestKernel(const ScopedTestKernel&) = delete;
  ScopedTestKernel& operator=(const ScopedTestKernel&) = delete;
  Kernel* operator->() const { return m_kernel; }
  Kernel* get() const { return m_kernel; }

 private:
  Kernel* m_kernel;
};

// An object on the stack that frees what it holds when it goes; its
// children must then be made with new.
template <class T>
class Scoped : public T {
 public:
  using T::T;
  ~Scoped() { FreeContents(this); }
};

struct ObjectDeleter {
  void operator()(BasePlugin* object) const { FreeObject(object); }
};
template <class T>
using Owned = std::unique_ptr<T, ObjectDeleter>;
