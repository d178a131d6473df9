/*
 * Assembles sample movies from the tag, shape, image and movie builders. RichMovie defines
 * characters under the fixed RichIds and then places and drives them across three main-timeline
 * frames. Shapes, bitmaps, fonts and sounds are added before the tags that refer to them.
 * LargeMovie adds groups of generated shapes, texts and bitmaps, one frame per group, until the
 * group bytes reach a target. It draws its values from a seeded generator, so each run gives the
 * same bytes.
 */
#include "tests/support/swf/SwfSamples.h"

#include "tests/support/swf/SwfImages.h"
#include "tests/support/swf/SwfMovie.h"
#include "tests/support/swf/SwfShape.h"
#include "tests/support/swf/SwfTags.h"

namespace swfw {

namespace {

Bytes SquareGlyph(int side) {
  ShapeBuilder g;
  // y1 = -side puts the square above the origin, since y grows downward; fill 1 is only an index,
  // because outline() writes no style arrays.
  g.rectangle(0, 0, side, -side, 1);
  return g.outline();
}

Bytes TriangleGlyph() {
  ShapeBuilder g;
  g.moveTo(0, 0);
  // Sets fill0 to 0 and fill1 to 1 and leaves the line out; it shares one record with the move
  // before it.
  g.change(0, 1, -1);
  // Edges are relative: (500, -800), the curve's (200, 400) and (300, 400), and (-1000, 0) sum to
  // (0, 0), which closes the outline.
  g.lineTo(500, -800);
  g.curveTo(200, 400, 300, 400);
  g.lineTo(-1000, 0);
  return g.outline();
}

// Joins byte blocks in order; used for tables plus image and for sprite bodies.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace

Bytes RichMovie() {
  using Ids = RichIds;
  // A 3-frame movie with a 4000 x 3000 twip stage (200 x 150 pixels), rate 0x0C80 (12.5 in 8.8
  // fixed point) and version 6.
  SwfMovie movie(3, {0, 4000, 0, 3000}, 0x0C80, 6);
  movie.add(SetBackgroundColor(10, 20, 30));
  movie.add(Tag(kProtect, {}));
  movie.add(Tag(37, {1, 2, 3, 4}));  // not read by the engine

  // Bitmaps of every kind.
  const Image split = SplitImage(16, 8, {200, 40, 40, 255}, {40, 40, 200, 255});
  // One abbreviated pair feeds three tags: the tables go to JpegTables for DefineBits, and tables
  // plus image joined form a DefineBitsJpeg2 body.
  const JpegPair pair = JpegAbbreviated(split);
  movie.add(JpegTables(pair.tables));
  movie.add(DefineBits(Ids::kJpegBits, pair.image));
  movie.add(DefineBitsJpeg2(Ids::kJpeg2Pair, Concat({pair.tables, pair.image})));
  movie.add(DefineBitsJpeg2(Ids::kJpeg2Single, JpegInterchange(SolidImage(8, 8, {30, 160, 90, 255}))));
  Image faded = SolidImage(8, 4, {220, 220, 40, 255});
  // 8 x 4 gives exactly 32 pixels, so alpha climbs 0, 8, ..., 248 over all of them in row order.
  for (int i = 0; i < 32; ++i) faded.pixels[static_cast<size_t>(i)].a = static_cast<uint8_t>(i * 8);
  // The JPEG carries colour only; ZlibAlpha supplies the 32 alpha bytes separately.
  movie.add(DefineBitsJpeg3(Ids::kJpeg3, JpegInterchange(faded), ZlibAlpha(faded)));
  // The palette alphas 255, 128 and 0 are written only in the version-2 tag below, where withAlpha
  // is true.
  const std::vector<Rgba> palette = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}};
  // 15 indices fill the 5 x 3 image; each row is padded from 5 to 8 bytes.
  const std::vector<uint8_t> indices = {0, 1, 2, 1, 0, 2, 2, 1, 0, 1, 2, 0, 0, 0, 1};
  movie.add(DefineBitsLossless(1, Ids::kLossless3, 3, 5, 3, 2,
                               LosslessColormapped(5, 3, palette, indices, false)));
  // In this 3 x 2 split, column 0 is white and columns 1 and 2 are dark, since the split starts at
  // 3 / 2 = 1.
  const Image quad = SplitImage(3, 2, {255, 255, 255, 255}, {16, 32, 64, 255});
  // Format 4 rows are padded from 3 to 4 pixels; format 5 needs no padding.
  movie.add(DefineBitsLossless(1, Ids::kLossless4, 4, 3, 2, 0, Lossless15(quad)));
  movie.add(DefineBitsLossless(1, Ids::kLossless5, 5, 3, 2, 0, Lossless32(quad, false)));
  movie.add(DefineBitsLossless(2, Ids::kLossless2Mapped, 3, 5, 3, 2,
                               LosslessColormapped(5, 3, palette, indices, true)));
  Image argb = quad;
  // Only the top-left pixel has a different alpha, so with alpha Lossless32 writes 0x40 first and
  // 0xFF for the other pixels.
  argb.at(0, 0).a = 0x40;
  movie.add(DefineBitsLossless(2, Ids::kLossless2Argb, 5, 3, 2, 0, Lossless32(argb, true)));

