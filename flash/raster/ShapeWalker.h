#pragma once
#include <cstdint>
#include <vector>

#include "flash/raster/FillStyle.h"
#include "flash/raster/ScanlineCallback.h"
#include "flash/records/AffineMatrix.h"
#include "flash/records/BitReader.h"
#include "flash/records/ColorTransform.h"

namespace swf {

class BitmapLookup;
class GraphicDevice;
class ShapeOutline;

enum class ShapeMode { kDraw, kRegion };

struct DevicePoint {
  int64_t x = 0;
  int64_t y = 0;
};

// Flattens the quadratic curve p0-p1-p2 (sub-pixels) by halving while the
// control box is at least 64 sub-pixels and depth remains; writes the end
// point of each straight piece (at most 2^depth, 8 at depth 3) and returns
// their number.
int subdivideCurve(int depth, DevicePoint p0, DevicePoint p1, DevicePoint p2,
                   DevicePoint* leaves);

// Decodes the shape's styles and records, transforms them into device
// sub-pixels and scans them: fills in one scan per sub-path group, each
// line afterwards as a filled quad of its own. In region mode the callback
// receives the spans and no pixel is written.
void drawShape(GraphicDevice* device, const AffineMatrix* matrix, const ColorTransform* cxform,
               const ShapeOutline* shape, ShapeMode mode, void* context,
               ScanlineCallback callback);

// The state of one drawShape call.
class ShapeWalker {
 public:
  ShapeWalker(GraphicDevice* device, const AffineMatrix* matrix, const ColorTransform* cxform,
              const ShapeOutline* shape, ShapeMode mode);
  ~ShapeWalker();
  ShapeWalker(const ShapeWalker&) = delete;
  ShapeWalker& operator=(const ShapeWalker&) = delete;

  void run();

 private:
  struct StyleSet {
    FillStyle* fills;
    int fillCount;
    LineStyle* lines;
    int lineCount;
    StyleSet* next;
  };
  struct PendingLine {
    DevicePoint from;
    DevicePoint to;
    const LineStyle* style;
  };

  bool readFillStyles(FillStyle** out, int* count);
  bool readLineStyles(LineStyle** out, int* count);
  // Reads both arrays and makes them current; false when they cannot be
  // made or run past the data.
  bool readStyleArrays();
  const FillStyle* selectFill(uint32_t index) const;
  const LineStyle* selectLine(uint32_t index) const;
  DevicePoint transformed(int64_t x, int64_t y) const;
  void moveTo(int64_t x, int64_t y);
  void addEdgeTo(DevicePoint p, const FillStyle* f0, const FillStyle* f1, const LineStyle* line);
  void flush();
  void drawLineQuad(const PendingLine& line);

  const BitmapLookup* dictionary;
  BitReader cursor;
  int fillBits = 0;
  int lineBits = 0;
  StyleSet* styles = nullptr;
  AffineMatrix matrix;
  DevicePoint pen;
  int edgeCount = 0;
  bool reverse = false;
  std::vector<PendingLine> pending;
  GraphicDevice* device;
  const ColorTransform* cxform;
  const ShapeOutline* shape;
  ShapeMode mode;
  bool withAlpha;
};

}  // namespace swf
