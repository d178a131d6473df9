#pragma once

namespace swf {

// Receives (context, pixel row, span start x, span end x in 1/32 pixel) for
// every span of a hit region instead of the span being filled.
using ScanlineCallback = void (*)(void* data, int row, int x1, int x2);

}  // namespace swf
