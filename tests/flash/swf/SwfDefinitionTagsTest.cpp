// Definition tags for shapes, buttons, fonts and texts.
#include <gtest/gtest.h>

#include "flash/movie/ButtonCharacter.h"
#include "flash/movie/FontCharacter.h"
#include "flash/movie/ShapeCharacter.h"
#include "flash/movie/TextCharacter.h"
#include "flash/raster/Xrgb32Device.h"
#include "flash/swf/SwfParser.h"
#include "tests/flash/raster/FlashTestSupport.h"
#include "tests/flash/swf/SwfParseKit.h"
#include "tests/support/swf/SwfMovie.h"
#include "tests/support/swf/SwfShape.h"
#include "tests/support/swf/SwfTags.h"

using namespace swfw;
using flashtest::OneFrame;
using flashtest::ParseAll;
using flashtest::Parsed;

namespace {

// For each DefineShape version 1 to 3, the parser must keep the bounds, copy every byte after them
// unchanged, mark the shape as styled, and set withAlpha only for version 3.
TEST(SwfDefinitionTagsTest, ShapesKeepTheirBytesAfterTheBounds) {
  for (int version : {1, 2, 3}) {
    SCOPED_TRACE(version);
    const Bytes shape = SquareShape({255, 0, 0, 128}, 400, version == 3);
    auto p = OneFrame({DefineShape(version, 5, {-20, 400, 10, 400}, shape)});
    auto* s = p.as<swf::ShapeCharacter>(5);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getType(), swf::kShapeType);
    EXPECT_EQ(s->bounds.xmin, -20);
    EXPECT_EQ(s->bounds.ymin, 10);
    EXPECT_EQ(s->bounds.ymax, 400);
    // The size is asserted before the byte compare, so std::equal never reads past a shorter
    // stored copy.
    ASSERT_EQ(s->getShapeSize(), shape.size());
    EXPECT_TRUE(std::equal(shape.begin(), shape.end(), s->getShapeData()));
    EXPECT_TRUE(s->hasStyles);
    EXPECT_EQ(s->withAlpha, version == 3);
    // Top-level shapes point back at the parser as their dictionary, unlike font glyphs, which get
    // none.
    EXPECT_EQ(s->dictionary, p.parser.get());
  }
}

// The body is id 5 and one bounds byte. The top five bits of 0xFF ask for 31-bit fields, and 5 + 4
// × 31 = 129 bits against the 8 present, so the character is still made but holds zero shape
// bytes.
TEST(SwfDefinitionTagsTest, ShapeCutInItsBoundsHasNoBytes) {
  auto p = OneFrame({Tag(kDefineShape, {5, 0, 0xFF})});
  auto* s = p.as<swf::ShapeCharacter>(5);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getShapeSize(), 0u);
}

// Gradient styles take 3 bytes and bitmap styles 4: a long style array
// of them is a valid shape, and draws.
TEST(SwfDefinitionTagsTest, ManySmallFillStylesStillDraw) {
  for (bool bitmaps : {false, true}) {
    SCOPED_TRACE(bitmaps);
    ShapeBuilder b;
    for (int i = 0; i < 16; ++i)
      b.addFill(bitmaps ? FillStyleSpec::Bitmap(0x41, 99, Matrix())
                        : FillStyleSpec::Gradient(0x10, Matrix(), {}));
    // The solid red style comes after the sixteen short ones, so the rectangle is only red if the
    // reader stepped over each of them by its own size.
    const int red = b.addFill(FillStyleSpec::Solid({255, 0, 0, 255}));
    b.rectangle(0, 0, 640, 640, red);
    auto p = OneFrame({DefineShape(3, 5, {0, 640, 0, 640}, b.withStyles(true))});
    flashtest::Canvas<swf::Xrgb32Device> c(64, 64, 4);
    c.makeUnit();
    p.as<swf::ShapeCharacter>(5)->execute(c.device.get(), nullptr, nullptr);
    // Under this canvas setup the 640-unit square covers pixel (10,10) but not (30,30). Red at the
    // first and black at the second shows the right fill was found and kept to its rectangle.
    EXPECT_EQ(flashtest::Read32(c.at(10, 10)), (flashtest::Channels{255, 0, 0}));
    EXPECT_EQ(flashtest::Read32(c.at(30, 30)), (flashtest::Channels{0, 0, 0}));
  }
}