  // Shapes: solid, gradients, a bitmap fill, thick lines and curves.
  movie.add(DefineShape(1, Ids::kSquare, {0, 400, 0, 400}, SquareShape({255, 0, 0, 255}, 400, false)));
  {
    ShapeBuilder s;
    // addFill returns 1 here and 2 for the radial fill: 1-based indices into the first style set,
    // which the rectangles below use.
    const int linear = s.addFill(FillStyleSpec::Gradient(
        0x10, Matrix::Scale(0x4000, 0x4000, 200, 200),
        {{0, {255, 0, 0, 255}}, {128, {0, 255, 0, 255}}, {255, {0, 0, 255, 255}}}));
    const int radial = s.addFill(FillStyleSpec::Gradient(
        0x12, Matrix::Scale(0x2000, 0x2000, 600, 200), {{0, {255, 255, 255, 255}}, {255, {0, 0, 0, 255}}}));
    s.rectangle(0, 0, 400, 400, linear);
    s.rectangle(400, 0, 800, 400, radial);
    movie.add(DefineShape(2, Ids::kGradientShape, {0, 800, 0, 400}, s.withStyles(false)));
  }
  {
    ShapeBuilder s;
    // The bitmap fill refers to kLossless5, which is defined above.
    const int bitmap = s.addFill(FillStyleSpec::Bitmap(0x41, Ids::kLossless5, Matrix::Scale(20 << 16, 20 << 16)));
    const int solid = s.addFill(FillStyleSpec::Solid({0, 128, 255, 128}));
    const int line = s.addLine({60, {0, 0, 0, 200}});
    s.rectangle(0, 0, 300, 300, bitmap, line);
    s.rectangle(300, 0, 600, 300, solid, line);
    // withStyles(true) writes each colour with alpha, so the fill's 128 and the line's 200 are
    // kept.
    movie.add(DefineShape(3, Ids::kBitmapShape, {0, 600, 0, 300}, s.withStyles(true)));
  }
  {
    ShapeBuilder s;
    const int thick = s.addLine({200, {20, 200, 20, 255}});
    s.moveTo(100, 100);
    // Both fills are -1 and so left out; the record carries the move and the line index only.
    s.change(-1, -1, thick);
    s.lineTo(800, 0);
    s.curveTo(200, 200, -200, 200);
    s.lineTo(-300, 300);
    // Starts a second style set: the fill and line added next go into it and get index 1 again.
    s.newStyles();
    const int fill = s.addFill(FillStyleSpec::Solid({255, 200, 0, 255}));
    s.addLine({20, {0, 0, 0, 255}});
    // The new styles, this change and the move after it merge into one record with all five flags
    // set, because fill0 = 0 also counts as present.
    s.change(0, fill, 1);
    s.moveTo(100, 900);
    s.lineTo(300, 0);
    s.lineTo(0, 300);
    s.lineTo(-300, -300);
    movie.add(DefineShape(1, Ids::kLineShape, {0, 1100, 0, 1300}, s.withStyles(false)));
  }

  // Fonts and texts.
  movie.add(DefineFont(Ids::kFont, {SquareGlyph(800), TriangleGlyph(), SquareGlyph(400)}));
  // The three codes pair with kFont's three glyphs by position.
  movie.add(DefineFontInfo(Ids::kFont, "Blocks", 0x01, {'A', 'B', 0x263A}));
  Font2Spec f2;
  f2.id = Ids::kFont2;
  f2.flags = 0x0C;
  f2.language = 1;
  f2.name = "Wide";
  // Two glyphs and two codes, paired by position.
  f2.glyphs = {TriangleGlyph(), SquareGlyph(600)};
  f2.codes = {0x41, 0x3042};
  movie.add(DefineFont2(f2));
  {
    TextRecordSpec first;
    first.flags = 0x0F;
    first.fontId = Ids::kFont;
    first.color = {255, 255, 0, 255};
    first.x = 40;
    first.y = -20;
    first.height = 240;
    // Glyph indices 0 to 2 stay within kFont's three glyphs.
    first.glyphs = {{0, 300}, {1, 250}, {2, -20}};
    TextRecordSpec second;
    second.style = false;
    second.glyphs = {{2, 100}, {0, 100}};
    movie.add(DefineText(false, Ids::kText, {0, 2000, -300, 100}, Matrix::Translate(100, 1500), 2,
                         10, {first, second}));
    TextRecordSpec third;
    third.flags = 0x0E;
    third.fontId = Ids::kFont2;
    third.color = {0, 255, 255, 100};
    third.y = 300;
    third.height = 480;
    third.glyphs = {{1, 500}, {0, 500}};
    movie.add(DefineText(true, Ids::kText2, {0, 1000, -500, 300}, Matrix::Scale(0x18000, 0x10000),
                         1, 11, {third}, false));
  }

