#pragma once
// Every tag the engine reads, as complete tag bytes (header and body).
#include <array>
#include <string>
#include <vector>

#include "tests/support/swf/SwfBytes.h"

namespace swfw {

// Tag codes.
enum TagCode {
  kEnd = 0, kShowFrame = 1, kDefineShape = 2, kFreeCharacter = 3, kPlaceObject = 4,
  kRemoveObject = 5, kDefineBits = 6, kDefineButton = 7, kJpegTables = 8,
  kSetBackgroundColor = 9, kDefineFont = 10, kDefineText = 11, kDoAction = 12,
  kDefineFontInfo = 13, kDefineSound = 14, kStartSound = 15, kStopSound = 16,
  kDefineButtonSound = 17, kSoundStreamHead = 18, kSoundStreamBlock = 19,
  kDefineBitsLossless = 20, kDefineBitsJpeg2 = 21, kDefineShape2 = 22,
  kDefineButtonCxform = 23, kProtect = 24, kPlaceObject2 = 26, kRemoveObject2 = 28,
  kDefineShape3 = 32, kDefineText2 = 33, kDefineButton2 = 34, kDefineBitsJpeg3 = 35,
  kDefineBitsLossless2 = 36, kDefineSprite = 39, kNameCharacter = 40, kFrameLabel = 43,
  kSoundStreamHead2 = 45, kDefineMorphShape = 46, kDefineFont2 = 48,
};

// Header and body; the long form for bodies of 63 bytes or more, or when
// asked for.
Bytes Tag(int code, const Bytes& body, bool forceLong = false);

// Action lists; bytes() ends them with the end record.
class Actions {
 public:
  Actions& op(int code);                        // codes below 0x80
  Actions& raw(int code, const Bytes& body);    // a length and the body
  Actions& gotoFrame(int frame);
  Actions& getUrl(const std::string& url, const std::string& target);
  Actions& waitForFrame(int frame, int skip);
  Actions& setTarget(const std::string& name);
  Actions& gotoLabel(const std::string& label);
  Bytes bytes(bool terminate = true) const;

 private:
  SwfBytes out;
};

// Control tags.
Bytes ShowFrame();
Bytes End();
Bytes SetBackgroundColor(int r, int g, int b);
Bytes PlaceObject(int id, int depth, const Matrix& m, const Cxform* cx = nullptr);
struct Place2 {
  int flags = 0;  // 0x01 move, 0x02 id, 0x04 matrix, 0x08 cxform, 0x10 ratio, 0x20 name, 0x40 clip
  int depth = 1;
  int id = 0;
  Matrix matrix;
  Cxform cxform;
  int ratio = 0;
  std::string name;
  int clipDepth = 0;
};
Bytes PlaceObject2(const Place2& p);
Bytes RemoveObject(int id, int depth);
Bytes RemoveObject2(int depth);
Bytes DoAction(const Actions& actions);
struct SoundInfo {
  int flags = 0;  // 0x01 in, 0x02 out, 0x04 loops, 0x08 envelope
  uint32_t inPoint = 0;
  uint32_t outPoint = 0;
  int loops = 0;
  std::vector<std::array<uint32_t, 3>> envelope;  // position, left, right
};
Bytes StartSound(int id, const SoundInfo& info = SoundInfo());
Bytes StopSound();
Bytes FrameLabel(const std::string& name);
Bytes NameCharacter(int id, const std::string& name);
// nested: the sprite's tags, its End tag included.
Bytes DefineSprite(int id, int frames, const Bytes& nested);

// Shapes (version 1, 2 or 3) from a ShapeBuilder's withStyles bytes.
Bytes DefineShape(int version, int id, const Rect& bounds, const Bytes& shape);

// Buttons.
enum ButtonStates { kUpState = 1, kOverState = 2, kDownState = 4, kHitState = 8 };
struct ButtonRecordSpec {
  int flags = 1;  // state mask
  int id = 0;
  int depth = 1;
  Matrix matrix;
  Cxform cxform;  // DefineButton2 only
};
struct ButtonConditionSpec {
  int conditions = 0;
  Actions actions;
};
Bytes DefineButton(int id, const std::vector<ButtonRecordSpec>& records, const Actions& actions);
Bytes DefineButton2(int id, int flags, const std::vector<ButtonRecordSpec>& records,
                    const std::vector<ButtonConditionSpec>& conditions);
Bytes DefineButtonCxform(int id, const Cxform& cx);
// Up to four slots; a slot with id 0 has no sound information.
Bytes DefineButtonSound(int id, const std::vector<std::pair<int, SoundInfo>>& slots);

// Fonts and texts. Glyphs are ShapeBuilder outline bytes.
Bytes DefineFont(int id, const std::vector<Bytes>& glyphs);
struct Font2Spec {
  int id = 1;
  int flags = 0;  // 0x08 wide offsets, 0x04 wide codes, ...
  int language = 0;
  std::string name;
  std::vector<Bytes> glyphs;
  std::vector<int> codes;
};
Bytes DefineFont2(const Font2Spec& f);
Bytes DefineFontInfo(int id, const std::string& name, int flags, const std::vector<int>& codes);
struct TextRecordSpec {
  bool style = true;
  int flags = 0;  // 0x08 font and height, 0x04 colour, 0x02 y, 0x01 x
  int fontId = 0;
  Rgba color;
  int x = 0;
  int y = 0;
  int height = 0;
  std::vector<std::pair<int, int>> glyphs;  // index, advance
};
Bytes DefineText(bool withAlpha, int id, const Rect& bounds, const Matrix& m, int glyphBits,
                 int advanceBits, const std::vector<TextRecordSpec>& records,
                 bool terminate = true);

// Bitmaps: the JPEG streams and zlib data come from SwfImages.h.
Bytes JpegTables(const Bytes& tables);
Bytes DefineBits(int id, const Bytes& abbreviated);
Bytes DefineBitsJpeg2(int id, const Bytes& jpeg);
Bytes DefineBitsJpeg3(int id, const Bytes& jpeg, const Bytes& zlibAlpha);
// inflated: the colour table (format 3) and the rows, padded; compressed here.
Bytes DefineBitsLossless(int version, int id, int format, int width, int height, int tableSize,
                         const Bytes& inflated);

// Sounds.
Bytes DefineSound(int id, int flags, uint32_t sampleCount, const Bytes& data);

// An ADPCM bit stream: code width, then per block header and codes.
class AdpcmStream {
 public:
  explicit AdpcmStream(int codeBits);
  void header(int sample, int stepIndex);  // one per channel
  void code(int value);                    // one per channel
  Bytes bytes() const;

 private:
  SwfBytes out;
  int codeBits;
};

}  // namespace swfw
