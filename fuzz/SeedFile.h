#pragma once
// The seed writers run at build time; a seed that cannot be written is
// said on stderr and fails the build.
#include <cstdio>
#include <string>

inline bool WriteSeed(const std::string& dir, const char* name, const void* data, size_t size) {
  const std::string path = dir + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f && std::fwrite(data, 1, size, f) == size;
  if (f) ok = std::fclose(f) == 0 && ok;
  if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return ok;
}

// Any container of bytes or characters.
template <class Bytes>
bool WriteSeed(const std::string& dir, const char* name, const Bytes& bytes) {
  return WriteSeed(dir, name, bytes.data(), bytes.size());
}
