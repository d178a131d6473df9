/*
 * Sets up device state from a render target, fits the movie frame into it with one uniform scale
 * centred on the spare axis, and keeps a clip box in device pixels. Edges are taken one at a time
 * from a fixed pool and filed into per-row lists sorted by x at their first row. rasterize walks
 * the pending rows, advances and drops active edges, and merges each row's new edges into the
 * active list. It then either reports spans to scanlineCallback or fills them through drawRow's
 * dispatch on fill type. A scan empties the pool and row lists, so edges must be added again
 * before each rasterize. setClipBox reads adjust and the viewport, so it must follow
 * setMovieDimensions.
 */
#include "flash/raster/GraphicDevice.h"

#include <new>

#include "flash/records/SaturatingCast.h"
#include "kernel/DebugLog.h"

namespace swf {

GraphicDevice::GraphicDevice(RenderTarget* t) : target(t) {
  target->updated = 0;
  // A target without pixels or with no area is kept at size 0: nothing is
  // ever cleared or drawn into it.
  const bool usable = t->pixels && t->width > 0 && t->height > 0 && t->bytesPerLine > 0;
  targetWidth = usable ? t->width : 0;
  targetHeight = usable ? t->height : 0;
  canvas = usable ? t->pixels : nullptr;
  bytesPerLine = t->bytesPerLine;
  // Inclusive maxima; an unusable target gives xmax and ymax of -1, an empty viewport.
  viewport = MakeBounds(0, targetWidth - 1, 0, targetHeight - 1);
  zoom = kZoom;
  adjust.print("GraphicDevice::adjust");
  background = MakeColor(0, 0, 0, 255);
  foreground = MakeColor(0, 0, 0, 255);
  // Off then on: clipRect starts as the whole viewport while clipping stays enabled.
  enableClipping(false);
  enableClipping(true);
  rowCount = targetHeight;
  // The () zeroes every row list; if allocation fails rowEdges stays null and addEdge drops every
  // edge.
  if (rowCount > 0) rowEdges = new (std::nothrow) EdgeSegment*[rowCount]();
  // firstRow past the last row and lastRow at -1 mean no pending edges, which rasterize tests.
  firstRow = rowCount;
  lastRow = -1;
  edgePool = new (std::nothrow) EdgeSegment[kEdgePoolSize];
  edgePoolUsed = 0;
}

GraphicDevice::~GraphicDevice() {
  delete[] rowEdges;
  delete[] edgePool;
}

void GraphicDevice::setMovieDimensions(int w, int h) {
  DebugLog("setMovieDimensions( %d, %d )\n", w, h);
  if (w <= 0 || h <= 0) {
    adjust = AffineMatrix();
    viewport = MakeBounds(0, -1, 0, -1);
    clipRect = viewportClip();
    return;
  }
  // Sub-pixels per twip on each axis; the smaller scale is used for both axes, and the other axis
  // is centred by half the unused sub-pixels. Example: a 256x200 target and a 5120x5120 frame give
  // sx 1.6 and sy 1.25, so the scale is 1.25, offset (8192 - 6400) / 2 = 896, tx 896 and viewport
  // columns 28 to 227.
  const float sx = static_cast<float>(targetWidth * 32) / static_cast<float>(w);
  const float sy = static_cast<float>(targetHeight * 32) / static_cast<float>(h);
  if (sx < sy) {
    adjust.a = adjust.d = sx;
    const int offset = ClampToInt32(
        (static_cast<int64_t>(targetHeight) * 32 - TruncToInt32(static_cast<float>(h) * sx)) / 2);
    adjust.ty = offset;
    viewport.ymin = offset / 32;
    viewport.ymax = targetHeight - offset / 32 - 1;
  } else {
    adjust.a = adjust.d = sy;
    const int offset = ClampToInt32(
        (static_cast<int64_t>(targetWidth) * 32 - TruncToInt32(static_cast<float>(w) * sy)) / 2);
    adjust.tx = offset;
    viewport.xmin = offset / 32;
    viewport.xmax = targetWidth - offset / 32 - 1;
  }
  adjust.print("GraphicDevice::adjust in setMovieDimensions");
  // Keeps the viewport inside the target.
  if (viewport.xmin < 0) viewport.xmin = 0;
  if (viewport.ymin < 0) viewport.ymin = 0;
  if (viewport.xmax > targetWidth - 1) viewport.xmax = targetWidth - 1;
  if (viewport.ymax > targetHeight - 1) viewport.ymax = targetHeight - 1;
}

int GraphicDevice::setBackgroundColor(RgbaColor color) {
  if (backgroundSet) return 0;
  // The clear comes before the flag is set, so it finds no background and
  // leaves the canvas as it is; the next redraw clears it.
  background = color;
  clearToBackground();
  backgroundSet = true;
  return 1;
}

RgbaColor* GraphicDevice::makeColorTable(const RgbaColor* colors, int count,
                                         const ColorTransform* cxform) {
  if (count < 0) count = 0;
  // At least one entry is allocated, so a count of 0 still returns non-null and null keeps meaning
  // no memory.
  RgbaColor* table = new (std::nothrow) RgbaColor[count > 0 ? count : 1];
  if (!table) return nullptr;
  for (int i = 0; i < count; ++i) {
    table[i] = cxform ? cxform->transformColor(colors[i]) : colors[i];
    table[i].pixel = pixelOf(table[i]);
  }
  return table;
}

BoundsRect GraphicDevice::viewportClip() const {
  return MakeBounds(viewport.xmin, viewport.xmax + 1, viewport.ymin, viewport.ymax + 1);
}

void GraphicDevice::enableClipping(bool on) {
  clipping = on;
  if (!on) clipRect = viewportClip();
}

void GraphicDevice::setClipBox(const BoundsRect& box) {
  if (!clipping) return;
  BoundsRect r;
  extendBoxByTransform(&r, &adjust, &box, 1);
  // r is in sub-pixels; >>5 turns it into pixels before the 2-pixel widening.
  r.xmin = (r.xmin >> 5) - 2;
  r.ymin = (r.ymin >> 5) - 2;
  r.xmax = (r.xmax >> 5) + 2;
  r.ymax = (r.ymax >> 5) + 2;
  // The clip's maxima are exclusive: one past the viewport's last column
  // and row, so the movie reaches the target's edges.
  const BoundsRect v = viewportClip();
  // Every coordinate is forced into the viewport's range, so a box wholly outside it becomes empty
  // instead of inverted.
  if (r.xmin < v.xmin) r.xmin = v.xmin;
  if (r.xmax < v.xmin) r.xmax = v.xmin;
  if (r.ymin < v.ymin) r.ymin = v.ymin;
  if (r.ymax < v.ymin) r.ymax = v.ymin;
  if (r.xmax > v.xmax) r.xmax = v.xmax;
  if (r.ymax > v.ymax) r.ymax = v.ymax;
  if (r.xmin > v.xmax) r.xmin = v.xmax;
  if (r.ymin > v.ymax) r.ymin = v.ymax;
  clipRect = r;
}

bool GraphicDevice::clipSpan(int& row, int& x1, int& x2) const {
  if (row < clipRect.ymin || row >= clipRect.ymax) return true;
  if (x2 <= x1) return true;
  // Row is in pixels, x in sub-pixels, so the clip is scaled by 32. Example: clip xmin 10 gives
  // left 320, and a span 300..400 becomes 320..400.
  const int64_t left = static_cast<int64_t>(clipRect.xmin) * 32;
  const int64_t right = static_cast<int64_t>(clipRect.xmax) * 32;
  if (x2 <= left || x1 >= right) return true;
  if (x1 < left) x1 = static_cast<int>(left);
  if (x2 > right) x2 = static_cast<int>(right);
  return false;
}

void GraphicDevice::addEdge(int64_t xa, int64_t ya, int64_t xb, int64_t yb,
                            const FillStyle* style0, const FillStyle* style1, bool smooth) {
  // Far beyond any target; keeps the 1/256 fixed point inside 64 bits.
  constexpr int64_t kFar = int64_t(1) << 40;
  xa = ClampInt64(xa, -kFar, kFar);
  ya = ClampInt64(ya, -kFar, kFar);
  xb = ClampInt64(xb, -kFar, kFar);
  yb = ClampInt64(yb, -kFar, kFar);
  // A horizontal edge crosses no sample line.
  if (ya == yb) return;
  int64_t xTop, yTop, xBot, yBot;
  const FillStyle* left;
  const FillStyle* right;
  if (ya < yb) {  // downwards: the left of the direction is the larger-x side
    xTop = xa, yTop = ya, xBot = xb, yBot = yb;
    left = style1, right = style0;
  } else {
    xTop = xb, yTop = yb, xBot = xa, yBot = ya;
    left = style0, right = style1;
  }
  // yBot >> 5 is the pixel row; edges wholly outside the clip's rows are dropped before a pool
  // slot is used.
  if ((yBot >> 5) < clipRect.ymin) {
    DebugLog("above clipping limit\n");
    return;
  }
  if ((yTop >> 5) > clipRect.ymax) {
    DebugLog("below clipping limit\n");
    return;
  }
  // x is kept in 1/256 sub-pixel, and step is its change per sub-pixel row. Example: (0,0) to
  // (64,32) gives step 64 * 256 / 32 = 512, two sub-pixels per row.
  int64_t x = xTop * 256;
  const int64_t step = ((xBot - xTop) * 256) / (yBot - yTop);
  // An edge starting above the target is advanced to y = 0.
  if (yTop < 0) {
    x += step * (-yTop);
    yTop = 0;
  }
  // Rounds up to the next pixel row's sample line. Example: yTop 40 gives 64, row 2. An edge
  // ending exactly on that line still counts.
  const int64_t yStart = (yTop + 31) & ~static_cast<int64_t>(31);
  if (yStart > yBot) return;
  x += step * (yStart - yTop);
  const int64_t row = yStart / 32;
  if (row >= clipRect.ymax) {
    DebugLog("below clipping limit\n");
    return;
  }
  // A full pool or a failed allocation drops the edge silently.
  if (!edgePool || !rowEdges || edgePoolUsed >= kEdgePoolSize) {
    DebugLog("seg == NULL\n");
    return;
  }
  EdgeSegment* e = &edgePool[edgePoolUsed++];
  e->xTop = xTop;
  e->xBottom = xBot;
  e->yBottom = yBot;
  e->styles[0] = left;
  e->styles[1] = right;
  e->smooth = smooth;
  e->step = step;
  e->x = x;
  e->nextInRow = nullptr;
  e->nextActive = nullptr;

  const int r = static_cast<int>(row);
  if (r < firstRow) firstRow = r;
  // Rounded up, so the bottom row is inclusive.
  int64_t last = (yBot + 31) >> 5;
  if (last > rowCount - 1) last = rowCount - 1;
  if (last > lastRow) lastRow = static_cast<int>(last);

  // Equal x goes after edges already filed, keeping insertion order among ties.
  EdgeSegment** link = &rowEdges[r];
  while (*link && (*link)->x <= x) link = &(*link)->nextInRow;
  e->nextInRow = *link;
  *link = e;
}

namespace {
// Where a new edge goes in the active list: before the first edge right of
// it, and at a shared end before the edge it will pass on that side.
bool GoesBefore(const EdgeSegment* n, const EdgeSegment* p) {
  if (p->x > n->x) return true;
  if (p->x != n->x) return false;
  return (n->xTop == p->xTop && n->step < p->step) ||
         (n->xBottom == p->xBottom && n->step > p->step);
}
}  // namespace

void GraphicDevice::rasterize() {
  // Bumped even with nothing pending, which invalidates what span fillers keep from earlier scans.
  ++scanSerial;
  if (lastRow == -1) return;
  EdgeSegment* active = nullptr;
  for (int y = firstRow; y <= lastRow; ++y) {
    const int64_t scanY = static_cast<int64_t>(y) * 32;
    // Drops edges whose bottom lies above this row's sample line and moves the rest down one pixel
    // (32 sub-pixel rows). New edges are merged afterwards, because they already sit at their own
    // start row.
    for (EdgeSegment** link = &active; *link;) {
      EdgeSegment* e = *link;
      if (e->yBottom < scanY) {
        *link = e->nextActive;
      } else {
        e->x += e->step * 32;
        link = &e->nextActive;
      }
    }
    // The search for each new edge resumes at the one inserted before it;
    // the active list is not re-sorted, so this placement is deliberate.
    EdgeSegment** link = &active;
    for (EdgeSegment* n = rowEdges[y]; n;) {
      EdgeSegment* following = n->nextInRow;
      while (*link && !GoesBefore(n, *link)) link = &(*link)->nextActive;
      n->nextActive = *link;
      *link = n;
      n = following;
    }
    // Emptied so the row lists are clean for the next scan.
    rowEdges[y] = nullptr;
    if (scanlineCallback) {
      for (EdgeSegment* p = active; p && p->nextActive; p = p->nextActive) {
        const EdgeSegment* q = p->nextActive;
        // Crossed edges give no span; >>8 turns 1/256 back into sub-pixels.
        if (q->x >= p->x)
          scanlineCallback(scanlineData, y, ClampToInt32(p->x >> 8), ClampToInt32(q->x >> 8));
      }
    } else {
      drawRow(active, y);
    }
  }
  // Resets to no pending edges; the pool is reused, so every EdgeSegment pointer ends with this
  // scan.
  lastRow = -1;
  firstRow = rowCount;
  edgePoolUsed = 0;
}

void GraphicDevice::drawRow(EdgeSegment* active, int y) {
  if (!active) return;
  // The side is chosen once per row from the first active edge: styles[0] only when it has that
  // style and no styles[1].
  const int side = (active->styles[0] && !active->styles[1]) ? 0 : 1;
  const int64_t limit = static_cast<int64_t>(targetWidth) * 32;
  for (EdgeSegment* p = active; p->nextActive; p = p->nextActive) {
    const EdgeSegment* q = p->nextActive;
    // A span whose right edge lies left of column 0 is skipped; the loop stops at the first left
    // edge past the target's width.
    if (q->x < 0) continue;
    if ((p->x >> 8) > limit) break;
    const FillStyle* style = p->styles[side];
    // A null style is a gap: nothing is drawn there.
    if (!style) continue;
    const int x1 = ClampToInt32(p->x >> 8);
    const int x2 = ClampToInt32(q->x >> 8);
    switch (style->type) {
      case kFillSolid:
        if (p->smooth)
          spanSmooth(style, y, x1, x2);
        else
          spanSolid(style, y, x1, x2);
        break;
      case kFillLinear:
        spanLinear(&style->gradient, y, x1, x2);
        break;
      case kFillRadial:
        spanRadial(&style->gradient, y, x1, x2);
        break;
      case kFillBitmap:
      case kFillBitmapClipped:
        spanBitmap(style, y, x1, x2);
        break;
      // kFillNone and any unknown type draw nothing.
      default:
        break;
    }
  }
}

}  // namespace swf
