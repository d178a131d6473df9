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

// The system loader. It takes only a bare file name (no directory part) and
// opens that file from the executable's own directory, never from the
// working directory or the library search path.
LibraryLoader& SystemLibraryLoader();

// The symbol that stands for a decorated or ordinal export name; exposed
// for tests. Writes at most size bytes; returns false if it does not fit.
bool PlatformExportSymbol(const char* name, char* out, int size);
bool PlatformOrdinalSymbol(int ordinal, char* out, int size);
