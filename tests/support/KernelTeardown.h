#pragma once
// Frees a kernel with everything it holds: the tree below its root node
// (children, channels with their keys, parameters with their values), its
// resources, its class prototypes and its settings. The player never tears
// its kernel down; tests do, so that leak checks see only real leaks.
// Objects a test holds outside the kernel's lists (a music object, a
// renderer) stay the test's to free.
class BasePlugin;
class Kernel;

void DiscardKernelTree(Kernel* kernel);

// Frees one object with its children, channels and parameters.
void DiscardObjectTree(BasePlugin* object);

// A kernel for one test, discarded with its tree when the scope ends.
class ScopedTestKernel {
 public:
  ScopedTestKernel();
  ~ScopedTestKernel();
  ScopedTestKernel(const ScopedTestKernel&) = delete;
  ScopedTestKernel& operator=(const ScopedTestKernel&) = delete;
  Kernel* operator->() const { return m_kernel; }
  Kernel* get() const { return m_kernel; }

 private:
  Kernel* m_kernel;
};
