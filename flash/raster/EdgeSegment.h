#pragma once
#include <cstdint>

namespace swf {

struct FillStyle;

// One non-horizontal edge in device sub-pixels. Positions and steps are
// 64-bit: zoomed or hostile outlines leave the 32-bit range once scaled by
// 256, and the scan must stay exact for everything that lands on screen.
struct EdgeSegment {
  int64_t xTop = 0;     // x of the upper end
  int64_t xBottom = 0;  // x of the lower end
  int64_t yBottom = 0;  // y of the lower end
  const FillStyle* styles[2] = {nullptr, nullptr};  // smaller-x side, larger-x side
  bool smooth = false;
  int64_t step = 0;  // x change per sub-pixel row, 1/256 sub-pixel
  int64_t x = 0;     // x at the current scan line, 1/256 sub-pixel
  EdgeSegment* nextInRow = nullptr;
  EdgeSegment* nextActive = nullptr;
};

}  // namespace swf
