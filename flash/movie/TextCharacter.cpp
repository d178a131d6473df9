/*
 * Builds static text from appended records and draws it. appendTextRecord links records in order
 * and resolves their inherited font, height and glyph codes. execute and getRegion both walk that
 * list through drawText with one pen, and colours are set only when drawing, never for regions.
 * With showBoxes on, the stored bounds are outlined after the glyphs.
 */
#include "flash/movie/TextCharacter.h"

#include "flash/movie/FontCharacter.h"
#include "flash/movie/ShapeCharacter.h"
#include "flash/raster/GraphicDevice.h"
#include "flash/records/SaturatingCast.h"

namespace swf {

TextCharacter::~TextCharacter() {
  // Records are owned here and freed in list order; their fonts are not.
  while (records) {
    TextRecord* r = records;
    records = r->next;
    delete r;
  }
}

int TextCharacter::execute(GraphicDevice* device, const AffineMatrix* matrix,
                           const ColorTransform* cxform) {
  drawText(device, matrix, cxform, false, nullptr, nullptr);
  return 0;
}

void TextCharacter::getRegion(GraphicDevice* device, const AffineMatrix* matrix, void* context,
                              ScanlineCallback callback) {
  drawText(device, matrix, nullptr, true, context, callback);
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
  // The first record keeps its own font and height; each later one without kTextHasFont copies
  // them from lastFontRecord, or gets null and 0 when no record has had a font yet.
  if (records && !(r->flags & kTextHasFont)) {
    r->font = lastFontRecord ? lastFontRecord->font : nullptr;
    r->height = lastFontRecord ? lastFontRecord->height : 0;
  }
  if (lastRecord)
    lastRecord->next = r;
  else
    records = r;
  lastRecord = r;
  if (r->flags & kTextHasFont) lastFontRecord = r;
  r->glyphCount = static_cast<int>(r->glyphs.size());
  // A record with no font gets code 0 for every glyph.
  for (GlyphEntry& g : r->glyphs) g.code = r->font ? r->font->getGlyphCode(g.index) : 0;
}

void TextCharacter::drawText(GraphicDevice* device, const AffineMatrix* matrix,
                             const ColorTransform* cxform, bool region, void* context,
                             ScanlineCallback callback) {
  const AffineMatrix identity;
  // Glyphs go through the placement matrix after the text matrix, so the text matrix applies
  // first.
  const AffineMatrix tm = (matrix ? *matrix : identity).multiply(textMatrix);
  // The pen is wider than a matrix term, so that long runs of advances
  // cannot overflow it; each glyph's position saturates instead.
  int64_t x = 0, y = 0;
  for (const TextRecord* r = records; r; r = r->next) {
    if (r->flags & kTextStyleRecord) {
      // Offsets set the pen absolutely; without them the pen keeps the previous record's position.
      if (r->flags & kTextHasXOffset) x = r->xOffset;
      if (r->flags & kTextHasYOffset) y = r->yOffset;
      // The raw colour: glyph shapes pass the foreground through the colour
      // transform themselves, so it is applied once.
      if ((r->flags & kTextHasColor) && !region) device->setForegroundColor(r->color);
    }
    // Height 240 gives s = 0.24, scaling the font's outline to the record's height.
    const float s = static_cast<float>(r->height) / 1000.0f;
    AffineMatrix scale;
    scale.a = s;
    scale.d = s;
    for (const GlyphEntry& g : r->glyphs) {
      ShapeCharacter* shape = r->font ? r->font->getGlyph(g.index) : nullptr;
      if (shape) {
        scale.tx = ClampToInt32(x);
        scale.ty = ClampToInt32(y);
        const AffineMatrix gm = tm.multiply(scale);
        if (region)
          shape->getRegion(device, &gm, context, callback);
        else
          shape->execute(device, &gm, cxform);
      }
      // The pen moves even for glyphs the font cannot supply, so later glyphs keep their places.
      x += g.advance;
    }
  }
  if (device->showBoxes) drawOutline(device, matrix);
}

void TextCharacter::drawOutline(GraphicDevice* device, const AffineMatrix* matrix) {
  const AffineMatrix identity;
  // The outline uses the device adjustment and the placement matrix but not the text matrix, as
  // computeBounds does.
  const AffineMatrix m = device->getAdjust().multiply(matrix ? *matrix : identity);
  const int xs[4] = {bounds.xmin, bounds.xmax, bounds.xmax, bounds.xmin};
  const int ys[4] = {bounds.ymin, bounds.ymin, bounds.ymax, bounds.ymax};
  for (int i = 0; i < 4; ++i) {
    // j wraps 3 back to 0, so the fourth line closes the rectangle.
    const int j = (i + 1) & 3;
    device->drawLine(m.transformX(xs[i], ys[i]), m.transformY(xs[i], ys[i]),
                     m.transformX(xs[j], ys[j]), m.transformY(xs[j], ys[j]), 32);
  }
}

}  // namespace swf
