/*
 * Holds static text as a chain of owned text records kept in append order. appendTextRecord gives
 * each record without a font of its own the font and height of the last record that set one, then
 * looks up its glyph codes. The destructor frees the chain with a loop.
 */
#include "flash/TextCharacter.h"

#include "flash/FontCharacter.h"

namespace swf {

TextCharacter::~TextCharacter() {
  while (records) {
    TextRecord* r = records;
    records = r->next;
    delete r;
  }
}

void TextCharacter::computeBounds(BoundsRect* box, DisplayEntry*) { *box = bounds; }

void TextCharacter::setTextBounds(int xmin, int xmax, int ymin, int ymax) {
  bounds = MakeBounds(xmin, xmax, ymin, ymax);
}

void TextCharacter::setTextMatrix(float a, float b, float c, float d, int tx, int ty) {
  textMatrix.a = a;
  textMatrix.b = b;
  textMatrix.c = c;
  textMatrix.d = d;
  textMatrix.tx = tx;
  textMatrix.ty = ty;
}

void TextCharacter::appendTextRecord(std::unique_ptr<TextRecord> record) {
  TextRecord* r = record.release();
  r->next = nullptr;
  // The first record keeps its own font fields even without the flag. A later record with no
  // earlier font record gets a null font and height 0.
  if (records && !(r->flags & kTextHasFont)) {
    r->font = lastFontRecord ? lastFontRecord->font : nullptr;
    r->height = lastFontRecord ? lastFontRecord->height : 0;
  }
  if (lastRecord)
    lastRecord->next = r;
  else
    records = r;
  lastRecord = r;
  // Updated after the inheritance, so a record with its own font becomes the source for the
  // records that follow.
  if (r->flags & kTextHasFont) lastFontRecord = r;
  r->glyphCount = static_cast<int>(r->glyphs.size());
  // With no font every glyph code is 0.
  for (GlyphEntry& g : r->glyphs) g.code = r->font ? r->font->getGlyphCode(g.index) : 0;
}

}  // namespace swf
