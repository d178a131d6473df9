/*
 * A plugin class that hands out MemoryFiles over memory blocks. CreateClass_fsME registers one
 * instance with a kernel, and Create makes more. Load and Save do nothing and return false.
 */
#include "fileio/MemoryFileSystem.h"

#include <new>

#include "kernel/Kernel.h"
#include "fileio/MemoryFile.h"

MemoryFileSystem::MemoryFileSystem() : FileSystem() {}

ClassCode MemoryFileSystem::ClassId() { return StringToId("fsME"); }
int MemoryFileSystem::Kind() { return KindFileSystem; }
const char* MemoryFileSystem::Description() { return "Memory FileSystem"; }
bool MemoryFileSystem::Load(Kernel*, FileIO*) { return false; }
bool MemoryFileSystem::Save(Kernel*, FileIO*) { return false; }
// The nothrow form makes Create return null when allocation fails, whereas Open uses plain new.
BasePlugin* MemoryFileSystem::Create(const char*) { return new (std::nothrow) MemoryFileSystem(); }

BaseFile* MemoryFileSystem::Open(const void* location) { return new MemoryFile(this, location); }
BaseFile* MemoryFileSystem::OpenText(const void* location, int length) {
  return new MemoryFile(this, location, length);
}
// Reserved12 is Open. The other reserved slots do nothing and return null or 0.
BaseFile* MemoryFileSystem::Reserved12(const void* location) { return Open(location); }
void* MemoryFileSystem::Reserved13(uint32_t) { return nullptr; }
void MemoryFileSystem::Reserved14(uint32_t) {}
void MemoryFileSystem::Reserved15(uint32_t, uint32_t) {}
void MemoryFileSystem::Reserved16(uint32_t) {}
uint32_t MemoryFileSystem::Reserved17(uint32_t, uint32_t) { return 0; }
uint32_t MemoryFileSystem::Reserved18() { return 0; }

extern "C" void CreateClass_fsME(void* kernel) {
  // A null kernel is ignored.
  if (kernel) static_cast<Kernel*>(kernel)->RegisterPluginClass(new MemoryFileSystem());
}
