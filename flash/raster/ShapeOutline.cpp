/*
 * Sets the default fill to opaque black and keeps a private copy of the shape's bytes.
 */
#include "flash/raster/ShapeOutline.h"

#include <cstring>
#include <new>

namespace swf {

ShapeOutline::ShapeOutline() {
  defaultFill.type = kFillSolid;
  defaultFill.color = MakeColor(0, 0, 0, 255);
}

bool ShapeOutline::setShapeData(const uint8_t* data, size_t size) {
  // At least one byte is allocated, so an empty shape still gets a buffer; on failure the old data
  // stays.
  std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[size > 0 ? size : 1]);
  if (!copy) return false;
  if (size > 0) std::memcpy(copy.get(), data, size);
  shapeData = std::move(copy);
  shapeSize = size;
  return true;
}

}  // namespace swf
