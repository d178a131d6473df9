#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "flash/Character.h"
#include "flash/FillStyle.h"

namespace swf {

class CharacterDictionary;

// A vector outline (a shape tag, or a font glyph). It keeps the raw shape
// bytes and decodes them anew at every draw (ShapeWalker.h), so memory per
// shape stays the tag's size.
class ShapeCharacter : public Character {
 public:
  ShapeCharacter(int id, int version);

  int execute(GraphicDevice* device, const AffineMatrix* matrix,
              const ColorTransform* cxform) override;
  void getRegion(GraphicDevice* device, const AffineMatrix* matrix, void* context,
                 ScanlineCallback callback) override;
  void computeBounds(BoundsRect* box, DisplayEntry* entry) override;

  void setBounds(int xmin, int xmax, int ymin, int ymax);
  // Keeps its own copy; false without memory.
  bool setShapeData(const uint8_t* data, size_t size);
  const uint8_t* getShapeData() const { return shapeData.get(); }
  size_t getShapeSize() const { return shapeSize; }

  BoundsRect bounds;
  FillStyle defaultFill;  // what fill indices select without style arrays
  bool withAlpha = false;
  bool hasStyles = false;
  const CharacterDictionary* dictionary = nullptr;  // finds fill bitmaps

 private:
  std::unique_ptr<uint8_t[]> shapeData;
  size_t shapeSize = 0;
};

}  // namespace swf
