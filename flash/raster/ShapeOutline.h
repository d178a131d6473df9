#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "flash/raster/BitmapImage.h"
#include "flash/raster/FillStyle.h"

namespace swf {

// What drawShape reads of a shape: the raw bytes of its tag after the id
// and bounds, and how to read them. They are decoded anew at every draw
// (ShapeWalker.h), so memory per shape stays the tag's size.
class ShapeOutline {
 public:
  ShapeOutline();

  // Keeps its own copy; false without memory.
  bool setShapeData(const uint8_t* data, size_t size);
  const uint8_t* getShapeData() const { return shapeData.get(); }
  size_t getShapeSize() const { return shapeSize; }

  FillStyle defaultFill;  // what fill indices select without style arrays
  bool withAlpha = false;
  bool hasStyles = false;
  const BitmapLookup* dictionary = nullptr;  // finds fill bitmaps

 private:
  std::unique_ptr<uint8_t[]> shapeData;
  size_t shapeSize = 0;
};

}  // namespace swf
