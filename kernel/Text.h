#pragma once
// Small text and number helpers shared by the core and the plug-ins.
#include <cstddef>
#include <cstdint>

// Copies at most size-1 bytes of src into dst and always terminates it.
// A null src gives an empty text.
void CopyText(char* dst, size_t size, const char* src);

// ASCII-only, locale-free comparisons and conversions.
char AsciiUpper(char c);
bool EqualsIgnoreCase(const char* a, const char* b);

// New text (new[]) holding a copy of src ("" for null).
char* DuplicateText(const char* src);

// Float to int by truncation toward zero. NaN and values outside the int
// range give INT_MIN, as the processor's own conversion does, without the
// undefined behaviour of a plain cast.
int TruncToInt(float v);
// The same for a double.
int TruncDoubleToInt(double v);

// Addresses for the "%X" trace texts.
inline unsigned AddressBits(const void* p) {
  return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p));
}
