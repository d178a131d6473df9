// swf_seeds movies|bitmaps <dir>: writes seed corpora made by the SWF
// writer: whole movies for the parser, prefixed image data for the bitmap
// decoders (the prefixes are those BitmapFuzzer.cpp reads).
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

// Wraps tags in a movie whose frame spans 0 to 2000 on both axes, then appends two ShowFrame tags
// and End.
Bytes Movie(std::initializer_list<Bytes> tags) {
  SwfMovie m(2, {0, 2000, 0, 2000});
  for (const Bytes& t : tags) m.add(t);
  m.add(ShowFrame()).add(ShowFrame()).add(End());
  return m.bytes();
}

// The prefix is taken by value, so the data is appended to a local copy.
Bytes Prefixed(Bytes prefix, const Bytes& data) {
  prefix.insert(prefix.end(), data.begin(), data.end());
  return prefix;
}

bool Movies(const std::string& dir) {
  const Bytes rich = RichMovie();
  bool ok = WriteSeed(dir, "rich.swf", rich);
  // Each seed is attempted even after a failed one, because ok is combined after each write; the
  // half copy gives a truncated movie.
  ok = WriteSeed(dir, "rich-half.swf", Bytes(rich.begin(), rich.begin() + rich.size() / 2)) && ok;
  // Shape 1 is reused by the place and button seeds below.
  const Bytes square = DefineShape(1, 1, {0, 400, 0, 400}, SquareShape({255, 0, 0, 255}, 400, false));
  ok = WriteSeed(dir, "place.swf", Movie({square, PlaceObject(1, 1, Matrix::Translate(10, 10)),
                                      DoAction(Actions().op(0x07).gotoFrame(1))})) && ok;
  ShapeBuilder glyph;
  glyph.rectangle(0, 0, 500, -500, 1);
  TextRecordSpec r;
  r.flags = 0x0F;
  r.fontId = 2;
  r.height = 300;
  r.glyphs = {{0, 200}, {0, 200}};
  ok = WriteSeed(dir, "text.swf", Movie({DefineFont(2, {glyph.outline()}), DefineFontInfo(2, "F", 0, {65}),
                                     DefineText(true, 3, {0, 1000, -500, 0}, Matrix(), 1, 9, {r})})) && ok;
  ok = WriteSeed(dir, "button.swf",
             Movie({square, DefineButton2(4, 0, {{15, 1, 1, Matrix(), {}}}, {{4, Actions().op(0x06)}}),
                    DefineButtonSound(4, {{0, {}}})})) && ok;
  const Image im = SplitImage(8, 4, {255, 0, 0, 128}, {0, 0, 255, 255});
  // Three lossless definitions in different formats, two of them built from the same split image.
  ok = WriteSeed(dir, "lossless.swf",
             Movie({DefineBitsLossless(2, 5, 5, 8, 4, 0, Lossless32(im, true)),
                    DefineBitsLossless(1, 6, 4, 8, 4, 0, Lossless15(im)),
                    DefineBitsLossless(2, 7, 3, 3, 1, 1, LosslessColormapped(3, 1, {{1, 2, 3, 4}, {5, 6, 7, 8}}, {0, 1, 0}, true))})) && ok;
  const JpegPair pair = JpegAbbreviated(im);
  ok = WriteSeed(dir, "jpeg.swf", Movie({JpegTables(pair.tables), DefineBits(8, pair.image),
                                     DefineBitsJpeg3(9, JpegInterchange(im), ZlibAlpha(im))})) && ok;
  // An ADPCM sound stream with a header and twenty codes, defined as sound 10 and then started.
  AdpcmStream a(3);
  a.header(100, 20);
  for (int i = 0; i < 20; ++i) a.code(i & 7);
  ok = WriteSeed(dir, "sound.swf", Movie({DefineSound(10, 0x16, 21, a.bytes()), StartSound(10)})) && ok;
  Bytes nested = End();
  // Each pass wraps the previous data in a new sprite with the next id and appends four bytes,
  // giving twenty nesting levels.
  for (int i = 0; i < 20; ++i) {
    Bytes outer = DefineSprite(100 + i, 1, nested);
    outer.insert(outer.end(), {0x40, 0x00, 0x00, 0x00});
    nested = outer;
  }
  // The last two bytes of the outermost sprite are cut off before it goes into the movie.
  ok = WriteSeed(dir, "sprites.swf", Movie({Bytes(nested.begin(), nested.end() - 2)})) && ok;
  return ok;
}

// Each prefix follows BitmapFuzzer's layout: byte 0 picks the path, and the bytes after it hold
// that path's parameters.
bool Bitmaps(const std::string& dir) {
  const Image im = SplitImage(16, 8, {200, 40, 40, 90}, {40, 40, 200, 255});
  const Bytes jpeg = JpegInterchange(im);
  const JpegPair pair = JpegAbbreviated(im);
  bool ok = WriteSeed(dir, "jpeg-interchange", Prefixed({0}, jpeg));
  const uint32_t n = static_cast<uint32_t>(jpeg.size());
  // Bytes 1 and 2 take the low 16 bits of the JPEG length, and bytes 3 and 4 are zero. That puts
  // the alpha offset right after the JPEG, where the compressed alpha is appended.
  Bytes withAlpha = Prefixed({1, static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), 0, 0}, jpeg);
  const Bytes alpha = ZlibAlpha(im);
  withAlpha.insert(withAlpha.end(), alpha.begin(), alpha.end());
  ok = WriteSeed(dir, "jpeg-alpha", withAlpha) && ok;
  const uint16_t t = static_cast<uint16_t>(pair.tables.size());
  // Bytes 1 and 2 hold the tables length, so the split falls where the abbreviated image begins.
  Bytes tables = Prefixed({2, static_cast<uint8_t>(t), static_cast<uint8_t>(t >> 8)}, pair.tables);
  tables.insert(tables.end(), pair.image.begin(), pair.image.end());
  ok = WriteSeed(dir, "jpeg-tables", tables) && ok;
  // Traced through the fuzzer: data[1] = 0 gives format 3, width 3, height 1, table byte 1 and
  // alpha on. lossless-4 is format 4 at 16 by 8 without alpha; lossless-5 is format 5 at 16 by 8
  // with alpha.
  ok = WriteSeed(dir, "lossless-3", Prefixed({3, 0, 3, 0, 1, 0, 1, 1},
                                         ZlibCompress(LosslessColormapped(3, 1, {{1, 2, 3, 4}, {5, 6, 7, 8}}, {0, 1, 0}, true)))) && ok;
  ok = WriteSeed(dir, "lossless-4", Prefixed({4, 1, 16, 0, 8, 0, 0, 0}, ZlibCompress(Lossless15(im)))) && ok;
  ok = WriteSeed(dir, "lossless-5", Prefixed({5, 2, 16, 0, 8, 0, 0, 1}, ZlibCompress(Lossless32(im, true)))) && ok;
  return ok;
}

}  // namespace

// Exits 2 for bad usage or an unknown corpus, and 1 when any seed fails to write.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s movies|bitmaps <dir>\n", argv[0]);
    return 2;
  }
  const std::string kind = argv[1];
  if (kind == "movies") return Movies(argv[2]) ? 0 : 1;
  if (kind == "bitmaps") return Bitmaps(argv[2]) ? 0 : 1;
  std::fprintf(stderr, "unknown corpus %s\n", argv[1]);
  return 2;
}
