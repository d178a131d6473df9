#pragma once
// Blocks of one size for the objects a document makes by the tens of
// thousands (key frames and channels). Blocks are handed out in order from
// slabs of 1 MB, so a tree's objects lie together in the order they were
// made, at a fraction of the heap's cost per block. Slabs are large because
// a key or channel takes 1.6 to 3.7 KB: smaller ones cost a heap request
// every few dozen objects, and more of the heap is given back to the system
// and faulted in again from one document to the next. Untouched parts of a
// fresh slab cost address space only. A block given back is
// not handed out again on its own: its slab returns to the heap once all
// its blocks are given back, so nothing stays allocated after the last
// object goes. Single-threaded, as the player is.
//
// Classes use it through their own operator new and delete, and only in
// builds without AddressSanitizer, which must see every object on its own.
#include <cstddef>
#include <map>
#include <new>

class SlabPool {
 public:
  static constexpr size_t kSlabBytes = 1024 * 1024;

  // At most an eighth of a slab.
  explicit SlabPool(size_t blockSize);
  ~SlabPool();
  SlabPool(const SlabPool&) = delete;
  SlabPool& operator=(const SlabPool&) = delete;

  // A block of BlockSize() bytes, or null when memory cannot be had.
  void* Take();
  // Gives back a block Take handed out; false, doing nothing, for any
  // other pointer (such as one from the global operator new).
  bool Give(void* block);

  size_t BlockSize() const { return m_iBlockSize; }
  int Slabs() const { return static_cast<int>(m_Slabs.size()); }
  int BlocksInUse() const;

  // Whether classes route their objects through pools in this build.
  static bool Enabled();

 private:
  struct Slab {
    int used = 0;  // blocks handed out so far
    int live = 0;  // of those, not yet given back
  };
  using SlabMap = std::map<char*, Slab>;
  SlabMap::iterator Find(void* block);
  void PrefetchNext() const;

  size_t m_iBlockSize;
  int m_iBlocksPerSlab;
  SlabMap m_Slabs;         // by base address
  char* m_pCurrentBase;    // the slab blocks come from, or null
  Slab* m_pCurrent;        // its record
};

// operator new and delete for a class whose objects come from a pool of
// its own; objects of derived classes of another size use the global
// operators, as do all objects when pools are not enabled.
#define SLAB_POOLED_CLASS(Class)                                             \
 public:                                                                     \
  static void* operator new(size_t size);                                    \
  static void* operator new(size_t size, const std::nothrow_t&) noexcept;    \
  static void operator delete(void* p, size_t size) noexcept;                \
  static void operator delete(void* p, const std::nothrow_t&) noexcept;      \
                                                                             \
 private:                                                                    \
  static SlabPool& Pool();

// The definitions, in the class's source file.
#define SLAB_POOLED_CLASS_DEFINITIONS(Class)                                 \
  static_assert(sizeof(Class) <= SlabPool::kSlabBytes / 8, "pooled objects are small"); \
  SlabPool& Class::Pool() {                                                  \
    /* Never destroyed: objects may outlive static destruction. */          \
    static SlabPool* pool = new SlabPool(sizeof(Class));                     \
    return *pool;                                                            \
  }                                                                          \
  void* Class::operator new(size_t size, const std::nothrow_t&) noexcept {   \
    if (size == sizeof(Class) && SlabPool::Enabled()) return Pool().Take();  \
    return ::operator new(size, std::nothrow);                               \
  }                                                                          \
  void* Class::operator new(size_t size) {                                   \
    void* p = operator new(size, std::nothrow);                              \
    if (!p) throw std::bad_alloc();                                          \
    return p;                                                                \
  }                                                                          \
  void Class::operator delete(void* p, size_t size) noexcept {               \
    if (!p) return;                                                          \
    if (size == sizeof(Class) && SlabPool::Enabled() && Pool().Give(p)) return; \
    ::operator delete(p);                                                    \
  }                                                                          \
  void Class::operator delete(void* p, const std::nothrow_t&) noexcept {     \
    operator delete(p, sizeof(Class));                                       \
  }