// DefineFont glyphs must be cut at their own end records, not at the next offset, and carry no id,
// styles, alpha or dictionary. With no DefineFontInfo the name is "Unknown" and the codes are 0.
TEST(SwfDefinitionTagsTest, DefineFontCopiesEachOutlineToItsEndRecord) {
  ShapeBuilder a, b;
  a.rectangle(0, 0, 500, -500, 1);
  b.moveTo(10, 10);
  b.change(0, 1, -1);
  b.curveTo(100, 0, 0, 100);
  const Bytes ga = a.outline(), gb = b.outline();
  // Four glyphs, a filler byte between glyphs 1 and 2 that is no glyph's.
  SwfBytes body;
  body.u16(7);
  // Offsets count from the start of the table, whose four u16 entries take 8 bytes. With a 10-byte
  // ga and a 12-byte gb the table reads 8, 18, 31, 41, and the 31 includes the filler byte.
  const int o0 = 8, o1 = o0 + static_cast<int>(ga.size()), o2 = o1 + static_cast<int>(gb.size()) + 1,
            o3 = o2 + static_cast<int>(ga.size());
  // The first offset doubles as the table size, so 8 / 2 gives the reader its four glyphs.
  for (int o : {o0, o1, o2, o3}) body.u16(o);
  body.append(ga);
  body.append(gb);
  body.u8(0xEE);
  body.append(ga);
  body.append(gb);
  auto p = OneFrame({Tag(kDefineFont, body.data())});
  auto* f = p.as<swf::FontCharacter>(7);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->getGlyphCount(), 4);
  const Bytes* expect[4] = {&ga, &gb, &ga, &gb};
  for (int i = 0; i < 4; ++i) {
    swf::ShapeCharacter* g = f->getGlyph(i);
    // Glyph 1 ends before the 0xEE filler even though glyph 2's offset is one byte later, which
    // shows the copy stops at the end record.
    ASSERT_EQ(g->getShapeSize(), expect[i]->size()) << i;
    EXPECT_TRUE(std::equal(expect[i]->begin(), expect[i]->end(), g->getShapeData())) << i;
    EXPECT_EQ(g->getId(), 0);
    EXPECT_FALSE(g->hasStyles);
    EXPECT_FALSE(g->withAlpha);
    EXPECT_EQ(g->dictionary, nullptr);
  }
  EXPECT_STREQ(f->getFontName(), "Unknown");
  EXPECT_EQ(f->getGlyphCode(0), 0);
}

TEST(SwfDefinitionTagsTest, FontInfoGivesNameFlagsAndCodes) {
  ShapeBuilder g;
  g.rectangle(0, 0, 100, -100, 1);
  // Flag 0x01 is paired with the code 0x1234, which does not fit a byte, so it exercises the wide
  // code table; without it the codes are read as single bytes.
  for (int flags : {0x00, 0x01}) {
    SCOPED_TRACE(flags);
    auto p = OneFrame({DefineFont(7, {g.outline(), g.outline()}),
                       DefineFontInfo(7, "Sans", flags, {0x41, flags ? 0x1234 : 0x42})});
    auto* f = p.as<swf::FontCharacter>(7);
    EXPECT_STREQ(f->getFontName(), "Sans");
    EXPECT_EQ(f->getFontFlags(), flags);
    EXPECT_EQ(f->getGlyphCode(0), 0x41);
    EXPECT_EQ(f->getGlyphCode(1), flags ? 0x1234 : 0x42);
    // An index past the two glyphs reads code 0 rather than failing.
    EXPECT_EQ(f->getGlyphCode(2), 0);
  }
}

TEST(SwfDefinitionTagsTest, FontInfoForNoFontIsSkipped) {
  // A DefineFontInfo naming a shape (id 7) or an undefined id (8) is ignored without failing the
  // parse, and the tags after it are still read.
  auto p = OneFrame({DefineShape(1, 7, {0, 1, 0, 1}, SquareShape({1, 2, 3, 255}, 10, false)),
                     DefineFontInfo(7, "Shape", 0, {1}), DefineFontInfo(8, "None", 0, {1}),
                     SetBackgroundColor(1, 2, 3)});
  // 13 is the status a complete parse gives elsewhere in these tests.
  EXPECT_EQ(p.status, 13);
  EXPECT_FALSE(p.parser->hasFailed());
  ASSERT_NE(p.parser->getMainTimeline()->getFrameControls(0), nullptr);  // the rest was read
}

