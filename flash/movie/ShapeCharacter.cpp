/*
 * Draws a shape through the shared shape walker, in draw mode to render it or region mode to
 * report its spans, and answers bounds queries from stored bounds.
 */
#include "flash/movie/ShapeCharacter.h"

#include "flash/raster/GraphicDevice.h"
#include "flash/raster/ShapeWalker.h"

namespace swf {

ShapeCharacter::ShapeCharacter(int id, int) : Character(kShapeType, id) {}

int ShapeCharacter::execute(GraphicDevice* device, const AffineMatrix* matrix,
                            const ColorTransform* cxform) {
  // The device foreground colour, passed through any colour transform and resolved to a device
  // pixel, is stored in defaultFill before drawing.
  RgbaColor color = device->getForegroundColor();
  if (cxform) color = cxform->transformColor(color);
  color.pixel = device->pixelOf(color);
  defaultFill.color = color;
  drawShape(device, matrix, cxform, this, ShapeMode::kDraw, nullptr, nullptr);
  return 0;
}

void ShapeCharacter::getRegion(GraphicDevice* device, const AffineMatrix* matrix, void* context,
                               ScanlineCallback callback) {
  // Clipping is off while spans are collected, so parts outside the clip box are still reported;
  // it is switched back on afterwards.
  device->enableClipping(false);
  drawShape(device, matrix, nullptr, this, ShapeMode::kRegion, context, callback);
  device->enableClipping(true);
}

// The entry is ignored: the shape returns the same stored bounds for every entry.
void ShapeCharacter::computeBounds(BoundsRect* box, DisplayEntry*) { *box = bounds; }

void ShapeCharacter::setBounds(int xmin, int xmax, int ymin, int ymax) {
  bounds = MakeBounds(xmin, xmax, ymin, ymax);
}

}  // namespace swf