  // Sounds: raw 8-bit stereo, and 4-bit ADPCM mono.
  movie.add(DefineSound(Ids::kRawSound, 0x05, 6, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  {
    AdpcmStream a(4);
    a.header(1000, 20);
    // Nine codes from (i * 5) & 15: 0, 5, 10, 15, 4, 9, 14, 3, 8.
    for (int i = 0; i < 9; ++i) a.code((i * 5) & 15);
    movie.add(DefineSound(Ids::kAdpcmSound, 0x1A, 10, a.bytes()));
  }

  // Buttons.
  {
    ButtonRecordSpec up{kUpState, Ids::kSquare, 1, Matrix::Translate(10, 10), {}};
    ButtonRecordSpec hit{0x0E, Ids::kGradientShape, 2, Matrix::Identity(), {}};
    movie.add(DefineButton(Ids::kButton, {up, hit}, Actions().op(0x06).gotoFrame(2)));
    Cxform tint;
    tint.hasMul = true;
    tint.mul[0] = 128;
    tint.mul[3] = 200;
    ButtonRecordSpec upTinted{kUpState | kOverState, Ids::kLineShape, 1, Matrix::Translate(-5, 7), tint};
    ButtonRecordSpec down{kDownState | kHitState, Ids::kSquare, 2, Matrix::Identity(), {}};
    // The label "middle" is set on frame 1 of the main timeline.
    ButtonConditionSpec pressed{4, Actions().gotoLabel("middle")};
    ButtonConditionSpec released{8, Actions().getUrl("http://example.org/", "_level1").op(0x07)};
    movie.add(DefineButton2(Ids::kButton2, 0, {upTinted, down}, {pressed, released}));
    Cxform addRed;
    addRed.hasAdd = true;
    addRed.add[0] = 100;
    movie.add(DefineButtonCxform(Ids::kButton, addRed));
    SoundInfo info;
    info.flags = 0x04;
    info.loops = 3;
    info.envelope = {{0, 32768, 0}, {44100, 0, 32768}};
    // Four entries; the second has sound id 0 and default info.
    movie.add(DefineButtonSound(Ids::kButton2, {{Ids::kRawSound, info}, {0, {}},
                                                {Ids::kAdpcmSound, SoundInfo()}, {Ids::kRawSound, SoundInfo()}}));
  }
  // Tags with short fixed bodies, so that each of these tag types occurs in the stream.
  movie.add(Tag(kSoundStreamHead, {0, 0, 0, 0}));
  movie.add(Tag(kSoundStreamHead2, {0, 0, 0, 0}));
  movie.add(Tag(kSoundStreamBlock, {9, 9, 9}));
  movie.add(Tag(kDefineMorphShape, {1, 2, 3}));
  movie.add(Tag(kFreeCharacter, {1, 0}));

  // A sprite inside a sprite; the inner one is defined within the outer.
  {
    // The inner sprite shows the square at depth 1 in its first frame, then removes it and sets a
    // label in its second; its own End closes its body.
    const Bytes inner = Concat({PlaceObject(Ids::kSquare, 1, Matrix::Translate(5, 5)), ShowFrame(),
                                RemoveObject2(1), FrameLabel("inner-end"), ShowFrame(), End()});
    Place2 placeInner;
    placeInner.flags = 0x02 | 0x04 | 0x20;
    placeInner.id = Ids::kInnerSprite;
    placeInner.matrix = Matrix::Translate(100, 0);
    placeInner.name = "inner";
    // The outer body defines the inner sprite before placing it under the name "inner", the name
    // the main timeline's setTarget uses; its second frame carries the label "outer-1" and starts
    // kAdpcmSound.
    const Bytes outer = Concat({DefineSprite(Ids::kInnerSprite, 2, inner), PlaceObject2(placeInner),
                                DoAction(Actions().op(0x07)), ShowFrame(), FrameLabel("outer-1"),
                                Tag(kStartSound, {Ids::kAdpcmSound, 0, 0}), ShowFrame(), End()});
    movie.add(DefineSprite(Ids::kOuterSprite, 2, outer));
  }
  movie.add(NameCharacter(Ids::kOuterSprite, "outer"));

  // Frame 0.
  movie.add(FrameLabel("start"));
  // Depth 1 holds the square only in frame 0; frame 1 removes it by id and depth.
  movie.add(PlaceObject(Ids::kSquare, 1, Matrix::Translate(100, 200)));
  {
    Place2 p;
    p.flags = 0x7E;
    p.depth = 2;
    p.id = Ids::kBitmapShape;
    p.matrix = Matrix::Scale(0x8000, 0x18000, -40, 60);
    p.matrix.hasRotate = true;
    p.matrix.rotate0 = 0x1000;
    p.matrix.rotate1 = -0x1000;
    p.cxform.hasMul = true;
    p.cxform.hasAdd = true;
    p.cxform.mul[1] = 300;
    p.cxform.add[2] = -20;
    p.ratio = 7;
    p.name = "bitmaps";
    p.clipDepth = 0;
    movie.add(PlaceObject2(p));
  }
  movie.add(DoAction(Actions()
                         .op(0x04)
                         .op(0x05)
                         .gotoFrame(1)
                         .getUrl("movie.swf", "_level2")
                         .waitForFrame(2, 1)
                         .setTarget("inner")
                         .gotoLabel("outer-1")
                         .setTarget("")
                         .raw(0x96, {0, 'a', 'b', 0, 9})
                         .op(0x09)));
  movie.add(StartSound(Ids::kRawSound, SoundInfo()));
  movie.add(ShowFrame());

  // Frame 1.
  movie.add(RemoveObject(Ids::kSquare, 1));
  Cxform half;
  half.hasMul = true;
  half.mul[0] = half.mul[1] = half.mul[2] = 128;
  movie.add(PlaceObject(Ids::kGradientShape, 3, Matrix::Translate(0, 1000), &half));
  {
    Place2 move;
    // No id is set: this record targets depth 2, which holds kBitmapShape from frame 0.
    move.flags = 0x01 | 0x04;
    move.depth = 2;
    move.matrix = Matrix::Translate(30, 30);
    movie.add(PlaceObject2(move));
  }
  movie.add(StopSound());
  // This is the label that DefineButton2's pressed condition jumps to.
  movie.add(FrameLabel("middle"));
  movie.add(ShowFrame());

  // Frame 2.
  movie.add(RemoveObject2(2));
  // The sprite, buttons and texts are placed only in the last frame, at depths 4 to 8.
  movie.add(PlaceObject(Ids::kOuterSprite, 4, Matrix::Translate(2000, 0)));
  movie.add(PlaceObject(Ids::kButton, 5, Matrix::Translate(2500, 500)));
  movie.add(PlaceObject(Ids::kButton2, 6, Matrix::Translate(2500, 1500)));
  movie.add(PlaceObject(Ids::kText, 7, Matrix::Identity()));
  movie.add(PlaceObject(Ids::kText2, 8, Matrix::Translate(0, 2000)));
  {
    Place2 clip;
    clip.flags = 0x02 | 0x40;
    clip.depth = 9;
    clip.id = Ids::kSquare;
    clip.clipDepth = 12;
    movie.add(PlaceObject2(clip));
  }
  movie.add(ShowFrame());
  movie.add(End());
  // No file length was set, so the header gets the real total.
  return movie.bytes();
}

Bytes LargeMovie(size_t targetBytes) {
  // The frame count of 65535 is replaced by the real count before bytes() is called.
  SwfMovie movie(65535, {0, 11000, 0, 8000}, 0x1800, 6);
  uint32_t seed = 12345;
  auto next = [&seed]() {
    // A linear congruential step whose result keeps 15 bits (0 to 32767); seed 12345 fixes the
    // sequence, so output repeats exactly.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  // Every text uses font id 1; all other ids start at 2.
  movie.add(DefineFont(1, {SquareGlyph(800), TriangleGlyph(), SquareGlyph(400)}));
  size_t size = 0;
  int id = 2;
  int frames = 0;
  // A smooth picture with some noise: compresses as real images do.
  auto picture = [&next](int w, int h) {
    Image im = SolidImage(w, h, {0, 0, 0, 255});
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Each channel is a gradient plus the shared noise n in 0 to 23, wrapping past 255; alpha
        // is 255 - n, so 232 to 255.
        const int n = static_cast<int>(next() % 24);
        im.at(x, y) = {static_cast<uint8_t>((x * 255 / w + n) & 0xFF),
                       static_cast<uint8_t>((y * 255 / h + n) & 0xFF),
                       static_cast<uint8_t>(((x + y) * 128 / (w + h) + n) & 0xFF),
                       static_cast<uint8_t>(255 - n)};
      }
    return im;
  };
  // Stops once the group bytes (the header and End are not counted) reach targetBytes, or the ids
  // near 60000; each group uses 33 ids, or 34 with a JPEG.
  while (size < targetBytes && id < 60000) {
    Bytes group;
    for (int i = 0; i < 20; ++i, ++id) {  // shapes
      ShapeBuilder s;
      // The random red is next() truncated to 8 bits.
      const int fill = s.addFill(FillStyleSpec::Solid({static_cast<uint8_t>(next()), 40, 90, 255}));
      const int grad = s.addFill(FillStyleSpec::Gradient(
          0x10, Matrix::Scale(0x2000, 0x2000), {{0, {255, 0, 0, 255}}, {255, {0, 0, 255, 255}}}));
      const int line = s.addLine({40, {0, 0, 0, 255}});
      for (int k = 0; k < 12; ++k) {
        const int32_t x = static_cast<int32_t>(next() % 8000), y = static_cast<int32_t>(next() % 6000);
        // Odd k use the solid fill (index 1) and even k the gradient (index 2); the curve leaves
        // the pen 200 twips right of where it started, and the next rectangle's move opens a new
        // record.
        s.rectangle(x, y, x + 300, y + 200, (k & 1) ? fill : grad, line);
        s.curveTo(100, 100, 100, -100);
      }
      const Bytes tag = DefineShape(3, id, {0, 11000, 0, 8000}, s.withStyles(true));
      group.insert(group.end(), tag.begin(), tag.end());
    }
    for (int i = 0; i < 10; ++i, ++id) {  // texts
      TextRecordSpec r;
      r.flags = 0x0F;
      r.fontId = 1;
      r.height = 200 + static_cast<int>(next() % 400);
      // Indices 0 to 2 match font 1's three glyphs.
      for (int k = 0; k < 40; ++k) r.glyphs.push_back({static_cast<int>(next() % 3), 180});
      const Bytes tag = DefineText(false, id, {0, 8000, -400, 100}, Matrix::Translate(10, 10 * i),
                                   2, 10, {r});
      group.insert(group.end(), tag.begin(), tag.end());
    }
    for (int format = 3; format <= 5; ++format, ++id) {  // lossless bitmaps
      // 160 is a multiple of 4, so no format needs row padding at this width.
      const int w = 160, h = 120;
      const Image im = picture(w, h);
      Bytes tag;
      if (format == 3) {
        std::vector<Rgba> palette;
        for (int c = 0; c < 256; ++c)
          palette.push_back({static_cast<uint8_t>(c), static_cast<uint8_t>(255 - c), 128, 255});
        std::vector<uint8_t> idx;
        for (const Rgba& p : im.pixels) idx.push_back(p.r);
        tag = DefineBitsLossless(2, id, 3, w, h, 255, LosslessColormapped(w, h, palette, idx, true));
      } else if (format == 4) {
        tag = DefineBitsLossless(1, id, 4, w, h, 0, Lossless15(im));
      } else {
        tag = DefineBitsLossless(2, id, 5, w, h, 0, Lossless32(im, true));
      }
      group.insert(group.end(), tag.begin(), tag.end());
    }
    // Every eighth group, the first included (frames = 0), adds a 64 x 48 JPEG at quality 80.
    if (frames % 8 == 0) {  // now and then a JPEG
      const Bytes tag = DefineBitsJpeg2(id++, JpegInterchange(picture(64, 48), 80));
      group.insert(group.end(), tag.begin(), tag.end());
    }
    // id - 1 is the last character in this group; depths cycle from 1 to 100 with the frame
    // number.
    const Bytes place = PlaceObject(id - 1, 1 + frames % 100, Matrix::Identity());
    group.insert(group.end(), place.begin(), place.end());
    const Bytes show = ShowFrame();
    group.insert(group.end(), show.begin(), show.end());
    movie.add(group);
    size += group.size();
    ++frames;
  }
  movie.add(End());
  // Now matches the number of ShowFrame tags added.
  movie.setFrameCount(frames);
  return movie.bytes();
}

}  // namespace swfw
