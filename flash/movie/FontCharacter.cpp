/*
 * Holds a font's glyph shapes, its per-glyph character codes and a heap copy of its name. Glyph
 * lookups check the index against the glyph count, and code lookups also check it against the code
 * table's own length.
 */
#include "flash/movie/FontCharacter.h"

#include <cstring>
#include <new>

namespace swf {

// The result is ignored, so if memory runs out here the name stays null.
FontCharacter::FontCharacter(int id) : Character(kFontType, id) { setFontName("Unknown"); }

void FontCharacter::setGlyphs(std::vector<std::unique_ptr<ShapeCharacter>> shapes) {
  glyphs = std::move(shapes);
}

ShapeCharacter* FontCharacter::getGlyph(int index) const {
  if (index < 0 || index >= getGlyphCount()) return nullptr;
  return glyphs[static_cast<size_t>(index)].get();
}

int FontCharacter::getGlyphCode(int index) const {
  if (index < 0 || index >= getGlyphCount() || static_cast<size_t>(index) >= codes.size())
    return 0;
  return codes[static_cast<size_t>(index)];
}

bool FontCharacter::setFontName(const char* text) {
  if (!text) text = "";
  const size_t n = std::strlen(text);
  std::unique_ptr<char[]> copy(new (std::nothrow) char[n + 1]);
  if (!copy) return false;
  std::memcpy(copy.get(), text, n + 1);
  fontName = std::move(copy);
  return true;
}

}  // namespace swf
