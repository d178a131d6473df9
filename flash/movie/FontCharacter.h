#pragma once
#include <memory>
#include <vector>

#include "flash/movie/Character.h"
#include "flash/movie/ShapeCharacter.h"

namespace swf {

// A font: its glyph outlines (glyph i at index i) and, once font
// information was read, its name, flags and a character code per glyph.
class FontCharacter : public Character {
 public:
  explicit FontCharacter(int id);

  void setGlyphs(std::vector<std::unique_ptr<ShapeCharacter>> shapes);
  int getGlyphCount() const { return static_cast<int>(glyphs.size()); }
  // Null outside 0 to getGlyphCount() - 1.
  ShapeCharacter* getGlyph(int index) const;
  // 0 without a code table or outside the glyph range.
  int getGlyphCode(int index) const;
  // Copies the text; false without memory (the old name then stays).
  bool setFontName(const char* text);
  const char* getFontName() const { return fontName.get(); }
  // One code per glyph; a table of another length serves the glyphs it covers.
  void setCodeTable(std::vector<int> table) { codes = std::move(table); }
  const std::vector<int>& getCodeTable() const { return codes; }
  void setFontFlags(int value) { flags = value; }
  int getFontFlags() const { return flags; }

 private:
  std::vector<std::unique_ptr<ShapeCharacter>> glyphs;
  std::unique_ptr<char[]> fontName;
  int flags = 0;
  std::vector<int> codes;
};

}  // namespace swf
