#pragma once
#include <memory>

namespace swf {

// An owned copy of a text read from a movie; null for null or "" (an empty
// field) and when no memory is left.
std::unique_ptr<char[]> CopyText(const char* text);

}  // namespace swf
