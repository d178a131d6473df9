/*
 * Grows a bounding box to hold another box after an affine transform. All four corners are mapped,
 * since rotation or skew can carry any corner to an extreme. Against an empty box's sentinel
 * limits, the first corner sets every side.
 */
#include "flash/records/BoundsRect.h"

namespace swf {

void extendBoxByTransform(BoundsRect* box, const AffineMatrix* m, const BoundsRect* other,
                          int reset) {
  if (reset) box->makeEmpty();
  if (other->isEmpty()) return;
  const AffineMatrix identity;
  const AffineMatrix& t = m ? *m : identity;
  const int xs[4] = {other->xmin, other->xmax, other->xmin, other->xmax};
  const int ys[4] = {other->ymin, other->ymin, other->ymax, other->ymax};
  for (int i = 0; i < 4; ++i) {
    const int x = t.transformX(xs[i], ys[i]);
    const int y = t.transformY(xs[i], ys[i]);
    if (x < box->xmin) box->xmin = x;
    if (x > box->xmax) box->xmax = x;
    if (y < box->ymin) box->ymin = y;
    if (y > box->ymax) box->ymax = y;
  }
}

}  // namespace swf
