#pragma once
#include <cstdint>

// The renderer's texture handle: made only by CreateTexture, held by its
// creator, never freed.
struct GLTexture {
  uint32_t m_uGLName = 0;  // texture name from the graphics library, 0 without a context
  int m_iWidth = 0;        // size of the last full upload
  int m_iHeight = 0;
};