TEST(SwfDefinitionTagsTest, DefineFont2OffsetAndCodeWidths) {
  ShapeBuilder a, b;
  a.rectangle(0, 0, 300, -300, 1);
  b.moveTo(0, 0);
  b.change(0, 1, -1);
  b.lineTo(100, -200);
  b.lineTo(100, 200);
  // Flag 0x04 goes with a code above 255 (0x3042) and 0x08 with the other table width, so all four
  // width combinations are parsed from the same glyphs.
  for (int flags : {0x00, 0x08, 0x04, 0x0C}) {
    SCOPED_TRACE(flags);
    Font2Spec spec;
    spec.id = 9;
    spec.flags = flags;
    spec.language = 2;
    spec.name = "Mono";
    spec.glyphs = {a.outline(), b.outline()};
    spec.codes = {0x61, (flags & 0x04) ? 0x3042 : 0x62};
    auto p = OneFrame({DefineFont2(spec)});
    auto* f = p.as<swf::FontCharacter>(9);
    ASSERT_NE(f, nullptr);
    // Language 2 lands in the high byte: 2 << 8 = 0x200, or'd with the flag byte.
    EXPECT_EQ(f->getFontFlags(), flags | 0x200);  // the language in the high byte
    EXPECT_STREQ(f->getFontName(), "Mono");
    ASSERT_EQ(f->getGlyphCount(), 2);
    EXPECT_EQ(f->getGlyph(1)->getShapeSize(), spec.glyphs[1].size());
    EXPECT_EQ(f->getGlyphCode(0), 0x61);
    EXPECT_EQ(f->getGlyphCode(1), spec.codes[1]);
  }
  // A DefineFont2 with no glyphs and no name still yields a font, with zero glyphs and an empty
  // name rather than "Unknown".
  Font2Spec empty;
  empty.id = 9;
  auto p = OneFrame({DefineFont2(empty)});
  EXPECT_EQ(p.as<swf::FontCharacter>(9)->getGlyphCount(), 0);
  EXPECT_STREQ(p.as<swf::FontCharacter>(9)->getFontName(), "");
}

TEST(SwfDefinitionTagsTest, HostileFontTables) {
  // A first offset claiming 32767 glyphs in a 4-byte body; a 32-bit offset
  // far past the tag: glyphs stay within the tag, indices keep their place.
  auto p = OneFrame({Tag(kDefineFont, {7, 0, 0xFE, 0xFF})});
  // The body is id 7 then a first offset of 0xFFFE, read as 0xFFFE / 2 = 32767 glyphs with no
  // bytes behind them, so the count must stay at one or less.
  EXPECT_LE(p.as<swf::FontCharacter>(7)->getGlyphCount(), 1);
  SwfBytes body;
  body.u16(9);
  // 0x08 sets wide 32-bit offsets with language 0; the next byte is a zero name length, then a
  // glyph count of 2.
  body.u16(0x08);
  body.u8(0);
  body.u16(2);
  // Glyph 0's offset lies far past the tag. Glyph 1's offset of 12 is the table size (two 4-byte
  // glyph offsets plus the 4-byte code-table offset), landing on the next byte.
  body.u32(0xFFFFFFF0u);
  body.u32(12);
  body.u32(0);
  // One byte of style-bit counts and six zero bits, an end record, make glyph 1's 2-byte outline.
  body.u8(0x10);
  body.bits(0, 6);
  auto q = OneFrame({Tag(kDefineFont2, body.data())});
  auto* f = q.as<swf::FontCharacter>(9);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->getGlyphCount(), 2);
  // The out-of-range glyph is kept as an empty shape, so glyph 1 keeps index 1.
  EXPECT_EQ(f->getGlyph(0)->getShapeSize(), 0u);
  EXPECT_EQ(f->getGlyph(1)->getShapeSize(), 2u);
}

