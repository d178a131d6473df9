#pragma once
#include "kernel/FileSystem.h"

// Opens files directly over blocks in memory, such as the document compiled
// into the executable. It keeps no list of the files it opened.
class MemoryFileSystem : public FileSystem {
 public:
  MemoryFileSystem();

  ClassCode ClassId() override;
  int Kind() override;
  const char* Description() override;
  bool Load(Kernel* kernel, FileIO* io) override;
  bool Save(Kernel* kernel, FileIO* io) override;
  BasePlugin* Create(const char* name) override;

  // New MemoryFile over the zero-terminated block at location, owned by the caller.
  BaseFile* Open(const void* location) override;
  // The same for a block whose first zero byte is known to lie at length
  // (the embedded document's), which spares a search through the whole
  // text; a negative length is Open.
  BaseFile* OpenText(const void* location, int length);
  BaseFile* Reserved12(const void* location) override;
  void* Reserved13(uint32_t) override;
  void Reserved14(uint32_t) override;
  void Reserved15(uint32_t, uint32_t) override;
  void Reserved16(uint32_t) override;
  uint32_t Reserved17(uint32_t, uint32_t) override;
  uint32_t Reserved18() override;
};

extern "C" void CreateClass_fsME(void* kernel);
