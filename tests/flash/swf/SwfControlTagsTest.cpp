// Control tags, action records and sprites.
#include <gtest/gtest.h>

#include "flash/movie/SoundCharacter.h"
#include "flash/movie/Sprite.h"
#include "flash/swf/SwfParser.h"
#include "tests/flash/swf/SwfDump.h"
#include "tests/flash/swf/SwfParseKit.h"
#include "tests/support/swf/SwfMovie.h"
#include "tests/support/swf/SwfShape.h"
#include "tests/support/swf/SwfTags.h"

using namespace swfw;
using flashtest::OneFrame;
using flashtest::ParseAll;
using flashtest::Parsed;

namespace {

// Checks the frame controls that control tags add to a timeline: placement, removal, sound,
// background and action records. Each frame holds a list of controls chained by next, in tag
// order, and First returns the head of frame 0 on the main timeline. Controls point at the parsed
// characters by id, or at nullptr when the id is unknown or names the wrong kind of character.
// Sprites parse their nested tags into their own timeline, while the characters defined inside
// them belong to the level.
Bytes Square(int id) {
  return DefineShape(1, id, {0, 400, 0, 400}, SquareShape({255, 0, 0, 255}, 400, false));
}

// The frame's first control.
const swf::FrameControl* First(const Parsed& p) {
  return p.parser->getMainTimeline()->getFrameControls(0);
}

TEST(SwfControlTagsTest, PlaceObjectWithAndWithoutColourTransform) {
  Cxform cx;
  cx.hasAdd = true;
  cx.add[0] = 10;
  cx.add[1] = -5;
  cx.add[2] = 3;
  // Character 99 is never defined, so its placement keeps a null character.
  auto p = OneFrame({Square(3), PlaceObject(3, 7, Matrix::Translate(40, -60)),
                     PlaceObject(3, 8, Matrix(), &cx), PlaceObject(99, 9, Matrix())});
  const swf::FrameControl* c = First(p);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->kind, swf::kControlPlace);
  // Without a colour transform the flags are 6; with one they are 14, and cxform stays all zero.
  EXPECT_EQ(c->flags, 6);
  EXPECT_EQ(c->character, p.find(3));
  EXPECT_EQ(c->depth, 7);
  EXPECT_EQ(c->matrix.tx, 40);
  EXPECT_EQ(c->matrix.ty, -60);
  EXPECT_EQ(c->cxform.rAdd, 0);
  c = c->next;
  EXPECT_EQ(c->flags, 14);
  EXPECT_EQ(c->cxform.rAdd, 10);
  EXPECT_EQ(c->cxform.gAdd, -5);
  EXPECT_EQ(c->cxform.bAdd, 3);
  c = c->next;
  EXPECT_EQ(c->character, nullptr);  // unknown ids still place (nothing)
  EXPECT_EQ(c->depth, 9);
}

TEST(SwfControlTagsTest, PlaceObject2ReadsTheFieldsItsFlagsName) {
  Place2 move;
  move.flags = 0x01;
  move.depth = 4;
  Place2 some;
  some.flags = 0x26;
  some.depth = 5;
  some.id = 3;
  some.matrix = Matrix::Scale(0x20000, 0x8000, 7, 8);
  some.name = "dot";
  // PlaceObject2 stores its flag byte as given. 0x26 names a character, a matrix and a name but
  // not a ratio, so the ratio stays 0.
  some.ratio = 99;  // not written: flag 0x10 is clear
  Place2 all;
  all.flags = 0xFE;
  all.depth = 6;
  all.id = 3;
  all.cxform.hasMul = true;
  all.cxform.mul[3] = 128;
  all.ratio = 77;
  all.name = "all";
  all.clipDepth = 20;
  auto p = OneFrame({Square(3), PlaceObject2(move), PlaceObject2(some), PlaceObject2(all)});
  const swf::FrameControl* c = First(p);
  EXPECT_EQ(c->kind, swf::kControlPlace2);
  EXPECT_EQ(c->flags, 1);
  EXPECT_EQ(c->character, nullptr);
  EXPECT_EQ(c->depth, 4);
  // A move with only depth set still carries the identity matrix.
  EXPECT_EQ(c->matrix.a, 1.0f);
  c = c->next;
  EXPECT_EQ(c->flags, 0x26);
  EXPECT_EQ(c->character, p.find(3));
  // 0x20000 and 0x8000 are 16.16 scales of 2.0 and 0.5.
  EXPECT_EQ(c->matrix.a, 2.0f);
  EXPECT_EQ(c->matrix.d, 0.5f);
  EXPECT_STREQ(c->name.get(), "dot");
  EXPECT_EQ(c->ratio, 0);
  c = c->next;
  EXPECT_EQ(c->flags, 0xFE);
  // Index 3 of the written multipliers is alpha; 128 in 8.8 fixed point is 0.5.
  EXPECT_EQ(c->cxform.aMul, 0.5f);
  EXPECT_EQ(c->ratio, 77);
  EXPECT_STREQ(c->name.get(), "all");
  EXPECT_EQ(c->clipDepth, 20);
}

