/*
 * Decodes a shape's tag bytes into device edges. drawShape sets or clears the device's span
 * callback, then runs one ShapeWalker. run reads the style arrays, then loops over edge and
 * style-change records, mapping each point into sub-pixels through the device's adjust matrix
 * times the placement and flattening curves into straight pieces. Stroked edges are also queued,
 * and after each fill scan in flush they are drawn one by one as filled quads.
 */
#include "flash/raster/ShapeWalker.h"

#include <cmath>
#include <new>

#include "flash/raster/FillPreparation.h"
#include "flash/raster/GraphicDevice.h"
#include "flash/raster/ShapeOutline.h"
#include "flash/records/SaturatingCast.h"
#include "kernel/DebugLog.h"

namespace swf {

namespace {

// At most three halvings, so a curve yields at most 2^3 = 8 pieces, the size of the leaves array
// in run.
constexpr int kCurveDepth = 3;
constexpr int kFlatness = 64;  // two pixels of control box

DevicePoint Half(DevicePoint a, DevicePoint b) { return {(a.x + b.x) >> 1, (a.y + b.y) >> 1}; }

int64_t Min3(int64_t a, int64_t b, int64_t c) { return a < b ? (a < c ? a : c) : (b < c ? b : c); }
int64_t Max3(int64_t a, int64_t b, int64_t c) { return a > b ? (a > c ? a : c) : (b > c ? b : c); }

// Splits at the midpoint and writes only each flat piece's end point, in order from p0 to p2.
// Example: p0 (0,0), p1 (64,0), p2 (64,64) has box 128, so it splits with q0 (32,0), q1 (64,32)
// and mid (48,16).
int Subdivide(int depth, DevicePoint p0, DevicePoint p1, DevicePoint p2, DevicePoint* leaves,
              int n) {
  const int64_t box = (Max3(p0.x, p1.x, p2.x) - Min3(p0.x, p1.x, p2.x)) +
                      (Max3(p0.y, p1.y, p2.y) - Min3(p0.y, p1.y, p2.y));
  // At depth 0 the curve becomes one chord, however large it is.
  if (depth > 0 && box >= kFlatness) {
    const DevicePoint q0 = Half(p0, p1);
    const DevicePoint q1 = Half(p1, p2);
    const DevicePoint mid = Half(q0, q1);
    n = Subdivide(depth - 1, p0, q0, mid, leaves, n);
    return Subdivide(depth - 1, mid, q1, p2, leaves, n);
  }
  leaves[n] = p2;
  return n + 1;
}

}  // namespace

int subdivideCurve(int depth, DevicePoint p0, DevicePoint p1, DevicePoint p2,
                   DevicePoint* leaves) {
  if (depth > kCurveDepth) depth = kCurveDepth;
  return Subdivide(depth, p0, p1, p2, leaves, 0);
}

void drawShape(GraphicDevice* device, const AffineMatrix* matrix, const ColorTransform* cxform,
               const ShapeOutline* shape, ShapeMode mode, void* context,
               ScanlineCallback callback) {
  // Outside region mode the callback is cleared, so one left from an earlier region call does not
  // receive this draw's spans.
  if (mode == ShapeMode::kRegion) {
    device->scanlineCallback = callback;
    device->scanlineData = context;
  } else {
    device->scanlineCallback = nullptr;
  }
  ShapeWalker walker(device, matrix, cxform, shape, mode);
  walker.run();
}

ShapeWalker::ShapeWalker(GraphicDevice* d, const AffineMatrix* placement,
                         const ColorTransform* cx, const ShapeOutline* s, ShapeMode m)
    : dictionary(s->dictionary),
      cursor(s->getShapeData(), s->getShapeSize()),
      device(d),
      cxform(cx),
      shape(s),
      mode(m),
      withAlpha(s->withAlpha) {
  // A null placement counts as identity; the device's adjust matrix is applied after it.
  const AffineMatrix identity;
  matrix = device->getAdjust().multiply(placement ? *placement : identity);
  // Only the sign of a*d is tested, not the full determinant: when it is negative, addEdgeTo swaps
  // the two fills given to the device.
  reverse = matrix.a * matrix.d < 0.0f;
}

ShapeWalker::~ShapeWalker() {
  while (styles) {
    StyleSet* set = styles;
    styles = set->next;
    if (mode == ShapeMode::kDraw) releaseFills(device, set->fills, set->fillCount);
    delete[] set->fills;
    delete[] set->lines;
    delete set;
  }
}

bool ShapeWalker::readFillStyles(FillStyle** out, int* outCount) {
  int count = cursor.readU8();
  if (count == 255) count = cursor.readU16();
  // Every style takes at least three bytes (a gradient: type, a one-byte
  // matrix and a record count of 0): a count the data cannot hold is
  // malformed, and would only cost memory.
  const size_t smallest = 3;
  if (cursor.hasOverrun() || static_cast<size_t>(count) > cursor.remaining() / smallest)
    return false;
  FillStyle* fills = new (std::nothrow) FillStyle[count > 0 ? count : 1];
  if (!fills) return false;
  for (int i = 0; i < count; ++i) {
    FillStyle& f = fills[i];
    const int t = cursor.readU8();
    // Bit 0x10 selects a gradient (type keeps bits 0x12), else bit 0x40 selects a bitmap (bits
    // 0x41), else a solid colour.
    if (t & 0x10) {
      f.type = t & 0x12;
      f.styleMatrix = cursor.readMatrixRecord();
      const int n = cursor.readU8();
      for (int j = 0; j < n; ++j) {  // all records are read; eight are kept
        const int ratio = cursor.readU8();
        RgbaColor c;
        c.red = cursor.readU8();
        c.green = cursor.readU8();
        c.blue = cursor.readU8();
        c.alpha = withAlpha ? cursor.readU8() : 255;
        if (j < kMaxGradientRecords) {
          f.gradient.ratios[j] = static_cast<uint8_t>(ratio);
          f.gradient.colors[j] = c;
        }
      }
      f.gradient.count = n < kMaxGradientRecords ? n : kMaxGradientRecords;
    } else if (t & 0x40) {
      f.type = t & 0x41;
      const int id = cursor.readU16();
      f.bitmap = dictionary ? dictionary->findBitmap(id) : nullptr;
      f.styleMatrix = cursor.readMatrixRecord();
    } else {
      f.type = kFillSolid;
      f.color.red = cursor.readU8();
      f.color.green = cursor.readU8();
      f.color.blue = cursor.readU8();
      f.color.alpha = withAlpha ? cursor.readU8() : 255;
    }
  }
  // Overrun is tested once, after the loop; a partial array is dropped.
  if (cursor.hasOverrun()) {
    delete[] fills;
    return false;
  }
  *out = fills;
  *outCount = count;
  return true;
}

bool ShapeWalker::readLineStyles(LineStyle** out, int* outCount) {
  int count = cursor.readU8();
  if (count == 255) count = cursor.readU16();
  const size_t smallest = withAlpha ? 6 : 5;
  if (cursor.hasOverrun() || static_cast<size_t>(count) > cursor.remaining() / smallest)
    return false;
  LineStyle* lines = new (std::nothrow) LineStyle[count > 0 ? count : 1];
  if (!lines) return false;
  for (int i = 0; i < count; ++i) {
    LineStyle& l = lines[i];
    l.width = cursor.readU16();
    l.color.red = cursor.readU8();
    l.color.green = cursor.readU8();
    l.color.blue = cursor.readU8();
    l.color.alpha = withAlpha ? cursor.readU8() : 255;
    l.fill.type = kFillSolid;
    // Line fills never go through prepareFills, so the colour transform and the device's pixel
    // value are applied here, when read.
    l.fill.color = cxform ? cxform->transformColor(l.color) : l.color;
    l.fill.color.pixel = device->pixelOf(l.fill.color);
  }
  if (cursor.hasOverrun()) {
    delete[] lines;
    return false;
  }
  *out = lines;
  *outCount = count;
  return true;
}

bool ShapeWalker::readStyleArrays() {
  FillStyle* fills = nullptr;
  LineStyle* lines = nullptr;
  int fillCount = 0, lineCount = 0;
  // On any failure everything allocated here is freed and the current styles stay as they were.
  if (!readFillStyles(&fills, &fillCount)) return false;
  if (!readLineStyles(&lines, &lineCount)) {
    delete[] fills;
    return false;
  }
  // The new set goes at the head, so selection uses the newest arrays; older sets live on for
  // queued lines and edges that still point into them.
  StyleSet* set = new (std::nothrow) StyleSet{fills, fillCount, lines, lineCount, styles};
  if (!set) {
    delete[] fills;
    delete[] lines;
    return false;
  }
  styles = set;
  if (mode == ShapeMode::kDraw) prepareFills(device, matrix, cxform, fills, fillCount);
  return true;
}

const FillStyle* ShapeWalker::selectFill(uint32_t index) const {
  // Index 0 means no fill; without style arrays every other index selects the default fill, and an
  // index past fillCount also gives no fill.
  if (index == 0) return nullptr;
  if (!styles) return &shape->defaultFill;
  return index <= static_cast<uint32_t>(styles->fillCount) ? &styles->fills[index - 1] : nullptr;
}

const LineStyle* ShapeWalker::selectLine(uint32_t index) const {
  if (index == 0 || !styles) return nullptr;
  return index <= static_cast<uint32_t>(styles->lineCount) ? &styles->lines[index - 1] : nullptr;
}

DevicePoint ShapeWalker::transformed(int64_t x, int64_t y) const {
  // Positions are summed in 64 bits and clamped to 32 bits here, because the matrix takes ints.
  const int sx = ClampToInt32(x), sy = ClampToInt32(y);
  return {matrix.transformX(sx, sy), matrix.transformY(sx, sy)};
}

void ShapeWalker::moveTo(int64_t x, int64_t y) {
  pen = transformed(x, y);
  edgeCount = 0;
}

void ShapeWalker::addEdgeTo(DevicePoint p, const FillStyle* f0, const FillStyle* f1,
                            const LineStyle* line) {
  // The stroke is queued from the pen before it moves, to be drawn after the fill scan.
  if (line) {
    try {
      pending.push_back(PendingLine{pen, p, line});
    } catch (const std::bad_alloc&) {
      // without memory the line is skipped; the fill still draws
    }
  }
  // When reverse is set, the two fills trade sides.
  if (reverse)
    device->addEdge(pen.x, pen.y, p.x, p.y, f1, f0, line == nullptr);
  else
    device->addEdge(pen.x, pen.y, p.x, p.y, f0, f1, line == nullptr);
  pen = p;
}

void ShapeWalker::drawLineQuad(const PendingLine& line) {
  DebugLog("line %d %d %d %d width=%d\n", ClampToInt32(line.from.x), ClampToInt32(line.from.y),
           ClampToInt32(line.to.x), ClampToInt32(line.to.y), line.style->width);
  // Width is scaled by the a term alone, and its sign is dropped.
  int64_t w = TruncToInt64(static_cast<double>(line.style->width) * matrix.a);
  if (w < 0) w = -w;
  if (w <= 48) w = 32;  // at most one and a half pixels: one pixel
  // Capped at 2^32 so the 128-bit products below cannot overflow.
  w = ClampInt64(w, 0, int64_t(1) << 32);
  const int64_t dx = line.to.x - line.from.x;
  const int64_t dy = line.to.y - line.from.y;
  // 64-bit and wider: lengths of zoomed lines overflow 32-bit squares.
  const __int128 squares = static_cast<__int128>(dx) * dx + static_cast<__int128>(dy) * dy;
  const int64_t length = TruncToInt64(std::sqrt(static_cast<double>(squares)));
  if (length == 0) return;
  // (ox, oy) is the half-width normal. Example: from (0,0) to (320,0) with w 64 gives length 320,
  // ox 0 and oy 32, so the quad spans x -32 to 352 and y -32 to 32.
  const int64_t ox = static_cast<int64_t>((static_cast<__int128>(-dy) * w) / (2 * length));
  const int64_t oy = static_cast<int64_t>((static_cast<__int128>(dx) * w) / (2 * length));
  // n = (ox, oy) across the line, t = (oy, -ox) along it; square caps.
  const int64_t x0 = line.from.x, y0 = line.from.y, x1 = line.to.x, y1 = line.to.y;
  const FillStyle* f = &line.style->fill;
  device->addEdge(x0 + ox - oy, y0 + oy + ox, x1 + ox + oy, y1 + oy - ox, nullptr, f, true);
  device->addEdge(x0 - ox - oy, y0 - oy + ox, x1 - ox + oy, y1 - oy - ox, f, nullptr, true);
  device->addEdge(x1 + ox + oy, y1 + oy - ox, x1 - ox + oy, y1 - oy - ox, f, nullptr, true);
  device->addEdge(x0 + ox - oy, y0 + oy + ox, x0 - ox - oy, y0 - oy + ox, nullptr, f, true);
  device->rasterize();
}

void ShapeWalker::flush() {
  // Fills are scanned before the queued lines, so strokes land on top.
  device->rasterize();
  for (const PendingLine& line : pending) drawLineQuad(line);
  pending.clear();
}

void ShapeWalker::run() {
  // If the styles fail to read, nothing at all is drawn.
  if (shape->hasStyles && !readStyleArrays()) return;
  // The bit fields start on a byte boundary after the style arrays; fillBits and lineBits are the
  // widths of the style indices in change records.
  cursor.alignBits();
  fillBits = static_cast<int>(cursor.readBits(4));
  lineBits = static_cast<int>(cursor.readBits(4));

  const FillStyle* fill0 = nullptr;
  const FillStyle* fill1 = nullptr;
  const LineStyle* line = nullptr;
  int64_t x = 0, y = 0;
  bool first = true;
  edgeCount = 0;

  // Past the end the cursor reads zeros, which decode as the end record; a
  // record cut short by the end is dropped.
  while (!cursor.hasOverrun()) {
    if (cursor.readBits(1)) {
      if (cursor.readBits(1)) {  // straight edge
        const int n = static_cast<int>(cursor.readBits(4)) + 2;
        int64_t dx = 0, dy = 0;
        // A set flag means both deltas; otherwise a second flag picks dy alone, else dx alone.
        if (cursor.readBits(1)) {
          dx = cursor.readSignedBits(n);
          dy = cursor.readSignedBits(n);
        } else if (cursor.readBits(1)) {
          dy = cursor.readSignedBits(n);
        } else {
          dx = cursor.readSignedBits(n);
        }
        if (cursor.hasOverrun()) break;
        if (first) {
          moveTo(0, 0);
          first = false;
        }
        x += dx;
        y += dy;
        addEdgeTo(transformed(x, y), fill0, fill1, line);
        ++edgeCount;
      } else {  // curved edge
        const int n = static_cast<int>(cursor.readBits(4)) + 2;
        const int64_t cdx = cursor.readSignedBits(n);
        const int64_t cdy = cursor.readSignedBits(n);
        const int64_t adx = cursor.readSignedBits(n);
        const int64_t ady = cursor.readSignedBits(n);
        if (cursor.hasOverrun()) break;
        if (first) {
          moveTo(0, 0);
          first = false;
        }
        // Both deltas are relative: from (100,0) with control delta (10,0) and anchor delta
        // (0,10), the curve ends at (110,10).
        const int64_t cx = x + cdx, cy = y + cdy;
        x = cx + adx;
        y = cy + ady;
        DevicePoint leaves[8];
        // Flattening runs on transformed points, so flatness is measured in device sub-pixels.
        const int count = subdivideCurve(kCurveDepth, pen, transformed(cx, cy), transformed(x, y),
                                         leaves);
        for (int i = 0; i < count; ++i) addEdgeTo(leaves[i], fill0, fill1, line);
        ++edgeCount;
      }
      continue;
    }
    // Bits: 1 move, 2 fill 0, 4 fill 1, 8 line, 0x10 new styles; none at all ends the shape.
    const uint32_t flags = cursor.readBits(5);
    if (flags == 0) break;  // end record
    int32_t moveX = 0, moveY = 0;
    uint32_t index0 = 0, index1 = 0, indexLine = 0;
    if (flags & 1) {
      const int m = static_cast<int>(cursor.readBits(5));
      // Move coordinates are absolute, not added to the current position.
      moveX = cursor.readSignedBits(m);
      moveY = cursor.readSignedBits(m);
    }
    if (flags & 2) index0 = cursor.readBits(fillBits);
    if (flags & 4) index1 = cursor.readBits(fillBits);
    if (flags & 8) indexLine = cursor.readBits(lineBits);
    if (cursor.hasOverrun()) break;
    if (flags & 0x10) {
      // The indices were read before the new arrays, but are selected below against them.
      if (!readStyleArrays()) break;
      cursor.alignBits();
      fillBits = static_cast<int>(cursor.readBits(4));
      lineBits = static_cast<int>(cursor.readBits(4));
    }
    if (flags & 2) fill0 = selectFill(index0);
    if (flags & 4) fill1 = selectFill(index1);
    if (flags & 8) line = selectLine(indexLine);
    if (flags & 1) {
      // Pending edges are scanned on a move only when no edge came since the last move; otherwise
      // the new sub-path joins the same scan.
      if (edgeCount == 0) flush();
      moveTo(moveX, moveY);
      first = false;
      x = moveX;
      y = moveY;
    }
  }
  // Also reached after a record cut short, so whatever was decoded still draws.
  flush();
}

}  // namespace swf
