/*
 * Makes owned, NUL-terminated copies of movie text, returning null for null text, empty text or
 * failed allocation.
 */
#include "flash/swf/TextCopy.h"

#include <cstring>
#include <new>

namespace swf {

std::unique_ptr<char[]> CopyText(const char* text) {
  if (!text || !*text) return nullptr;
  const size_t n = std::strlen(text);
  std::unique_ptr<char[]> copy(new (std::nothrow) char[n + 1]);
  if (copy) std::memcpy(copy.get(), text, n + 1);
  return copy;
}

}  // namespace swf