TEST(SwfControlTagsTest, RemovalsSoundsAndBackground) {
  // DefineShape and DefineSound add no controls, so the list starts at the RemoveObject.
  auto p = OneFrame({Square(3), DefineSound(4, 0x00, 2, {1, 2}), RemoveObject(3, 2),
                     RemoveObject2(5), StartSound(4), StartSound(3), StartSound(77), StopSound(),
                     SetBackgroundColor(12, 34, 56)});
  const swf::FrameControl* c = First(p);
  EXPECT_EQ(c->kind, swf::kControlRemove);
  EXPECT_EQ(c->character, p.find(3));
  EXPECT_EQ(c->depth, 2);
  c = c->next;
  EXPECT_EQ(c->kind, swf::kControlRemove2);
  EXPECT_EQ(c->depth, 5);
  c = c->next;
  EXPECT_EQ(c->kind, swf::kControlStartSound);
  EXPECT_EQ(c->character, p.find(4));
  c = c->next;
  EXPECT_EQ(c->character, nullptr);  // a shape is no sound
  c = c->next;
  EXPECT_EQ(c->character, nullptr);  // unknown, still appended
  c = c->next;
  EXPECT_EQ(c->kind, swf::kControlStopSound);
  c = c->next;
  EXPECT_EQ(c->kind, swf::kControlBackground);
  EXPECT_EQ(c->color.red, 12);
  EXPECT_EQ(c->color.green, 34);
  EXPECT_EQ(c->color.blue, 56);
  EXPECT_EQ(c->color.alpha, 255);
  EXPECT_EQ(c->next, nullptr);
}

struct ActionCase {
  const char* name;
  // The bytes of the DoAction tag, and codes holds the action codes expected in the list, in
  // order.
  Bytes body;  // the DoAction body
  std::vector<int> codes;
};

TEST(SwfControlTagsTest, ActionRecordsInTagOrder) {
  const ActionCase cases[] = {
      {"end only", {0}, {}},
      {"get URL then next record", Actions().getUrl("u.swf", "_level3").op(0x06).bytes(), {0x83, 0x06}},
      {"unknown long code stepped over", Actions().raw(0x96, {1, 2, 3, 4, 5}).op(0x07).bytes(),
       {0x96, 0x07}},
      {"no end record: the tag's end ends it", Actions().op(0x04).op(0x05).bytes(false), {4, 5}},
      {"length past the tag", {0x96, 0xFF, 0xFF, 1, 2}, {0x96}},
      {"string without terminator", {0x8C, 3, 0, 'a', 'b', 'c'}, {0x8C}},
  };
  for (const ActionCase& ac : cases) {
    SCOPED_TRACE(ac.name);
    auto p = OneFrame({Tag(kDoAction, ac.body)});
    const swf::FrameControl* c = First(p);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kind, swf::kControlDoAction);
    std::vector<int> codes;
    for (const swf::ActionRecord* a = c->actions; a; a = a->next) codes.push_back(a->code);
    EXPECT_EQ(codes, ac.codes);
  }
}

