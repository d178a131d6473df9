#include "kernel/SlabPool.h"

#include <cstdlib>

namespace {
constexpr size_t kAlignment = alignof(std::max_align_t);
constexpr size_t kCacheLine = 64;
}

SlabPool::SlabPool(size_t blockSize)
    : m_iBlockSize((blockSize + kAlignment - 1) / kAlignment * kAlignment),
      m_iBlocksPerSlab(static_cast<int>(kSlabBytes / m_iBlockSize)),
      m_pCurrentBase(nullptr), m_pCurrent(nullptr) {}

SlabPool::~SlabPool() {
  for (auto& slab : m_Slabs) std::free(slab.first);
}

bool SlabPool::Enabled() {
#if defined(__SANITIZE_ADDRESS__)
  return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return false;
#else
  return true;
#endif
#else
  return true;
#endif
}

// The block the next Take hands out, asked into the cache for writing now:
// its constructor then stores into lines already on their way, while the
// caller works on the block just taken (a key is read between two).
void SlabPool::PrefetchNext() const {
  if (!m_pCurrent || m_pCurrent->used >= m_iBlocksPerSlab) return;
  const char* next = m_pCurrentBase + static_cast<size_t>(m_pCurrent->used) * m_iBlockSize;
  for (size_t i = 0; i < m_iBlockSize; i += kCacheLine) __builtin_prefetch(next + i, 1, 3);
}

void* SlabPool::Take() {
  if (m_pCurrent && m_pCurrent->used < m_iBlocksPerSlab) {
    ++m_pCurrent->live;
    char* block = m_pCurrentBase + static_cast<size_t>(m_pCurrent->used++) * m_iBlockSize;
    PrefetchNext();
    return block;
  }
  // A full slab returns to the heap with its last block.
  char* base = static_cast<char*>(std::malloc(kSlabBytes));
  if (!base) return nullptr;
  m_pCurrentBase = base;
  m_pCurrent = &m_Slabs.emplace(base, Slab{1, 1}).first->second;
  PrefetchNext();
  return base;
}

SlabPool::SlabMap::iterator SlabPool::Find(void* block) {
  char* p = static_cast<char*>(block);
  auto it = m_Slabs.upper_bound(p);
  if (it == m_Slabs.begin()) return m_Slabs.end();
  --it;
  return p < it->first + kSlabBytes ? it : m_Slabs.end();
}

bool SlabPool::Give(void* block) {
  auto it = Find(block);
  if (it == m_Slabs.end()) return false;
  if (--it->second.live > 0) return true;
  if (it->first == m_pCurrentBase) {
    m_pCurrent = nullptr;
    m_pCurrentBase = nullptr;
  }
  std::free(it->first);
  m_Slabs.erase(it);
  return true;
}

int SlabPool::BlocksInUse() const {
  int n = 0;
  for (const auto& slab : m_Slabs) n += slab.second.live;
  return n;
}