TEST(SwfDefinitionTagsTest, TextRecordsStylesAndGlyphs) {
  ShapeBuilder g;
  g.rectangle(0, 0, 100, -100, 1);
  TextRecordSpec styled;
  // 0x0F asks for font, color, y and x; the stored flags gain the 0x80 record-type bit, giving
  // 0x8F.
  styled.flags = 0x0F;
  styled.fontId = 7;
  styled.color = {10, 20, 30, 40};
  styled.x = -20;
  styled.y = 300;
  styled.height = 240;
  // The DefineText call below passes 2 and 10 as glyph and advance widths. Index 3 is the largest
  // value 2 bits hold, and -1 and 511 fit 10 signed bits, whose top is 511.
  styled.glyphs = {{1, 100}, {0, -1}, {3, 511}};
  TextRecordSpec plain;
  plain.style = false;
  plain.glyphs = {{0, 5}, {1, 6}, {0, 7}, {1, 8}, {0, 9}};
  TextRecordSpec onlyY;
  onlyY.flags = 0x02;
  onlyY.y = -7;
  onlyY.glyphs = {{1, 1}};
  for (bool withAlpha : {false, true}) {
    SCOPED_TRACE(withAlpha);
    auto p = OneFrame({DefineFont(7, {g.outline(), g.outline()}), DefineFontInfo(7, "F", 0, {65, 66}),
                       DefineText(withAlpha, 12, {0, 1000, -200, 300}, Matrix::Translate(5, 6), 2, 10,
                                  {styled, plain, onlyY})});
    auto* t = p.as<swf::TextCharacter>(12);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getType(), swf::kTextType);
    EXPECT_EQ(t->getTextBounds().ymin, -200);
    EXPECT_EQ(t->getTextMatrix().tx, 5);
    const swf::TextRecord* r = t->getRecords();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->flags, 0x8F);
    EXPECT_EQ(r->font, p.find(7));
    EXPECT_EQ(r->color.red, 10);
    // Only the alpha form stores an alpha; otherwise colors read as opaque, 255.
    EXPECT_EQ(r->color.alpha, withAlpha ? 40 : 255);
    EXPECT_EQ(r->xOffset, -20);
    EXPECT_EQ(r->yOffset, 300);
    EXPECT_EQ(r->height, 240);
    ASSERT_EQ(r->glyphCount, 3);
    EXPECT_EQ(r->glyphs[0].index, 1);
    // Codes come from the DefineFontInfo table {65, 66}, so index 1 maps to 66.
    EXPECT_EQ(r->glyphs[0].code, 66);
    EXPECT_EQ(r->glyphs[1].advance, -1);
    EXPECT_EQ(r->glyphs[2].index, 3);
    EXPECT_EQ(r->glyphs[2].code, 0);  // outside the font
    EXPECT_EQ(r->glyphs[2].advance, 511);
    r = r->next;
    // A record written without a style byte stores flags 0 and holds only its glyphs.
    EXPECT_EQ(r->flags, 0);
    EXPECT_EQ(r->glyphCount, 5);
    EXPECT_EQ(r->font, p.find(7));  // inherited with the height
    EXPECT_EQ(r->height, 240);
    EXPECT_EQ(r->glyphs[4].advance, 9);
    r = r->next;
    EXPECT_EQ(r->flags, 0x82);
    EXPECT_EQ(r->yOffset, -7);
    // The x offset is not carried over: only y was set, and x reads 0 rather than the earlier -20.
    EXPECT_EQ(r->xOffset, 0);
    EXPECT_EQ(r->glyphs[0].code, 66);
    EXPECT_EQ(r->next, nullptr);
  }
}

TEST(SwfDefinitionTagsTest, TextEdgeCases) {
  TextRecordSpec r;
  // 0x08 asks for a font only; id 3 resolves to a shape, so the record's font is null.
  r.flags = 0x08;
  r.fontId = 3;  // a shape: no font
  r.height = 100;
  r.glyphs = {{1, 2}};
  auto p = OneFrame({DefineShape(1, 3, {0, 1, 0, 1}, SquareShape({1, 2, 3, 255}, 10, false)),
                     DefineText(false, 12, {}, Matrix(), 1, 2, {r}, false),
                     DefineText(false, 13, {}, Matrix(), 40, 2, {r}),
                     DefineText(false, 14, {}, Matrix(), 0, 0, {r, r, r})});
  auto* t = p.as<swf::TextCharacter>(12);
  ASSERT_NE(t->getRecords(), nullptr);  // no terminating zero: complete
  EXPECT_EQ(t->getRecords()->font, nullptr);
  EXPECT_EQ(t->getRecords()->glyphs[0].advance, -2);  // 2 in two signed bits
  EXPECT_EQ(p.as<swf::TextCharacter>(13)->getRecords(), nullptr);  // 40-bit glyph fields
  const swf::TextRecord* zero = p.as<swf::TextCharacter>(14)->getRecords();
  ASSERT_NE(zero, nullptr);
  // With zero-bit indices the stored index 1 reads back as 0.
  EXPECT_EQ(zero->glyphs[0].index, 0);
  EXPECT_EQ(zero->next->next->next, nullptr);
}

