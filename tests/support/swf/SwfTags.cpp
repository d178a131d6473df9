/*
 * Builds complete SWF tag byte strings for tests. Each builder writes a body field by field into a
 * SwfBytes buffer, and Tag then wraps it with the short or long record header. Actions collects
 * action records through chained calls and hands its bytes to DoAction, DefineButton and
 * DefineButton2. Optional fields in PlaceObject2, sound info, fonts and text records are written
 * only when their flag bits ask for them, so the caller's flags alone decide the layout.
 * AdpcmStream is a separate bit-level writer: its constructor writes the code width, and header
 * and code calls then follow.
 */
#include "tests/support/swf/SwfTags.h"

#include "tests/support/swf/SwfImages.h"

namespace swfw {

// The header puts the code in the upper ten bits and the length in the low six, with 0x3F there
// meaning a 32-bit length follows. For example, code 9 with a 3-byte body gives (9 << 6) | 3 =
// 579. A body of exactly 63 bytes already takes the long form, because 63 is the marker value.
Bytes Tag(int code, const Bytes& body, bool forceLong) {
  SwfBytes out;
  if (body.size() < 63 && !forceLong) {
    out.u16((code << 6) | static_cast<int>(body.size()));
  } else {
    out.u16((code << 6) | 0x3F);
    out.u32(static_cast<uint32_t>(body.size()));
  }
  out.append(body);
  return out.take();
}

// Writes only the code byte with no length field, so it suits only bodyless codes. Codes with a
// body go through raw.
Actions& Actions::op(int code) {
  out.u8(code);
  return *this;
}

// The 16-bit length counts the body alone, not the code byte or the length field.
Actions& Actions::raw(int code, const Bytes& body) {
  out.u8(code);
  out.u16(static_cast<int>(body.size()));
  out.append(body);
  return *this;
}

Actions& Actions::gotoFrame(int frame) {
  SwfBytes b;
  b.u16(frame);
  return raw(0x81, b.data());
}

// Both strings go through cstr back to back, the URL first and then the target.
Actions& Actions::getUrl(const std::string& url, const std::string& target) {
  SwfBytes b;
  b.cstr(url);
  b.cstr(target);
  return raw(0x83, b.data());
}

// The body is the 16-bit frame number followed by the one-byte count of actions to skip.
Actions& Actions::waitForFrame(int frame, int skip) {
  SwfBytes b;
  b.u16(frame);
  b.u8(skip);
  return raw(0x8A, b.data());
}

Actions& Actions::setTarget(const std::string& name) {
  SwfBytes b;
  b.cstr(name);
  return raw(0x8B, b.data());
}

Actions& Actions::gotoLabel(const std::string& label) {
  SwfBytes b;
  b.cstr(label);
  return raw(0x8C, b.data());
}

// Works on a copy of the buffer, so the builder can still be extended afterwards. Passing false
// leaves off the zero end record.
Bytes Actions::bytes(bool terminate) const {
  Bytes b = out.data();
  if (terminate) b.push_back(0);
  return b;
}

// Both have empty bodies, so each is just the two-byte short header.
Bytes ShowFrame() { return Tag(kShowFrame, {}); }
Bytes End() { return Tag(kEnd, {}); }

Bytes SetBackgroundColor(int r, int g, int b) {
  return Tag(kSetBackgroundColor, {static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                                   static_cast<uint8_t>(b)});
}

// The colour transform is written only when one is passed, and always without alpha.
Bytes PlaceObject(int id, int depth, const Matrix& m, const Cxform* cx) {
  SwfBytes b;
  b.u16(id);
  b.u16(depth);
  b.matrix(m);
  if (cx) b.cxform(*cx, false);
  return Tag(kPlaceObject, b.data());
}

// After the flags byte and depth, each field is written in a fixed order only if its bit is set.
// The 0x01 move bit adds no field.
Bytes PlaceObject2(const Place2& p) {
  SwfBytes b;
  b.u8(p.flags);
  b.u16(p.depth);
  if (p.flags & 0x02) b.u16(p.id);
  if (p.flags & 0x04) b.matrix(p.matrix);
  if (p.flags & 0x08) b.cxform(p.cxform, true);
  if (p.flags & 0x10) b.u16(p.ratio);
  if (p.flags & 0x20) b.cstr(p.name);
  if (p.flags & 0x40) b.u16(p.clipDepth);
  return Tag(kPlaceObject2, b.data());
}

Bytes RemoveObject(int id, int depth) {
  SwfBytes b;
  b.u16(id);
  b.u16(depth);
  return Tag(kRemoveObject, b.data());
}

Bytes RemoveObject2(int depth) {
  SwfBytes b;
  b.u16(depth);
  return Tag(kRemoveObject2, b.data());
}

Bytes DoAction(const Actions& actions) { return Tag(kDoAction, actions.bytes()); }

namespace {
// Bit 0x08 is forced on whenever envelope points exist. If the caller sets 0x08 with an empty
// list, a zero count is still written. The count is a single byte, and each point is a 32-bit
// position followed by 16-bit left and right levels.
void WriteSoundInfo(SwfBytes& b, const SoundInfo& s) {
  b.u8(s.flags | (s.envelope.empty() ? 0 : 0x08));
  if (s.flags & 0x01) b.u32(s.inPoint);
  if (s.flags & 0x02) b.u32(s.outPoint);
  if (s.flags & 0x04) b.u16(s.loops);
  if ((s.flags & 0x08) || !s.envelope.empty()) {
    b.u8(static_cast<int>(s.envelope.size()));
    for (const auto& p : s.envelope) {
      b.u32(p[0]);
      b.u16(static_cast<int>(p[1]));
      b.u16(static_cast<int>(p[2]));
    }
  }
}
}  // namespace

Bytes StartSound(int id, const SoundInfo& info) {
  SwfBytes b;
  b.u16(id);
  WriteSoundInfo(b, info);
  return Tag(kStartSound, b.data());
}

Bytes StopSound() { return Tag(kStopSound, {}); }

Bytes FrameLabel(const std::string& name) {
  SwfBytes b;
  b.cstr(name);
  return Tag(kFrameLabel, b.data());
}

Bytes NameCharacter(int id, const std::string& name) {
  SwfBytes b;
  b.u16(id);
  b.cstr(name);
  return Tag(kNameCharacter, b.data());
}

// The frame count is written as given and is not counted from nested, which must already end with
// its End tag.
Bytes DefineSprite(int id, int frames, const Bytes& nested) {
  SwfBytes b;
  b.u16(id);
  b.u16(frames);
  b.append(nested);
  return Tag(kDefineSprite, b.data());
}

Bytes DefineShape(int version, int id, const Rect& bounds, const Bytes& shape) {
  SwfBytes b;
  b.u16(id);
  b.rect(bounds);
  b.append(shape);
  // Version 3 and version 2 pick their own codes, and any other value gives DefineShape.
  return Tag(version == 3 ? kDefineShape3 : version == 2 ? kDefineShape2 : kDefineShape, b.data());
}

namespace {
// Each record is flags, id, depth and matrix, with an alpha colour transform only when cx is true.
// The closing zero byte ends the list, so a record with zero flags would read as the end.
void WriteButtonRecords(SwfBytes& b, const std::vector<ButtonRecordSpec>& records, bool cx) {
  for (const ButtonRecordSpec& r : records) {
    b.u8(r.flags);
    b.u16(r.id);
    b.u16(r.depth);
    b.matrix(r.matrix);
    if (cx) b.cxform(r.cxform, true);
  }
  b.u8(0);
}
}  // namespace

Bytes DefineButton(int id, const std::vector<ButtonRecordSpec>& records, const Actions& actions) {
  SwfBytes b;
  b.u16(id);
  WriteButtonRecords(b, records, false);
  // The action list follows the records directly and carries its own end record.
  b.append(actions.bytes());
  return Tag(kDefineButton, b.data());
}

Bytes DefineButton2(int id, int flags, const std::vector<ButtonRecordSpec>& records,
                    const std::vector<ButtonConditionSpec>& conditions) {
  // The records go into their own buffer first, so their length is known for the action offset.
  // For example, 20 bytes of records give an offset of 22, the extra 2 covering the offset field
  // itself.
  SwfBytes recs;
  WriteButtonRecords(recs, records, true);
  SwfBytes b;
  b.u16(id);
  b.u8(flags);
  // ActionOffset: from its own field to the first condition.
  b.u16(conditions.empty() ? 0 : static_cast<int>(2 + recs.size()));
  b.append(recs.data());
  for (size_t i = 0; i < conditions.size(); ++i) {
    const Bytes actions = conditions[i].actions.bytes();
    const bool last = i + 1 == conditions.size();
    // Each offset covers its own 2 bytes, the 2-byte condition field and the actions. For example,
    // a 5-byte action list gives 9. The last condition writes 0 to end the chain.
    b.u16(last ? 0 : static_cast<int>(4 + actions.size()));
    b.u16(conditions[i].conditions);
    b.append(actions);
  }
  return Tag(kDefineButton2, b.data());
}

Bytes DefineButtonCxform(int id, const Cxform& cx) {
  SwfBytes b;
  b.u16(id);
  b.cxform(cx, false);
  return Tag(kDefineButtonCxform, b.data());
}

// Slots are written in the given order. A slot with id 0 writes only its two zero bytes.
Bytes DefineButtonSound(int id, const std::vector<std::pair<int, SoundInfo>>& slots) {
  SwfBytes b;
  b.u16(id);
  for (const auto& s : slots) {
    b.u16(s.first);
    if (s.first != 0) WriteSoundInfo(b, s.second);
  }
  return Tag(kDefineButtonSound, b.data());
}

// One 16-bit offset per glyph, counted from the table's start, so the first glyph sits at twice
// the glyph count. For example, glyphs of 5 and 7 bytes give offsets 4 and 9.
Bytes DefineFont(int id, const std::vector<Bytes>& glyphs) {
  SwfBytes b;
  b.u16(id);
  size_t offset = glyphs.size() * 2;
  for (const Bytes& g : glyphs) {
    b.u16(static_cast<int>(offset));
    offset += g.size();
  }
  for (const Bytes& g : glyphs) b.append(g);
  return Tag(kDefineFont, b.data());
}

Bytes DefineFont2(const Font2Spec& f) {
  // Bit 0x08 widens both the glyph offsets and the code table offset to 32 bits.
  const bool wide = f.flags & 0x08;
  SwfBytes b;
  b.u16(f.id);
  b.u8(f.flags);
  b.u8(f.language);
  // The name length is one byte, followed by the raw characters.
  b.u8(static_cast<int>(f.name.size()));
  for (char c : f.name) b.u8(static_cast<uint8_t>(c));
  b.u16(static_cast<int>(f.glyphs.size()));
  // Offsets count from the table's start, which the code table offset
  // after them (as writers put it) lengthens.
  size_t offset = (f.glyphs.size() + 1) * (wide ? 4 : 2);
  // For example, two narrow glyphs of 5 and 7 bytes start the count at (2 + 1) * 2 = 6. They get
  // offsets 6 and 11, and the code table offset is 18.
  for (const Bytes& g : f.glyphs) {
    if (wide)
      b.u32(static_cast<uint32_t>(offset));
    else
      b.u16(static_cast<int>(offset));
    offset += g.size();
  }
  if (wide)
    b.u32(static_cast<uint32_t>(offset));
  else
    b.u16(static_cast<int>(offset));
  for (const Bytes& g : f.glyphs) b.append(g);
  // The code width follows bit 0x04. One entry is written per code, whatever the glyph count.
  for (int c : f.codes) {
    if (f.flags & 0x04)
      b.u16(c);
    else
      b.u8(c);
  }
  return Tag(kDefineFont2, b.data());
}

Bytes DefineFontInfo(int id, const std::string& name, int flags, const std::vector<int>& codes) {
  SwfBytes b;
  b.u16(id);
  b.u8(static_cast<int>(name.size()));
  for (char c : name) b.u8(static_cast<uint8_t>(c));
  b.u8(flags);
  for (int c : codes) {
    // Here the wide-code bit is 0x01 of flags, unlike DefineFont2, which uses 0x04.
    if (flags & 0x01)
      b.u16(c);
    else
      b.u8(c);
  }
  return Tag(kDefineFontInfo, b.data());
}

// withAlpha picks both the colour size and the DefineText2 code. Glyph indices and advances are
// packed into glyphBits and advanceBits bits, and each record is padded to a byte boundary.
Bytes DefineText(bool withAlpha, int id, const Rect& bounds, const Matrix& m, int glyphBits,
                 int advanceBits, const std::vector<TextRecordSpec>& records, bool terminate) {
  SwfBytes b;
  b.u16(id);
  b.rect(bounds);
  b.matrix(m);
  b.u8(glyphBits);
  b.u8(advanceBits);
  for (const TextRecordSpec& r : records) {
    if (r.style) {
      // A style record sets the top bit. Its fields follow the order font id, colour, x, y and
      // height, with font id and height both tied to 0x08.
      b.u8(0x80 | r.flags);
      if (r.flags & 0x08) b.u16(r.fontId);
      if (r.flags & 0x04) b.color(r.color, withAlpha);
      if (r.flags & 0x01) b.s16(r.x);
      if (r.flags & 0x02) b.s16(r.y);
      if (r.flags & 0x08) b.u16(r.height);
      b.u8(static_cast<int>(r.glyphs.size()));
    } else {
      b.u8(static_cast<int>(r.glyphs.size()));
    }
    for (const auto& g : r.glyphs) {
      b.bits(static_cast<uint32_t>(g.first), glyphBits);
      b.sbits(g.second, advanceBits);
    }
    b.align();
  }
  // The zero byte is the record that ends the text.
  if (terminate) b.u8(0);
  return Tag(withAlpha ? kDefineText2 : kDefineText, b.data());
}

// This and every bitmap tag below is written with the long header whatever its size.
Bytes JpegTables(const Bytes& tables) { return Tag(kJpegTables, tables, true); }

Bytes DefineBits(int id, const Bytes& abbreviated) {
  SwfBytes b;
  b.u16(id);
  b.append(abbreviated);
  return Tag(kDefineBits, b.data(), true);
}

Bytes DefineBitsJpeg2(int id, const Bytes& jpeg) {
  SwfBytes b;
  b.u16(id);
  b.append(jpeg);
  return Tag(kDefineBitsJpeg2, b.data(), true);
}

Bytes DefineBitsJpeg3(int id, const Bytes& jpeg, const Bytes& zlibAlpha) {
  SwfBytes b;
  b.u16(id);
  // The JPEG length comes first so the reader can find where the zlib alpha data starts.
  b.u32(static_cast<uint32_t>(jpeg.size()));
  b.append(jpeg);
  b.append(zlibAlpha);
  return Tag(kDefineBitsJpeg3, b.data(), true);
}

Bytes DefineBitsLossless(int version, int id, int format, int width, int height, int tableSize,
                         const Bytes& inflated) {
  SwfBytes b;
  b.u16(id);
  b.u8(format);
  b.u16(width);
  b.u16(height);
  // Only format 3 carries the colour table size byte. The inflated data is zlib-compressed here,
  // so callers pass it uncompressed.
  if (format == 3) b.u8(tableSize);
  b.append(ZlibCompress(inflated));
  return Tag(version == 2 ? kDefineBitsLossless2 : kDefineBitsLossless, b.data(), true);
}

Bytes DefineSound(int id, int flags, uint32_t sampleCount, const Bytes& data) {
  SwfBytes b;
  b.u16(id);
  b.u8(flags);
  b.u32(sampleCount);
  b.append(data);
  return Tag(kDefineSound, b.data());
}

// The first two bits hold the code width minus 2, so widths 2 to 5 fit. For example, 4-bit codes
// store 2.
AdpcmStream::AdpcmStream(int bits) : codeBits(bits) {
  out.bits(static_cast<uint32_t>(bits - 2), 2);
}

void AdpcmStream::header(int sample, int stepIndex) {
  // A 16-bit signed sample and a 6-bit step index, written per channel at the start of each block.
  out.sbits(sample, 16);
  out.bits(static_cast<uint32_t>(stepIndex), 6);
}

// Each code takes exactly codeBits bits, the width given to the constructor.
void AdpcmStream::code(int value) { out.bits(static_cast<uint32_t>(value), codeBits); }

Bytes AdpcmStream::bytes() const { return out.data(); }

}  // namespace swfw
