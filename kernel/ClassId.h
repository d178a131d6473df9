#pragma once
#include <cstdint>

// Four ASCII characters packed with the first in the most significant byte.
using ClassCode = uint32_t;

// Packs the first four characters; a shorter text is padded with zero bytes.
ClassCode StringToId(const char* text);
// New five-byte text of the id (new[]), owned by the caller.
char* IdToString(ClassCode id);
