#pragma once
#include <cstdint>

#include "flash/AffineMatrix.h"
#include "flash/BoundsRect.h"
#include "flash/ColorTransform.h"
#include "flash/EdgeSegment.h"
#include "flash/FillStyle.h"
#include "flash/RenderTarget.h"
#include "flash/RgbaColor.h"
#include "flash/ScanlineCallback.h"

namespace swf {

// The raster back end of a movie: fits the movie frame into a pixel target,
// collects edges in device sub-pixels (1/32 pixel), scans them row by row
// and hands each span between neighbouring edges to the span filler of the
// fill on the right-hand side of its left edge. There is no winding rule:
// that choice, the inclusive end rows and the unsorted active list are what
// the movies' pixels depend on. Pixel formats implement the virtual slots.
class GraphicDevice {
 public:
  static constexpr int kEdgePoolSize = 8192;
  static constexpr int kZoom = 32;

  explicit GraphicDevice(RenderTarget* target);
  virtual ~GraphicDevice();
  GraphicDevice(const GraphicDevice&) = delete;
  GraphicDevice& operator=(const GraphicDevice&) = delete;

  virtual void clearToBackground() {}
  virtual int32_t pixelOf(RgbaColor) { return 0; }
  virtual void spanBitmap(const FillStyle*, int, int, int) {}
  virtual void spanLinear(const GradientFill*, int, int, int) {}
  virtual void spanRadial(const GradientFill*, int, int, int) {}
  virtual void spanSolid(const FillStyle*, int, int, int) {}
  virtual void spanSmooth(const FillStyle*, int, int, int) {}
  virtual void drawLine(int, int, int, int, int) {}

  // Movie frame size in twips. A frame of zero or negative size leaves
  // nothing to draw into: the viewport and the clip become empty.
  void setMovieDimensions(int width, int height);
  int setBackgroundColor(RgbaColor color);
  RgbaColor getForegroundColor() const { return foreground; }
  void setForegroundColor(RgbaColor color) { foreground = color; }
  // New array (caller owns) of count colours through cxform, pixels set;
  // null without memory.
  RgbaColor* makeColorTable(const RgbaColor* colors, int count, const ColorTransform* cxform);
  void enableClipping(bool on);
  void setClipBox(const BoundsRect& box);
  // True when the span is rejected; otherwise cuts it to the clip.
  bool clipSpan(int& row, int& x1, int& x2) const;

  // Edge from (xa, ya) to (xb, yb) in sub-pixels; style0 lies left and
  // style1 right when followed in that direction with y growing down.
  void addEdge(int64_t xa, int64_t ya, int64_t xb, int64_t yb, const FillStyle* style0,
               const FillStyle* style1, bool smooth);
  void rasterize();

  const AffineMatrix& getAdjust() const { return adjust; }
  const BoundsRect& getViewport() const { return viewport; }
  const BoundsRect& getClipRect() const { return clipRect; }
  bool isClipping() const { return clipping; }
  bool hasBackground() const { return backgroundSet; }
  RgbaColor getBackgroundColor() const { return background; }
  int getPendingEdgeCount() const { return edgePoolUsed; }

  // Set by shape drawing: with a callback the scan reports spans instead of
  // filling them.
  void* scanlineData = nullptr;
  ScanlineCallback scanlineCallback = nullptr;
  bool showBoxes = false;

 protected:
  int targetWidth = 0;
  int targetHeight = 0;
  BoundsRect viewport;
  int zoom = kZoom;
  bool clipping = false;
  RenderTarget* target;
  bool backgroundSet = false;
  RgbaColor background;
  RgbaColor foreground;
  BoundsRect clipRect;
  uint8_t* canvas = nullptr;
  int32_t bytesPerLine = 0;

 private:
  void drawRow(EdgeSegment* active, int y);

  EdgeSegment** rowEdges = nullptr;
  int firstRow = 0;
  int lastRow = -1;
  int rowCount = 0;
  EdgeSegment* edgePool = nullptr;
  int edgePoolUsed = 0;
  AffineMatrix adjust;
};

}  // namespace swf
