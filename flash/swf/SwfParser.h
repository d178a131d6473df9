#pragma once
#include <cstdint>
#include <memory>

#include "flash/movie/MovieLevel.h"
#include "flash/movie/ParseStatus.h"
#include "flash/movie/Timeline.h"
#include "flash/records/BitReader.h"
#include "flash/records/BoundsRect.h"

namespace swf {

struct ActionRecord;
struct ButtonRecord;
class FontCharacter;
class JpegTablesDecoder;
class MovieInstance;
struct TextRecord;

// The stream parser of one movie level of an uncompressed movie: the level
// that reads its characters and timeline from SWF tags. Each parse call gets the
// whole movie received so far; it reads the header once and then every tag
// that has arrived completely, leaving an incomplete one for the next call.
// Every tag reader reads within its tag: past the tag's end the reader
// gives zeros and empty strings.
class SwfParser : public MovieLevel {
 public:
  // Sprites nested deeper than this are skipped.
  static constexpr int kMaxSpriteNesting = 16;

  explicit SwfParser(int level);
  ~SwfParser() override;

  // data holds the movie from its first byte; it may move between calls
  // as long as it holds the same bytes. It is writable: a JPEG reader may
  // put two marker bytes right in place. Returns ParseStatus bits.
  int parse(MovieInstance* movie, uint8_t* data, uint32_t size) override;

  bool hasFailed() const { return failed; }
  bool isRejected() const { return rejected; }
  bool isHeaderPending() const { return headerPending; }
  uint32_t getFileLength() const { return fileLength; }
  uint32_t getPosition() const { return position; }

 private:
  void parseTags(int& status, uint32_t end);
  void dispatch(int code, int& status);

  // Control tags and sprites.
  void readPlaceObject();
  void readPlaceObject2();
  void readRemoveObject();
  void readRemoveObject2();
  void readDoAction();
  void readStartSound();
  void readStopSound();
  void readSetBackgroundColor();
  void readFrameLabel();
  void readNameCharacter();
  void readDefineSprite();
  std::unique_ptr<ActionRecord> readActionRecord();
  void appendControl(std::unique_ptr<FrameControl> control);

  // Shapes, buttons, fonts and texts.
  void readDefineShape(int version);
  void readDefineButton();
  void readDefineButton2();
  void readDefineButtonCxform();
  void readDefineButtonSound();
  void readDefineFont();
  void readDefineFont2();
  void readDefineFontInfo();
  void readDefineText(bool withAlpha);
  std::unique_ptr<ButtonRecord> readButtonRecord(bool withCxform);
  std::unique_ptr<TextRecord> readTextRecord(bool withAlpha);
  void skipSoundInfo();
  void skipShape(bool withAlpha, bool withStyles);
  void skipFillStyles(bool withAlpha);
  void skipLineStyles(bool withAlpha);
  bool skipShapeRecord(bool withAlpha);
  // Reads glyph outlines at base + offsets, each stepped over to its end.
  bool readGlyphs(FontCharacter* font, uint32_t base, const uint32_t* offsets, size_t count);

  // Bitmaps and sounds.
  void readJpegTables();
  void readDefineBits();
  void readDefineBitsJpeg2();
  void readDefineBitsJpeg3();
  void readDefineBitsLossless(int version);
  void readDefineSound();

  // Lookups that want one type of character; null for another.
  Character* findOfType(int id, int type) const;
  // The tag body from the reader's position to the tag's end.
  uint8_t* bodyHere() const { return data + in.getPosition(); }
  size_t bodyLeft() const { return in.remaining(); }
  void skipBytes(uint64_t n);

  BitReader in;  // bounded by the current tag
  Timeline* timeline = nullptr;  // where control tags go: main or a sprite's
  MovieInstance* movie = nullptr;
  std::unique_ptr<JpegTablesDecoder> jpegTables;
  uint8_t* data = nullptr;
  uint32_t dataSize = 0;
  uint32_t position = 0;
  uint32_t fileLength = 0;
  uint32_t tagStart = 0;
  uint32_t tagEnd = 0;
  uint32_t tagLength = 0;
  int fillBits = 0;
  int lineBits = 0;
  int glyphBits = 0;
  int advanceBits = 0;
  int spriteDepth = 0;
  bool failed = false;
  bool headerPending = true;
  bool rejected = false;
};

}  // namespace swf
