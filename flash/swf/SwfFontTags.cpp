// Definition tags for fonts and texts, and the stepping over glyph
// outlines that finds where each one ends.
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "flash/movie/FontCharacter.h"
#include "flash/movie/TextCharacter.h"
#include "flash/swf/SwfParser.h"

namespace swf {

void SwfParser::skipFillStyles(bool withAlpha) {
  uint32_t count = in.readU8();
  if (count == 0xFF) count = in.readU16();
  const int color = withAlpha ? 4 : 3;
  for (uint32_t i = 0; i < count && !in.hasOverrun(); ++i) {
    const int type = in.readU8();
    if (type & 0x10) {  // gradients
      in.readMatrixRecord();
      const int n = in.readU8();
      skipBytes(uint64_t(n) * (1 + color));
    } else if (type & 0x40) {  // bitmaps
      in.readU16();
      in.readMatrixRecord();
    } else {
      skipBytes(color);
    }
  }
}

void SwfParser::skipLineStyles(bool withAlpha) {
  uint32_t count = in.readU8();
  if (count == 0xFF) count = in.readU16();
  skipBytes(uint64_t(count) * (withAlpha ? 6 : 5));
}

bool SwfParser::skipShapeRecord(bool withAlpha) {
  if (in.readBits(1)) {
    if (in.readBits(1)) {  // straight edge
      const int n = static_cast<int>(in.readBits(4)) + 2;
      if (in.readBits(1)) {
        in.readSignedBits(n);
        in.readSignedBits(n);
      } else {
        in.readBits(1);
        in.readSignedBits(n);
      }
    } else {  // curved edge
      const int n = static_cast<int>(in.readBits(4)) + 2;
      for (int i = 0; i < 4; ++i) in.readSignedBits(n);
    }
    return !in.hasOverrun();
  }
  const uint32_t flags = in.readBits(5);
  if (flags == 0) return false;  // end record
  if (flags & 0x01) {
    const int n = static_cast<int>(in.readBits(5));
    in.readSignedBits(n);
    in.readSignedBits(n);
  }
  if (flags & 0x02) in.readBits(fillBits);
  if (flags & 0x04) in.readBits(fillBits);
  if (flags & 0x08) in.readBits(lineBits);
  if (flags & 0x10) {
    skipFillStyles(withAlpha);
    skipLineStyles(withAlpha);
    in.alignBits();
    fillBits = static_cast<int>(in.readBits(4));
    lineBits = static_cast<int>(in.readBits(4));
  }
  return !in.hasOverrun();
}

void SwfParser::skipShape(bool withAlpha, bool withStyles) {
  if (withStyles) {
    skipFillStyles(withAlpha);
    skipLineStyles(withAlpha);
  }
  in.alignBits();
  fillBits = static_cast<int>(in.readBits(4));
  lineBits = static_cast<int>(in.readBits(4));
  while (skipShapeRecord(withAlpha)) {
  }
}

bool SwfParser::readGlyphs(FontCharacter* font, uint32_t base, const uint32_t* offsets,
                           size_t count) {
  const uint64_t room = in.getLimit() - base;
  std::vector<std::unique_ptr<ShapeCharacter>> glyphs(count);
  for (size_t i = 0; i < count; ++i) {
    glyphs[i].reset(new ShapeCharacter(0, 1));
    // An outline outside the tag stays empty, so later indices keep theirs.
    if (offsets[i] >= room) continue;
    const uint32_t from = base + offsets[i];
    in.seek(from);
    skipShape(false, false);
    const uint32_t to = in.getPosition();
    if (!glyphs[i]->setShapeData(data + from, to - from)) return false;
  }
  font->setGlyphs(std::move(glyphs));
  return true;
}

void SwfParser::readDefineFont() {
  std::unique_ptr<FontCharacter> font(new FontCharacter(in.readU16()));
  const uint32_t base = in.getPosition();
  const uint32_t first = in.readU16();
  // The first offset tells the glyph count; the table must fit in the tag.
  size_t count = first / 2;
  const size_t fits = (in.getLimit() - base) / 2;
  if (count > fits) count = fits;
  std::vector<uint32_t> offsets(count);
  for (size_t i = 0; i < count; ++i) offsets[i] = i == 0 ? first : in.readU16();
  if (!readGlyphs(font.get(), base, offsets.data(), count)) {
    failed = true;
    return;
  }
  addCharacter(font.release());
}

void SwfParser::readDefineFont2() {
  std::unique_ptr<FontCharacter> font(new FontCharacter(in.readU16()));
  const int flags = in.readU16();  // the language code in the high byte
  font->setFontFlags(flags);
  const size_t nameLength = in.readU8();
  std::vector<char> name(nameLength + 1, 0);
  for (size_t i = 0; i < nameLength; ++i) name[i] = static_cast<char>(in.readU8());
  if (!font->setFontName(name.data())) throw std::bad_alloc();
  size_t count = in.readU16();
  const uint32_t base = in.getPosition();
  const bool wideOffsets = flags & 0x08;
  const size_t fits = (in.getLimit() - base) / (wideOffsets ? 4 : 2);
  if (count > fits) count = fits;
  std::vector<uint32_t> offsets(count);
  for (size_t i = 0; i < count; ++i) offsets[i] = wideOffsets ? in.readU32() : in.readU16();
  if (!readGlyphs(font.get(), base, offsets.data(), count)) {
    failed = true;
    return;
  }
  // The codes follow the last outline read.
  std::vector<int> codes(count);
  for (size_t i = 0; i < count; ++i) codes[i] = (flags & 0x04) ? in.readU16() : in.readU8();
  font->setCodeTable(std::move(codes));
  addCharacter(font.release());
}

void SwfParser::readDefineFontInfo() {
  // Information for an id that names no font is skipped.
  auto* font = static_cast<FontCharacter*>(findOfType(in.readU16(), kFontType));
  if (!font) return;
  const size_t nameLength = in.readU8();
  std::vector<char> name(nameLength + 1, 0);
  for (size_t i = 0; i < nameLength; ++i) name[i] = static_cast<char>(in.readU8());
  if (!font->setFontName(name.data())) throw std::bad_alloc();
  const int flags = in.readU8();
  font->setFontFlags(flags);
  std::vector<int> codes(static_cast<size_t>(font->getGlyphCount()));
  for (int& code : codes) code = (flags & 0x01) ? in.readU16() : in.readU8();
  font->setCodeTable(std::move(codes));
}

std::unique_ptr<TextRecord> SwfParser::readTextRecord(bool withAlpha) {
  const int flags = in.readU8();
  if (flags == 0) return nullptr;  // the list's end; also the tag's end
  std::unique_ptr<TextRecord> r(new TextRecord);
  int count = flags;
  if (flags & kTextStyleRecord) {
    r->flags = flags;
    if (flags & kTextHasFont)
      r->font = static_cast<FontCharacter*>(findOfType(in.readU16(), kFontType));
    if (flags & kTextHasColor) {
      const int red = in.readU8(), green = in.readU8(), blue = in.readU8();
      r->color = MakeColor(red, green, blue, withAlpha ? in.readU8() : 255);
    }
    if (flags & kTextHasXOffset) r->xOffset = static_cast<int16_t>(in.readU16());
    if (flags & kTextHasYOffset) r->yOffset = static_cast<int16_t>(in.readU16());
    if (flags & kTextHasFont) r->height = in.readU16();
    count = in.readU8();
  }
  in.alignBits();
  r->glyphs.resize(static_cast<size_t>(count));
  for (GlyphEntry& g : r->glyphs) {
    g.index = static_cast<int32_t>(in.readBits(glyphBits));
    g.advance = in.readSignedBits(advanceBits);
  }
  return r;
}

void SwfParser::readDefineText(bool withAlpha) {
  std::unique_ptr<TextCharacter> text(new TextCharacter(in.readU16()));
  const BoundsRect b = in.readRectRecord();
  text->setTextBounds(b.xmin, b.xmax, b.ymin, b.ymax);
  const AffineMatrix m = in.readMatrixRecord();
  text->setTextMatrix(m.a, m.b, m.c, m.d, m.tx, m.ty);
  glyphBits = in.readU8();
  advanceBits = in.readU8();
  // Fields wider than the bit reader serves make a text without records.
  if (glyphBits <= 31 && advanceBits <= 31) {
    // Glyph fields may be zero bits wide, but every record starts with a
    // byte inside the tag and holds at most 255 glyphs: the work stays
    // within 255 glyphs per byte of the tag, and no record is dropped.
    while (in.remaining() > 0) {
      std::unique_ptr<TextRecord> r = readTextRecord(withAlpha);
      if (!r) break;
      text->appendTextRecord(std::move(r));
    }
  }
  addCharacter(text.release());
}

}  // namespace swf
