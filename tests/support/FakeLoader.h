/*
 * Stands in for the platform library loader. Load hands out the address of a Library entry stored
 * in the libraries map, and the lookups cast that handle back to read its exports. Every call is
 * appended to a log vector, so tests can check what was asked and in what order.
 */
#pragma once
// A library loader that serves fake libraries and counts what is asked.
#include <map>
#include <string>
#include <vector>

#include "platform/LibraryLoader.h"

class FakeLoader : public LibraryLoader {
 public:
  struct Library {
    void* ordinal1 = nullptr;                  // export "ordinal 1"
    std::map<std::string, void*> named;        // exports by (decorated) name
  };

  void* Load(const char* path) override {
    loads.push_back(path);
    auto it = libraries.find(path);
    // The handle points into a map node, so it stays valid until that entry is erased.
    return it == libraries.end() ? nullptr : &it->second;
  }
  void* ProcByOrdinal(void* library, int ordinal) override {
    ordinalLookups.push_back(ordinal);
    return ordinal == 1 ? static_cast<Library*>(library)->ordinal1 : nullptr;
  }
  void* ProcByName(void* library, const char* name) override {
    nameLookups.push_back(name);
    auto& named = static_cast<Library*>(library)->named;
    auto it = named.find(name);
    return it == named.end() ? nullptr : it->second;
  }
  void Free(void* library) override { frees.push_back(library); }

  std::map<std::string, Library> libraries;
  std::vector<std::string> loads;
  std::vector<int> ordinalLookups;
  std::vector<std::string> nameLookups;
  std::vector<void*> frees;
};
