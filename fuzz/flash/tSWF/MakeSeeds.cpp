// swf_texture_seeds <dir>: movies for the texture fuzz target, made by the
// SWF writer: small frames with several frames each, seeks worth making
// (replacements, removals, sprites, jumps, labels), a bitmap fill, buttons
// for the events, and the writer's sample movie.
#include <cstdio>
#include <string>

#include "fuzz/SeedFile.h"
#include "tests/support/swf/SwfImages.h"
#include "tests/support/swf/SwfMovie.h"
#include "tests/support/swf/SwfSamples.h"
#include "tests/support/swf/SwfShape.h"
#include "tests/support/swf/SwfTags.h"

using namespace swfw;

namespace {

// Defines a square shape with the given character id, bounded 0 to side on both axes. Sides are in
// twips, the SWF unit of 1/20 pixel, so a side of 640 is 32 pixels.
Bytes Square(int id, int side, Rgba c) { return DefineShape(1, id, {0, side, 0, side}, SquareShape(c, side, false)); }

// Builds a PlaceObject2 tag with a fixed flag value that puts character id at a depth. The first
// movie uses it on depth 1, which already holds character 1.
Bytes Replace(int id, int depth) {
  Place2 p;
  p.flags = 0x03;
  p.id = id;
  p.depth = depth;
  return PlaceObject2(p);
}

// Appends the parts in the order given, so a sprite body can be written as one list of tags; an
// empty list gives no bytes.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: swf_texture_seeds <dir>\n");
    return 2;
  }
  const std::string dir = argv[1];
  // Each seed is written with WriteSeed(...) && ok, so every write is still attempted after an
  // earlier failure, and one failed write makes main return 1.
  bool ok = true;
  // Frames that replace, move and remove, with a background and a stop.
  {
    // The first argument matches the number of ShowFrame tags that follow, four here; the frame is
    // 1280 by 1280 twips, 64 pixels a side.
    SwfMovie m(4, {0, 1280, 0, 1280}, 0x0C00);
    m.add(SetBackgroundColor(20, 40, 60)).add(Square(1, 640, {255, 0, 0, 255})).add(Square(2, 900, {0, 255, 0, 255}));
    m.add(PlaceObject(1, 1, Matrix())).add(DoAction(Actions().op(0x07))).add(ShowFrame());
    // Frame two puts character 2 on depth 1, which holds character 1 from frame one, and adds a
    // second copy of character 1 at depth 2.
    m.add(Replace(2, 1)).add(PlaceObject(1, 2, Matrix::Translate(300, 300))).add(ShowFrame());
    m.add(RemoveObject2(1)).add(FrameLabel("three")).add(ShowFrame());
    // The jump goes to the label set in frame three.
    m.add(RemoveObject(1, 2)).add(DoAction(Actions().gotoLabel("three").op(0x05))).add(ShowFrame()).add(End());
    ok = WriteSeed(dir, "frames.swf", m.bytes()) && ok;
  }
  // Jumps between frames and a sprite that loops.
  {
    // Three frames, matching the 3 given to DefineSprite below. Characters 1 and 2 are defined
    // before the sprite that uses them, and the last frame scales character 2 by 0x8000, half in
    // 16.16 fixed point.
    const Bytes sprite = Concat({PlaceObject(1, 1, Matrix()), ShowFrame(), RemoveObject2(1), ShowFrame(),
                                 PlaceObject(2, 1, Matrix::Scale(0x8000, 0x8000)), ShowFrame(), End()});
    SwfMovie m(3, {0, 960, 0, 640}, 0x1800);
    m.add(Square(1, 400, {0, 0, 255, 255})).add(Square(2, 500, {255, 255, 0, 128}));
    m.add(DefineSprite(5, 3, sprite)).add(PlaceObject(5, 1, Matrix::Translate(100, 50)));
    m.add(DoAction(Actions().gotoFrame(1))).add(ShowFrame());
    m.add(DoAction(Actions().gotoFrame(2).setTarget("s").gotoLabel("x"))).add(ShowFrame());
    m.add(DoAction(Actions().gotoFrame(1).op(0x06))).add(ShowFrame()).add(End());
    ok = WriteSeed(dir, "jumps.swf", m.bytes()) && ok;
  }
  // A bitmap fill, enlarged and turned.
  {
    const Image im = SplitImage(8, 4, {255, 0, 0, 255}, {0, 0, 255, 255});
    ShapeBuilder b;
    // 20 * 0x10000 is a factor of 20 in the same 16.16 form.
    Matrix fill = Matrix::Scale(20 * 0x10000, 20 * 0x10000);
    fill.hasRotate = true;
    fill.rotate0 = 0x2000;
    fill.rotate1 = -0x2000;
    // The fill names character 3, the id that DefineBitsLossless gives the image below.
    const int f = b.addFill(FillStyleSpec::Bitmap(0x41, 3, fill));
    b.rectangle(0, 0, 1200, 1000, f);
    SwfMovie m(2, {0, 1280, 0, 1280}, 0x0A00);
    m.add(SetBackgroundColor(0, 0, 0)).add(DefineBitsLossless(1, 3, 5, 8, 4, 0, Lossless32(im, false)));
    m.add(DefineShape(2, 4, {0, 1200, 0, 1000}, b.withStyles(false))).add(PlaceObject(4, 1, Matrix()));
    // The second frame shifts the 1200-twip shape left by 200, so it starts past the frame's left
    // edge.
    m.add(ShowFrame()).add(PlaceObject(4, 1, Matrix::Translate(-200, 100))).add(ShowFrame()).add(End());
    ok = WriteSeed(dir, "bitmap.swf", m.bytes()) && ok;
  }
  // Buttons for the events: states, conditions that jump and play, a
  // state sound, a text button and a button inside a sprite, on a frame of
  // the fuzz target's size.
  {
    ShapeBuilder glyph;
    glyph.rectangle(0, 0, 1000, 1000, 1);
    TextRecordSpec line;
    line.flags = 0x0F;
    line.fontId = 6;
    line.height = 200;
    line.color = {250, 250, 0, 255};
    line.glyphs = {{0, 250}, {0, 250}};
    // The second field names a character (textUp's 7 is the text defined below), and the third
    // names a depth.
    const ButtonRecordSpec up{kUpState, 1, 1, Matrix(), {}}, over{kOverState, 2, 1, Matrix(), {}};
    const ButtonRecordSpec down{kDownState, 1, 2, Matrix::Translate(20, 20), {}};
    const ButtonRecordSpec hit{kHitState, 2, 3, Matrix(), {}};
    const ButtonRecordSpec textUp{kUpState | kOverState | kHitState, 7, 1, Matrix(), {}};
    const Bytes inner = Concat({PlaceObject(10, 1, Matrix::Translate(0, 20)), ShowFrame(),
                                PlaceObject(1, 2, Matrix::Translate(60, 0)), ShowFrame(), End()});
    // 800 by 600 twips is 40 by 30 pixels, the size of the texture fuzzer's target.
    SwfMovie m(2, {0, 800, 0, 600}, 0x0C00);
    m.add(SetBackgroundColor(10, 10, 10)).add(Square(1, 160, {255, 0, 0, 255})).add(Square(2, 160, {0, 255, 0, 255}));
    m.add(DefineSound(30, 0, 2, {0, 0}));
    m.add(DefineButton2(10, 0, {up, over, down, hit},
                        {{1, Actions().op(0x06)}, {2, Actions().gotoFrame(1)}, {4, Actions().gotoLabel("two")},
                         {8, Actions().op(0x07).gotoFrame(0)}, {16 | 32, Actions().op(0x04)}}));
    m.add(DefineButtonSound(10, {{30, {}}, {30, {}}, {30, {}}, {0, {}}}));
    m.add(DefineFont(6, {glyph.outline()})).add(DefineText(false, 7, {0, 500, 0, 200}, Matrix(), 1, 10, {line}));
    m.add(DefineButton(11, {textUp}, Actions().gotoFrame(1).op(0x06)));
    // Sprite 12 places button 10 and square 1, so it comes after both of their definitions.
    m.add(DefineSprite(12, 2, inner));
    m.add(PlaceObject(10, 1, Matrix::Translate(100, 100))).add(PlaceObject(11, 2, Matrix::Translate(400, 200)));
    m.add(PlaceObject(12, 3, Matrix::Translate(100, 380))).add(PlaceObject(10, 4, Matrix::Translate(560, 400)));
    m.add(DoAction(Actions().op(0x07))).add(ShowFrame());
    // Label two is the target of button 10's gotoLabel, and depth 2 holds the text button placed
    // in frame one.
    m.add(FrameLabel("two")).add(RemoveObject2(2)).add(ShowFrame()).add(End());
    ok = WriteSeed(dir, "buttons.swf", m.bytes()) && ok;
  }
  // The sample movie is written last; main returns 0 only when all five files were written.
  ok = WriteSeed(dir, "rich.swf", RichMovie()) && ok;
  return ok ? 0 : 1;
}
