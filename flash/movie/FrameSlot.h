#pragma once
#include <memory>

#include "flash/movie/FrameControl.h"

namespace swf {

// One frame of a timeline: its label and its controls in tag order (owned
// by the timeline, which frees them in a loop).
struct FrameSlot {
  std::unique_ptr<char[]> label;
  FrameControl* controls = nullptr;
  FrameControl* lastControl = nullptr;
};

}  // namespace swf
