#include "platform/posix/PosixHeap.h"

#include <cstdlib>  // defines __GLIBC__ with the C library's own headers
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void KeepFreedMemory() {
#if defined(__GLIBC__)
  // Up to 32 MB free at the top of the heap stay; blocks up to 16 MB come
  // from the heap rather than from mappings of their own, which would be
  // unmapped, and faulted in again, each time.
  mallopt(M_TRIM_THRESHOLD, 32 << 20);
  mallopt(M_MMAP_THRESHOLD, 16 << 20);
#endif
}
