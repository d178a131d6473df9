#pragma once
#include <cstdint>

// Whether a texture pointer names nothing: null, the -2 value texture
// objects hold before they own a renderer texture, any other negative value
// (never a user-space address on 64-bit), and the two fill words of
// uninitialised memory. The whole pointer is tested, never a 32-bit
// truncation of it: heap addresses with bit 31 set are valid.
inline bool IsAbsentHandle(const void* handle) {
  const intptr_t value = reinterpret_cast<intptr_t>(handle);
  if (value == 0 || value < 0) return true;
  const uintptr_t bits = static_cast<uintptr_t>(value);
  return bits == 0xCDCDCDCDu || bits == 0xBAADF00Du;
}
