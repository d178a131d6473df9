#pragma once
// KeepLibrariesMapped(): call once a real window is open. Every shared
// library loaded so far then stays mapped until the process ends.
//
// Mesa keeps what it allocates in the globals of its EGL library and of its
// driver, which EGL and SDL unload when the display closes. Unloaded, those
// blocks look leaked to the leak check at exit, which can then neither
// reach them nor name the module they came from, so no suppression could
// match them (see cmake/lsan.supp).
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

inline void KeepLibrariesMapped() {
  std::vector<std::string> paths;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) -> int {
        if (info->dlpi_name && info->dlpi_name[0])
          static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        return 0;
      },
      &paths);
  // Each handle is kept on purpose: with it the library is never unloaded.
  for (const std::string& path : paths) dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