TEST(SwfControlTagsTest, ActionFields) {
  auto p = OneFrame({DoAction(Actions()
                                  .gotoFrame(513)
                                  .getUrl("http://x/", "_blank")
                                  .waitForFrame(7, 2)
                                  .setTarget("clip")
                                  .gotoLabel("Here"))});
  const swf::ActionRecord* a = First(p)->actions;
  // 513 does not fit in a byte, so this shows the whole 16-bit frame number is read.
  EXPECT_EQ(a->frame, 513);
  a = a->next;
  EXPECT_STREQ(a->url.get(), "http://x/");
  EXPECT_STREQ(a->target.get(), "_blank");
  a = a->next;
  EXPECT_EQ(a->frame, 7);
  EXPECT_EQ(a->skipCount, 2);
  a = a->next;
  EXPECT_STREQ(a->target.get(), "clip");
  a = a->next;
  EXPECT_STREQ(a->label.get(), "Here");
  EXPECT_EQ(a->next, nullptr);
}

TEST(SwfControlTagsTest, LabelsAndNames) {
  SwfMovie m(2);
  // Both shapes use id 3. The name goes to the newer one, so exactly one of the level's characters
  // stays unnamed.
  m.add(Square(3)).add(Square(3));  // the newest of two gets the name
  m.add(FrameLabel("one")).add(FrameLabel("uno")).add(ShowFrame());
  // Id 50 was never defined, so that name is dropped without creating a character.
  m.add(NameCharacter(3, "box")).add(NameCharacter(50, "none")).add(ShowFrame()).add(End());
  auto p = ParseAll(m.bytes());
  // With two labels in one frame, the later one is kept.
  EXPECT_STREQ(p.parser->getMainTimeline()->getFrameLabel(0), "uno");
  EXPECT_EQ(p.parser->getMainTimeline()->getFrameLabel(1), nullptr);
  EXPECT_STREQ(p.find(3)->getName(), "box");
  int unnamed = 0;
  p.parser->forEachCharacter([&](swf::Character* c) { unnamed += c->getName() == nullptr; });
  EXPECT_EQ(unnamed, 1);
}

TEST(SwfControlTagsTest, LabelWithoutTerminatorAsLastTag) {
  SwfMovie m(1);
  m.add(Tag(kFrameLabel, {'a', 'b'}));
  auto p = ParseAll(m.bytes());
  // The label runs to the end of the movie without a terminator. The parse ends asking for more
  // data, and no label is set.
  EXPECT_EQ(p.status, swf::ParseHeaderDone | swf::ParseNeedData);
  EXPECT_EQ(p.parser->getMainTimeline()->getFrameLabel(0), nullptr);
}

TEST(SwfControlTagsTest, SpriteFillsItsOwnTimeline) {
  const Bytes nested = [] {
    Bytes b;
    for (const Bytes& t : {PlaceObject(3, 1, Matrix()), ShowFrame(), FrameLabel("two"),
                           RemoveObject2(1), ShowFrame(), End()})
      b.insert(b.end(), t.begin(), t.end());
    return b;
  }();
  SwfMovie m(1);
  m.add(Square(3)).add(DefineSprite(9, 2, nested)).add(PlaceObject(9, 1, Matrix()));
  m.add(ShowFrame()).add(End());
  auto p = ParseAll(m.bytes());
  ASSERT_EQ(p.status, 13);
  auto* s = p.as<swf::Sprite>(9);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->getType(), swf::kSpriteType);
  const swf::Timeline* t = s->getTimeline();
  EXPECT_EQ(t->getTotalFrames(), 2);
  // Loaded frames count ShowFrame tags up to the declared total of 2.
  EXPECT_EQ(t->getLoadedFrames(), 2);  // ShowFrame, ShowFrame, End
  EXPECT_EQ(t->getFrameControls(0)->kind, swf::kControlPlace);
  EXPECT_EQ(t->getFrameControls(0)->character, p.find(3));
  EXPECT_STREQ(t->getFrameLabel(1), "two");
  EXPECT_EQ(t->getFrameControls(1)->kind, swf::kControlRemove2);
  // The level's own timeline got only its placement.
  const swf::Timeline* main = p.parser->getMainTimeline();
  EXPECT_EQ(main->getFrameControls(0)->character, s);
  EXPECT_EQ(main->getFrameControls(0)->next, nullptr);
  EXPECT_EQ(main->getFrameLabel(0), nullptr);
  // The level's main timeline receives none of the sprite's nested controls or labels.
  EXPECT_EQ(main->getLoadedFrames(), 1);
}

