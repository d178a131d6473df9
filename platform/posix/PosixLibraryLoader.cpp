/*
 * Opens plug-ins by bare file name from the executable's directory, found through /proc/self/exe.
 * It maps ordinal and decorated export names to plain symbol names before dlsym.
 */
#include "platform/posix/PosixLibraryLoader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// Directory of the running executable, with its trailing '/'.
bool ExecutableDirectory(char* out, size_t size) {
  char path[PATH_MAX];
  // readlink does not terminate the text, hence the byte kept free and the terminator written
  // after it.
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return false;
  path[n] = '\0';
  char* slash = std::strrchr(path, '/');
  if (!slash) return false;
  slash[1] = '\0';
  return std::snprintf(out, size, "%s", path) < static_cast<int>(size);
}

class SystemLoader : public LibraryLoader {
 public:
  void* Load(const char* path) override {
    // Any '/' rejects the name, so a path cannot reach outside the executable's directory.
    if (!path || !*path || std::strchr(path, '/')) return nullptr;
    char dir[PATH_MAX];
    char full[PATH_MAX];
    if (!ExecutableDirectory(dir, sizeof dir)) return nullptr;
    if (std::snprintf(full, sizeof full, "%s%s", dir, path) >= static_cast<int>(sizeof full))
      return nullptr;
    // RTLD_NOW resolves every symbol at load, so a library with unresolved symbols fails here.
    return dlopen(full, RTLD_NOW | RTLD_LOCAL);
  }
  void* ProcByOrdinal(void* library, int ordinal) override {
    char symbol[64];
    if (!library || !PlatformOrdinalSymbol(ordinal, symbol, sizeof symbol)) return nullptr;
    return dlsym(library, symbol);
  }
  void* ProcByName(void* library, const char* name) override {
    char symbol[256];
    if (!library || !PlatformExportSymbol(name, symbol, sizeof symbol)) return nullptr;
    return dlsym(library, symbol);
  }
  void Free(void* library) override {
    if (library) dlclose(library);
  }
};

}  // namespace

bool PlatformOrdinalSymbol(int ordinal, char* out, int size) {
  // Ordinal 3 gives plugin_ordinal_3.
  int n = std::snprintf(out, size, "plugin_ordinal_%d", ordinal);
  return n > 0 && n < size;
}

bool PlatformExportSymbol(const char* name, char* out, int size) {
  if (!name) return false;
  static const char kSuffix[] = "@@YAXPAX@Z";
  size_t len = std::strlen(name);
  const size_t suffixLen = sizeof kSuffix - 1;
  // Strips only when the name starts with '?', ends with the suffix and keeps something between.
  // ?CreateClass_xGRN@@YAXPAX@Z (27 characters) becomes the 16 characters of CreateClass_xGRN;
  // other names pass unchanged.
  if (len > suffixLen + 1 && name[0] == '?' && std::strcmp(name + len - suffixLen, kSuffix) == 0) {
    ++name;
    len -= suffixLen + 1;
  }
  // The copy needs len plus the terminator to fit within size.
  if (len + 1 > static_cast<size_t>(size)) return false;
  std::memcpy(out, name, len);
  out[len] = '\0';
  return true;
}

LibraryLoader& PosixLibraryLoader() {
  static SystemLoader loader;
  return loader;
}
