#pragma once
#include "kernel/BaseFile.h"

class MemoryFileSystem;

// A file over a zero-terminated block in memory, read in place: it never
// copies, changes or frees the block. Its size is the number of bytes
// before the first zero; what is written to it is not stored.
class MemoryFile : public BaseFile {
 public:
  // A null block gives a file without data (size 0).
  MemoryFile(MemoryFileSystem* owner, const void* block);
  // The same file over a block whose first zero byte the caller knows to lie
  // at length (the embedded document's): the block is not searched for it.
  // A negative length means unknown: the block is searched.
  MemoryFile(MemoryFileSystem* owner, const void* block, int length);

  // whence 2 counts back from the end: size - offset.
  void Seek(int offset, int whence) override;
  // Stores nothing; reports length as written.
  int Write(const void* data, int length) override;
  // New copy of length bytes from the position (zeros outside the data);
  // the position advances by length. Null for a negative length.
  unsigned char* Read(int length) override;
  // New 1000-byte text: at most 999 bytes, read up to and including the
  // first zero byte.
  char* ReadString() override;
};
