/*
 * Drives the parse of one movie level. On the first call with enough bytes, parse checks and reads
 * the header. After that, parseTags walks every complete tag from position up to a bound, points
 * the BitReader at that tag's bytes, and lets dispatch route the tag code to its reader. The
 * readers share the parser's timeline, tag bounds and failed flag. Allocation failures reach here
 * either as a set failed flag or as a bad_alloc that dispatch catches. An incomplete tag leaves
 * position at its start, so the next call resumes there.
 */
#include "flash/swf/SwfParser.h"

#include <new>

#include "flash/records/Diagnostics.h"
#include "flash/swf/JpegTablesDecoder.h"

namespace swf {

namespace {

// Header bytes up to and including the frame count, given the RECT's
// field width (the top five bits of byte 8).
uint32_t HeaderSize(const uint8_t* data) {
  // n is the bit width of each RECT field. For n = 15, the header is 8 + (5 + 60 + 7) / 8 + 4 = 21
  // bytes, the minimum. For n = 31 it is 8 + 17 + 4 = 29.
  const uint32_t n = data[8] >> 3;
  return 8 + (5 + 4 * n + 7) / 8 + 4;
}

}  // namespace

SwfParser::SwfParser(int lvl) : MovieLevel(lvl) {}

SwfParser::~SwfParser() = default;

int SwfParser::parse(MovieInstance* m, uint8_t* d, uint32_t size) {
  // A rejected level stays rejected and returns 0 on every later call.
  if (rejected) return 0;
  data = d;
  dataSize = d ? size : 0;
  movie = m;
  int status = 0;
  if (headerPending) {
    if (dataSize < 21) return ParseNeedData;
    // Any other signature rejects the level for good, even before the rest of the header arrives.
    if (data[0] != 0x46 || data[1] != 0x57 || data[2] != 0x53) {
      rejected = true;  // compressed movies included
      return 0;
    }
    // The file length is little-endian. The cast on byte 7 keeps the shift out of the sign bit of
    // int.
    const uint32_t length = data[4] | data[5] << 8 | data[6] << 16 |
                            static_cast<uint32_t>(data[7]) << 24;
    if (length < 21) {
      rejected = true;
      return 0;
    }
    // A wide frame RECT makes the header longer than 21 bytes.
    if (dataSize < HeaderSize(data)) return ParseNeedData;
    headerPending = false;
    version = data[3];
    fileLength = length;
    in.reset(data, dataSize);
    in.seek(8);
    frameRect = in.readRectRecord();
    // The frame rate is 8.8 fixed point and only the whole part is kept, so 12.5 (0x0C80) gives
    // 12.
    frameRate = in.readU16() >> 8;
    frameCount = in.readU16();
    position = in.getPosition();
    mainTimeline.reset(new (std::nothrow) Timeline(m, frameCount));
    // A movie with zero frames is rejected as well.
    if (!mainTimeline || mainTimeline->getTotalFrames() == 0) {
      mainTimeline.reset();
      rejected = true;
      return 0;
    }
    timeline = mainTimeline.get();
    status |= ParseHeaderDone;
  }
  parseTags(status, dataSize);
  return status;
}

void SwfParser::parseTags(int& status, uint32_t end) {
  for (;;) {
    // The tag's bounds stay local: a sprite's nested tags reuse the fields.
    const uint32_t start = position;
    // Avail is 0 when position already lies at or past the bound, which counts as an incomplete
    // tag.
    const uint64_t avail = end > start ? end - start : 0;
    uint64_t length = 0;
    uint32_t header = 2;
    bool complete = avail >= 2;
    int code = 0;
    if (complete) {
      const uint32_t word = data[start] | data[start + 1] << 8;
      // The top ten bits are the code and the low six the length. Word 0x0043 gives code 1 and
      // length 3. A length of 63 means a 32-bit length follows.
      code = static_cast<int>(word >> 6);
      length = word & 0x3F;
      if (length == 63) {
        complete = avail >= 6;
        if (complete) {
          length = data[start + 2] | data[start + 3] << 8 | data[start + 4] << 16 |
                   static_cast<uint32_t>(data[start + 5]) << 24;
          header = 6;
        }
      }
    }
    // The sum is 64-bit so that a 32-bit length near the maximum cannot wrap past end.
    const uint64_t stop = start + uint64_t(header) + length;
    if (!complete || stop > end) {
      // The tag header is read again on the next call, once more bytes are here.
      position = start;
      status |= ParseNeedData;
      return;
    }
    tagStart = start;
    tagEnd = static_cast<uint32_t>(stop);
    tagLength = static_cast<uint32_t>(length);
    position = start + header;
    // Bounding the reader at the tag's end keeps every reader inside its own tag.
    in.reset(data, tagEnd);
    in.seek(position);
    dispatch(code, status);
    // Position moves to the tag's end however much the reader consumed. This also overrides the
    // position that readDefineSprite sets.
    position = static_cast<uint32_t>(stop);
    if (failed) {
      ReportError("Flash: Out of memory\n");
      status |= ParseOutOfMemory;
      return;
    }
    // Code 0 finishes the current timeline. Inside a sprite this ends only the nested loop.
    if (code == 0) {
      timeline->completeFrame();
      status |= ParseEndOfMovie;
      return;
    }
  }
}

void SwfParser::dispatch(int code, int& status) {
  try {
    switch (code) {
      case 1:
        timeline->completeFrame();
        status |= ParseWakeUp;
        break;
      case 2: readDefineShape(1); break;
      case 4: readPlaceObject(); break;
      case 5: readRemoveObject(); break;
      case 6: readDefineBits(); break;
      case 7: readDefineButton(); break;
      case 8: readJpegTables(); break;
      case 9: readSetBackgroundColor(); break;
      case 10: readDefineFont(); break;
      case 11: readDefineText(false); break;
      case 12: readDoAction(); break;
      case 13: readDefineFontInfo(); break;
      case 14: readDefineSound(); break;
      case 15: readStartSound(); break;
      case 16: readStopSound(); break;
      case 17: readDefineButtonSound(); break;
      case 20: readDefineBitsLossless(1); break;
      case 21: readDefineBitsJpeg2(); break;
      case 22: readDefineShape(2); break;
      case 23: readDefineButtonCxform(); break;
      case 26: readPlaceObject2(); break;
      case 28: readRemoveObject2(); break;
      case 32: readDefineShape(3); break;
      case 33: readDefineText(true); break;
      case 34: readDefineButton2(); break;
      case 35: readDefineBitsJpeg3(); break;
      case 36: readDefineBitsLossless(2); break;
      case 39: readDefineSprite(); break;
      case 40: readNameCharacter(); break;
      case 43: readFrameLabel(); break;
      case 48: readDefineFont2(); break;
      default:  // End, and tags skipped or not read (3, 18, 19, 24, 45, 46, ...)
        break;
    }
  } catch (const std::bad_alloc&) {
    failed = true;  // what the reader was building is dropped with its owner
  }
}

Character* SwfParser::findOfType(int id, int type) const {
  Character* c = findCharacter(id);
  // Null both for an unknown id and for a character of another type.
  return c && c->getType() == type ? c : nullptr;
}

void SwfParser::skipBytes(uint64_t n) {
  // The target is clamped to the tag's limit: position 90 with n = 20 and limit 100 seeks to 100.
  const uint64_t to = in.getPosition() + n;
  in.seek(to < in.getLimit() ? static_cast<uint32_t>(to) : static_cast<uint32_t>(in.getLimit()));
}

}  // namespace swf
