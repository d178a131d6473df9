/*
 * Formats the fps caption from one frame's time: 30 ms gives 33.3, which shows as "~33 fps".
 */
#include "renderer/FrameCaption.h"

#include <cstdio>

std::string FrameCaption(uint32_t elapsedMs) {
  if (elapsedMs == 0) elapsedMs = 1;
  const float fps = 1000.0f / static_cast<float>(elapsedMs);
  char text[32];
  std::snprintf(text, sizeof text, "~%d fps", static_cast<int>(fps));
  return text;
}
