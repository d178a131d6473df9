#pragma once
#include <cstdint>

namespace swf {

// 65536 entries, entry i = floor(sqrt(i)): radial gradient radius lookups.
const uint8_t* SqrtTable();

}  // namespace swf
