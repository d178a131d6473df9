/*
 * Scales by nearest pixel with 10-bit fixed-point steps. Example: scaling 640 columns to 320 gives
 * a step of 2048, so column c reads source column 2c. The fourth byte of every written pixel is
 * forced to 255.
 */
#include "renderer/ScreenScale.h"

void ScaleScreenImage(const uint32_t* src, int srcW, int srcH, uint32_t* dst, int w, int h) {
  const int64_t stepY = (static_cast<int64_t>(srcH) * 1024) / h;
  const int64_t stepX = (static_cast<int64_t>(srcW) * 1024) / w;
  int64_t rowPos = 0;
  for (int r = 0; r < h; ++r, rowPos += stepY) {
    const uint32_t* srcRow = src + (rowPos >> 10) * srcW;
    uint32_t* dstRow = dst + static_cast<int64_t>(r) * w;
    int64_t colPos = 0;
    for (int c = 0; c < w; ++c, colPos += stepX) {
      dstRow[c] = srcRow[colPos >> 10];
      reinterpret_cast<uint8_t*>(&dstRow[c])[3] = 255;  // the alpha byte
    }
  }
}
