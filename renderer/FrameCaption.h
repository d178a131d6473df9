#pragma once
#include <cstdint>
#include <string>

// The window caption after a frame that took elapsedMs: "~%d fps". A frame
// shorter than a millisecond counts as one millisecond.
std::string FrameCaption(uint32_t elapsedMs);
