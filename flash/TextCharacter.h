#pragma once
#include <memory>

#include "flash/AffineMatrix.h"
#include "flash/BoundsRect.h"
#include "flash/Character.h"
#include "flash/TextRecord.h"

namespace swf {

// Static text: records of glyph runs, each in a font and height, drawn
// through the text matrix.
class TextCharacter : public Character {
 public:
  explicit TextCharacter(int id) : Character(kTextType, id) {}
  ~TextCharacter() override;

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
  BoundsRect bounds;
  AffineMatrix textMatrix;
  TextRecord* records = nullptr;
  TextRecord* lastRecord = nullptr;
  TextRecord* lastFontRecord = nullptr;  // the last one with a font of its own
};

}  // namespace swf