TEST(SwfControlTagsTest, SpriteWithoutFramesIsSkipped) {
  Bytes nested = Square(4);
  for (const Bytes& t : {ShowFrame(), End()}) nested.insert(nested.end(), t.begin(), t.end());
  auto p = OneFrame({DefineSprite(9, 0, nested)});
  // A sprite that declares zero frames is skipped whole, so shape 4 inside it is not defined
  // either.
  EXPECT_EQ(p.find(9), nullptr);
  EXPECT_EQ(p.find(4), nullptr);
  EXPECT_EQ(p.status, 13);
}

TEST(SwfControlTagsTest, ShapeDefinedInASpriteIsTheLevels) {
  Bytes nested = Square(4);
  for (const Bytes& t : {ShowFrame(), End()}) nested.insert(nested.end(), t.begin(), t.end());
  auto p = OneFrame({DefineSprite(9, 1, nested), PlaceObject(4, 1, Matrix())});
  // With one declared frame the nested shape is defined for the level and can be placed from the
  // main timeline.
  ASSERT_NE(p.find(4), nullptr);
  EXPECT_EQ(First(p)->character, p.find(4));
}

TEST(SwfControlTagsTest, NestedTagPastTheSpriteEndStopsAtTheSprite) {
  // The sprite's last nested tag claims more bytes than the sprite holds:
  // the level's next tags are still read once, as the level's.
  Bytes nested = ShowFrame();
  // This nested header is the long form, whose 32-bit length claims 80 bytes.
  for (uint8_t b : {0x3F, 0x03, 0x50, 0x00, 0x00, 0x00}) nested.push_back(b);  // DoAction of 80 bytes
  SwfMovie m(1);
  m.add(Square(3)).add(DefineSprite(9, 1, nested)).add(PlaceObject(3, 1, Matrix()));
  m.add(ShowFrame()).add(End());
  auto p = ParseAll(m.bytes());
  EXPECT_EQ(p.status, 13);
  const swf::FrameControl* c = First(p);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->kind, swf::kControlPlace);
  // The level's placement appears once, so it is neither swallowed by the sprite nor read twice.
  EXPECT_EQ(c->next, nullptr);
  auto* s = p.as<swf::Sprite>(9);
  ASSERT_NE(s, nullptr);
  // The sprite's too-long DoAction adds nothing to its frame 0.
  EXPECT_EQ(s->getTimeline()->getFrameControls(0), nullptr);
}

TEST(SwfControlTagsTest, DeepSpriteNestingIsBounded) {
  // 3000 sprites, each inside the previous one.
  Bytes inner = End();
  for (int i = 0; i < 3000; ++i) {
    Bytes outer = DefineSprite(1000 + i, 1, inner);
    // Every sprite but the outermost is followed by an End tag, 00 00, which closes the body of
    // the sprite around it.
    if (i + 1 < 3000) outer.insert(outer.end(), {0x00, 0x00});
    inner = std::move(outer);
  }
  auto p = OneFrame({inner});
  EXPECT_EQ(p.status, 13);
  int sprites = 0;
  p.parser->forEachCharacter([&](swf::Character*) { ++sprites; });
  // Only kMaxSpriteNesting levels become characters; deeper sprites are dropped and the parse
  // still completes.
  EXPECT_EQ(sprites, swf::SwfParser::kMaxSpriteNesting);
}

TEST(SwfControlTagsTest, SpriteFramesPastItsCountAreDropped) {
  Bytes nested;
  for (const Bytes& t : {ShowFrame(), ShowFrame(), PlaceObject(1, 1, Matrix()), ShowFrame(), End()})
    nested.insert(nested.end(), t.begin(), t.end());
  auto p = OneFrame({DefineSprite(9, 1, nested)});
  const swf::Timeline* t = p.as<swf::Sprite>(9)->getTimeline();
  // The sprite declares one frame, so the second and third ShowFrame and the placement between
  // them are dropped.
  EXPECT_EQ(t->getLoadedFrames(), 1);
  EXPECT_EQ(t->getFrameControls(1), nullptr);
}

}  // namespace