// Records as raw bytes after an empty bounds box and matrix.
Bytes RawText(int id, int glyphBits, int advanceBits, const Bytes& records) {
  // Nothing is added after the records, so the caller's bytes end the tag with or without a zero
  // record.
  SwfBytes b;
  b.u16(id);
  b.rect({});
  b.matrix(Matrix());
  b.u8(glyphBits);
  b.u8(advanceBits);
  b.append(records);
  return Tag(kDefineText, b.data());
}

// Zero-width glyph fields cost no bits, so a well-formed text may hold far
// more glyphs than its tag has bits; a record still costs a byte and holds
// at most 255 glyphs, which bounds what any tag can make the reader do.
TEST(SwfDefinitionTagsTest, TextRecordsAreBoundByWhatTheTagHolds) {
  TextRecordSpec wide;
  wide.style = false;
  // Ten records of 127 zero-width glyphs give 1270 glyphs from a byte or so per record.
  wide.glyphs.assign(127, {0, 0});
  Bytes densest;
  for (int i = 0; i < 500; ++i) densest.insert(densest.end(), {0x80, 0xFF});  // 255 glyphs each
  struct Case {
    const char* name;
    Bytes tag;
    size_t records, glyphs;
  };
  const Case cases[] = {
      {"10 records of 127 zero-width glyphs",
       DefineText(false, 12, {}, Matrix(), 0, 0, std::vector<TextRecordSpec>(10, wide)), 10, 1270},
      {"500 style records of 255 zero-width glyphs", RawText(12, 0, 0, densest), 500, 127500},
      // The first record's glyphs take up the tag, and more: no record follows.
      {"glyphs claimed past the end of the tag", RawText(12, 31, 31, {0x80, 0xFF, 0x80, 0xFF, 0x80, 0xFF}),
       1, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = OneFrame({c.tag});
    auto* t = p.as<swf::TextCharacter>(12);
    ASSERT_NE(t, nullptr);
    size_t records = 0, glyphs = 0;
    for (const swf::TextRecord* r = t->getRecords(); r; r = r->next) {
      ++records;
      glyphs += static_cast<size_t>(r->glyphCount);
    }
    EXPECT_EQ(records, c.records);
    EXPECT_EQ(glyphs, c.glyphs);
    // In the densest case 127500 glyphs stay under 255 times a tag of more than 1000 bytes.
    EXPECT_LE(glyphs, 255 * c.tag.size());
  }
}

TEST(SwfDefinitionTagsTest, DefineButtonRecordsAndActions) {
  // Records are {state mask, character id, depth, matrix, cxform}; the second names id 99, which
  // is undefined.
  auto p = OneFrame({DefineShape(1, 3, {0, 1, 0, 1}, SquareShape({1, 2, 3, 255}, 10, false)),
                     DefineButton(14, {{1, 3, 1, Matrix::Translate(10, 20), {}}, {0x0E, 99, 2, Matrix(), {}}},
                                  Actions().op(0x06).gotoFrame(3))});
  auto* b = p.as<swf::ButtonCharacter>(14);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->actsAsButton(), 1);
  const swf::ButtonRecord* r = b->getRecords();
  EXPECT_EQ(r->stateMask, 1);
  EXPECT_EQ(r->character, p.find(3));
  EXPECT_EQ(r->depth, 1);
  EXPECT_EQ(r->matrix.ty, 20);
  EXPECT_EQ(r->cxform, nullptr);
  r = r->next;
  EXPECT_EQ(r->stateMask, 0x0E);
  // An undefined character id leaves a null pointer, and the record is still kept.
  EXPECT_EQ(r->character, nullptr);
  EXPECT_EQ(r->next, nullptr);
  // DefineButton keeps its actions in tag order as pending actions and has no conditions;
  // DefineButton2 below does the reverse.
  ASSERT_NE(b->getPendingActions(), nullptr);
  EXPECT_EQ(b->getPendingActions()->code, 0x06);
  EXPECT_EQ(b->getPendingActions()->next->frame, 3);
  EXPECT_EQ(b->getConditions(), nullptr);
  EXPECT_EQ(b->menu, 0);
}

