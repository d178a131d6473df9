/*
 * A read-only BaseFile over a zero-terminated block in memory. The constructors fix the size once,
 * either from a length the caller gives or by searching for the first zero. Seek, Read and
 * ReadString then move the shared position through the block with SetPosition, and Write keeps
 * nothing.
 */
#include "fileio/MemoryFile.h"

#include <cassert>
#include <cstring>

#include "fileio/MemoryFileSystem.h"

namespace {
// Capped at the largest int so the size fits m_iSize; a null block gives 0.
int BlockLength(const void* block) {
  if (!block) return 0;
  const size_t n = std::strlen(static_cast<const char*>(block));
  return n > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(n);
}
}  // namespace

MemoryFile::MemoryFile(MemoryFileSystem* owner, const void* block)
    : MemoryFile(owner, block, -1) {}

MemoryFile::MemoryFile(MemoryFileSystem* owner, const void* block, int length)
    : BaseFile(owner, "apa") {
  m_pData = static_cast<const unsigned char*>(block);
  // A null block gives size 0 even when a length is passed.
  if (!block || length < 0) {
    m_iSize = BlockLength(block);
    return;
  }
  // A wrong length is the caller's fault; debug builds catch it.
  assert(std::memchr(block, 0, static_cast<size_t>(length)) == nullptr &&
         static_cast<const char*>(block)[length] == '\0');
  m_iSize = length;
}

void MemoryFile::Seek(int offset, int whence) {
  if (!m_pData) return;
  switch (whence) {
    case 0: SetPosition(offset); break;
    case 1: SetPosition(int64_t{m_iPosition} + offset); break;
    // End minus offset: Seek(3, 2) on size 10 goes to 7. The sums are widened to 64 bits so they
    // cannot overflow int.
    case 2: SetPosition(int64_t{m_iSize} - offset); break;
    default: break;
  }
}

int MemoryFile::Write(const void*, int length) { return length; }

unsigned char* MemoryFile::Read(int length) {
  if (!m_pData || length < 0) return nullptr;
  // Zero-filled, and at least one byte, so a zero length still returns a buffer.
  unsigned char* copy = new unsigned char[length > 0 ? length : 1]();
  // Only the part of [position, position + length) inside the data is copied.
  const int64_t from = m_iPosition;
  const int64_t lo = from < 0 ? 0 : from;
  // At position 8, with length 5 and size 10: lo is 8 and hi is 10, so two bytes go to copy[0..1],
  // the rest stay zero, and the position becomes 13.
  const int64_t hi = from + length < m_iSize ? from + length : m_iSize;
  if (hi > lo) std::memcpy(copy + (lo - from), m_pData + lo, static_cast<size_t>(hi - lo));
  SetPosition(from + length);
  return copy;
}

char* MemoryFile::ReadString() {
  if (!m_pData) return nullptr;
  constexpr int kCapacity = 1000;
  char* text = new char[kCapacity]();
  // The loop stops at index 998, so text[999] keeps its zero and the text ends with a zero even if
  // no zero byte is read.
  for (int n = 0; n < kCapacity - 1; ++n) {
    unsigned char b = ReadByte();
    text[n] = static_cast<char>(b);
    if (b == 0) break;
  }
  return text;
}
