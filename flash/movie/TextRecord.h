#pragma once
#include <vector>

#include "flash/movie/GlyphEntry.h"
#include "flash/records/RgbaColor.h"

namespace swf {

class FontCharacter;

// Style flags of a text record.
enum TextRecordFlags {
  kTextHasXOffset = 0x01,
  kTextHasYOffset = 0x02,
  kTextHasColor = 0x04,
  kTextHasFont = 0x08,
  kTextStyleRecord = 0x80,
};

// A run of glyphs with its style; font and height are inherited from the
// last record that had them when the text appends it.
struct TextRecord {
  std::vector<GlyphEntry> glyphs;
  int glyphCount = 0;
  int flags = 0;
  FontCharacter* font = nullptr;  // not owned
  int height = 0;
  RgbaColor color = MakeColor(0, 0, 0, 255);
  int xOffset = 0;
  int yOffset = 0;
  TextRecord* next = nullptr;
};

}  // namespace swf