TEST(SwfDefinitionTagsTest, DefineButton2ConditionsNewestFirst) {
  Cxform tint;
  tint.hasMul = true;
  tint.mul[3] = 64;
  ButtonRecordSpec rec{9, 3, 1, Matrix(), tint};
  auto none = OneFrame({DefineButton2(15, 1, {rec}, {})});
  auto* b0 = none.as<swf::ButtonCharacter>(15);
  EXPECT_EQ(b0->getConditions(), nullptr);
  ASSERT_NE(b0->getRecords()->cxform, nullptr);
  // The alpha multiplier 64 is stored as 64 / 256 = 0.25.
  EXPECT_EQ(b0->getRecords()->cxform->aMul, 0.25f);
  EXPECT_EQ(b0->menu, 0);

  auto p = OneFrame({DefineButton2(15, 0, {rec, rec},
                                   {{4, Actions().gotoFrame(1)}, {4, Actions().gotoFrame(2).op(0x07)}})});
  auto* b = p.as<swf::ButtonCharacter>(15);
  const swf::ButtonCondition* c = b->getConditions();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->flags, 4);
  EXPECT_EQ(c->actions->frame, 2);  // the second condition first
  EXPECT_EQ(c->actions->next->code, 0x07);
  ASSERT_NE(c->next, nullptr);
  EXPECT_EQ(c->next->actions->frame, 1);
  EXPECT_EQ(c->next->next, nullptr);
  // DefineButton2 puts every action under a condition, so nothing is pending.
  EXPECT_EQ(b->getPendingActions(), nullptr);
}

TEST(SwfDefinitionTagsTest, ButtonCxformGoesToTheFirstRecord) {
  Cxform mine;
  mine.hasAdd = true;
  mine.add[0] = 1;
  Cxform given;
  given.hasAdd = true;
  given.add[0] = 50;
  // DefineButtonCxform replaces only the first record's transform, giving 50 there while the
  // second keeps its own 1. The cxform for id 3, which names no defined character, changes
  // nothing.
  auto p = OneFrame({DefineButton2(15, 0, {{1, 3, 1, Matrix(), mine}, {2, 3, 2, Matrix(), mine}}, {}),
                     DefineButtonCxform(15, given), DefineButtonCxform(3, given)});
  const swf::ButtonRecord* r = p.as<swf::ButtonCharacter>(15)->getRecords();
  EXPECT_EQ(r->cxform->rAdd, 50);
  EXPECT_EQ(r->next->cxform->rAdd, 1);
}

TEST(SwfDefinitionTagsTest, ButtonSoundSlots) {
  SoundInfo big;
  big.flags = 0x0C & 0x04;
  big.loops = 2;
  big.envelope = {{1, 2, 3}, {4, 5, 6}};  // flags 0x0C, 2 points: 20 bytes
  SwfBytes info;
  // DefineButtonSound fills four state slots in order, and id 0 leaves a slot empty. The first
  // entry's envelope must be stepped over whole for the later slots to resolve.
  auto p = OneFrame({DefineSound(30, 0, 1, {0}), DefineSound(31, 0, 1, {0}),
                     DefineButton(14, {}, Actions()),
                     DefineButtonSound(14, {{30, big}, {0, {}}, {31, SoundInfo()}, {30, SoundInfo()}})});
  auto* b = p.as<swf::ButtonCharacter>(14);
  EXPECT_EQ(b->getStateSound(0), p.find(30));
  EXPECT_EQ(b->getStateSound(1), nullptr);
  EXPECT_EQ(b->getStateSound(2), p.find(31));
  EXPECT_EQ(b->getStateSound(3), p.find(30));
  // Here one slot is given, with id 0. A DefineButtonSound for a sound rather than a button is
  // skipped without failing the parse.
  auto q = OneFrame({DefineSound(30, 0, 1, {0}), DefineButton(14, {}, Actions()),
                     DefineButtonSound(14, {{0, {}}}), DefineButtonSound(30, {{30, {}}})});
  EXPECT_EQ(q.as<swf::ButtonCharacter>(14)->getStateSound(0), nullptr);
  EXPECT_EQ(q.status, 13);
}

}  // namespace
