#pragma once
#include <climits>
#include <cstdint>

#include "flash/records/AffineMatrix.h"

namespace swf {

// Rectangle in the order of the file's RECT record. Empty is
// xmin = ymin = INT_MAX, xmax = ymax = INT_MIN; only xmin is tested.
struct BoundsRect {
  int32_t xmin = INT_MAX;
  int32_t xmax = INT_MIN;
  int32_t ymin = INT_MAX;
  int32_t ymax = INT_MIN;

  bool isEmpty() const { return xmin == INT_MAX; }
  void makeEmpty() { *this = BoundsRect(); }
};

inline BoundsRect MakeBounds(int xmin, int xmax, int ymin, int ymax) {
  BoundsRect r;
  r.xmin = xmin;
  r.xmax = xmax;
  r.ymin = ymin;
  r.ymax = ymax;
  return r;
}

// Extends box by the four corners of other transformed by m (null: the
// identity); reset empties box first; an empty other adds nothing.
void extendBoxByTransform(BoundsRect* box, const AffineMatrix* m, const BoundsRect* other,
                          int reset);

}  // namespace swf
