#pragma once
// Loads plug-in libraries and finds their exports.
//
// Export names on this platform: what the plug-in protocol calls "ordinal n"
// is the extern "C" symbol plugin_ordinal_<n>; the decorated factory name
// "?CreateClass_xxxx@@YAXPAX@Z" is the extern "C" symbol CreateClass_xxxx.
// Other names are looked up as they are.
class LibraryLoader {
 public:
  virtual ~LibraryLoader() = default;
  // Null when the library cannot be loaded.
  virtual void* Load(const char* path) = 0;
  virtual void* ProcByOrdinal(void* library, int ordinal) = 0;
  virtual void* ProcByName(void* library, const char* name) = 0;
  virtual void Free(void* library) = 0;
};
