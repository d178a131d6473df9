#pragma once
// Basic usage: from shape bytes to pixels.
//
//   // 1. The pixel buffer, owned by the host. bytesPerPixel picks the format:
//   //    2 Rgb565Device, 3 Bgr24Device, 4 Xrgb32Device.
//   std::vector<uint8_t> pixels(256 * 256 * 4);
//   swf::RenderTarget target = swf::PackedTarget(pixels.data(), 256, 256, 4);
//
//   // 2. A device of that format, fitted to the movie frame; frame and clip
//   //    box in twips (1/20 pixel).
//   swf::Xrgb32Device device(&target);
//   device.setMovieDimensions(256 * 20, 256 * 20);
//   device.setClipBox(swf::MakeBounds(0, 256 * 20, 0, 256 * 20));
//   device.setBackgroundColor(swf::MakeColor(0, 0, 0));
//   device.clearToBackground();
//
//   // 3. An outline from the bytes of a shape tag's body, after the id and
//   //    bounds (a movie's ShapeCharacter is one).
//   swf::ShapeOutline shape;
//   shape.setShapeData(bytes, size);
//   shape.hasStyles = true;           // the bytes start with style arrays
//   shape.dictionary = &bitmaps;      // a BitmapLookup: the images of bitmap fills
//
//   // 4. Draw (ShapeWalker.h): decodes the records, adds the edges and scans
//   //    them into target.pixels (null matrix and colour transform: identity).
//   swf::drawShape(&device, /*matrix*/ nullptr, /*cxform*/ nullptr, &shape,
//                  swf::ShapeMode::kDraw, nullptr, nullptr);
#include <cstdint>

#include "flash/raster/EdgeSegment.h"
#include "flash/raster/FillStyle.h"
#include "flash/raster/RenderTarget.h"
#include "flash/raster/ScanlineCallback.h"
#include "flash/records/AffineMatrix.h"
#include "flash/records/BoundsRect.h"
#include "flash/records/ColorTransform.h"
#include "flash/records/RgbaColor.h"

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
  // Off: the clip is the whole viewport.
  void enableClipping(bool on);
  // The box in twips, through adjust, widened by 2 pixels and kept within
  // the viewport.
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
  // Pixels; for spans and clearing xmax and ymax are exclusive (at most one
  // past the viewport's last column and row).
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
  // Counts the scans: fills are prepared for one scan, so what a filler
  // keeps from a span holds only within the scan it was made in.
  uint32_t scanSerial = 0;

 protected:
  // The viewport with exclusive maxima.
  BoundsRect viewportClip() const;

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
