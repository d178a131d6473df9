#pragma once
#include "flash/movie/Character.h"
#include "flash/raster/ShapeOutline.h"

namespace swf {

// A vector outline placed as a character (a shape tag), or a font glyph.
class ShapeCharacter : public Character, public ShapeOutline {
 public:
  ShapeCharacter(int id, int version);

  int execute(GraphicDevice* device, const AffineMatrix* matrix,
              const ColorTransform* cxform) override;
  void getRegion(GraphicDevice* device, const AffineMatrix* matrix, void* context,
                 ScanlineCallback callback) override;
  void computeBounds(BoundsRect* box, DisplayEntry* entry) override;

  void setBounds(int xmin, int xmax, int ymin, int ymax);

  BoundsRect bounds;
};

}  // namespace swf
