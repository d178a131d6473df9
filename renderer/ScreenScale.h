#pragma once
#include <cstdint>

// Nearest-pixel scaling of a srcW x srcH image to w x h with 10-bit
// fixed-point steps, alpha set to 255. Sizes must be at least 1.
void ScaleScreenImage(const uint32_t* src, int srcW, int srcH, uint32_t* dst, int w, int h);
