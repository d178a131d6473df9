#pragma once
#include <memory>

#include "flash/movie/Character.h"
#include "flash/movie/TextRecord.h"
#include "flash/records/AffineMatrix.h"
#include "flash/records/BoundsRect.h"

namespace swf {

// Static text: records of glyph runs, each in a font and height, drawn
// through the text matrix. A glyph of height h is its font outline scaled
// by h / 1000 at the pen; the pen carries over from record to record.
class TextCharacter : public Character {
 public:
  explicit TextCharacter(int id) : Character(kTextType, id) {}
  ~TextCharacter() override;

  // Draws the glyphs in the records' colours; always 0.
  int execute(GraphicDevice* device, const AffineMatrix* matrix,
              const ColorTransform* cxform) override;
  // The glyph spans, no colour set.
  void getRegion(GraphicDevice* device, const AffineMatrix* matrix, void* context,
                 ScanlineCallback callback) override;
  // The stored bounds; the text matrix is not applied.
  void computeBounds(BoundsRect* box, DisplayEntry* entry) override;

  void setTextBounds(int xmin, int xmax, int ymin, int ymax);
  void setTextMatrix(float a, float b, float c, float d, int tx, int ty);
  // Takes ownership; resolves the inherited font and height and the glyph
  // codes of the record.
  void appendTextRecord(std::unique_ptr<TextRecord> record);

  const BoundsRect& getTextBounds() const { return bounds; }
  const AffineMatrix& getTextMatrix() const { return textMatrix; }
  TextRecord* getRecords() const { return records; }

 private:
  // Both modes walk the same pen; region mode hands the spans to callback.
  void drawText(GraphicDevice* device, const AffineMatrix* matrix, const ColorTransform* cxform,
                bool region, void* context, ScanlineCallback callback);
  void drawOutline(GraphicDevice* device, const AffineMatrix* matrix);

  BoundsRect bounds;
  AffineMatrix textMatrix;
  TextRecord* records = nullptr;
  TextRecord* lastRecord = nullptr;
  TextRecord* lastFontRecord = nullptr;  // the last one with a font of its own
};

}  // namespace swf
