#pragma once
#include <cstdint>

namespace swf {

// One glyph of a text record.
struct GlyphEntry {
  int32_t index = 0;    // into the record's font
  int32_t advance = 0;  // pen advance, twips
  int32_t code = 0;     // from the font's code table when appended; 0 without
};

}  // namespace swf
