#pragma once
// Number texts of the project document to numbers, as the C library reads
// them in the "C" locale, whatever locale the program runs in. The text is
// `length` bytes long and ends early at a zero byte; what follows a number
// is ignored, and a text without one gives 0.
#include <cstddef>

// strtol in base 10, saturated to the int range.
int DecimalToInt(const char* text, size_t length);

// strtof, bit for bit. The forms the writer produces ("%f", "%1.8f") are
// converted exactly without it; exponents, hexadecimal, infinities, NaNs
// and texts of more than 19 significant digits go to strtof_l in the "C"
// locale.
float DecimalToFloat(const char* text, size_t length);
