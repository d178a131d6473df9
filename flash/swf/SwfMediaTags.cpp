// Bitmap and sound definition tags.
#include <cstring>
#include <memory>
#include <new>

#include "flash/movie/BitmapCharacter.h"
#include "flash/movie/SoundCharacter.h"
#include "flash/records/Diagnostics.h"
#include "flash/swf/AdpcmDecoder.h"
#include "flash/swf/BitmapDecoders.h"
#include "flash/swf/JpegTablesDecoder.h"
#include "flash/swf/SwfParser.h"

namespace swf {

namespace {

// Decoded sound a tag may ask for; larger ones are malformed.
constexpr uint64_t kMaxSoundBytes = uint64_t(64) << 20;

}  // namespace

// The tables serve every later DefineBits of the level, whatever became of
// the images before; they go with the level.
void SwfParser::readJpegTables() {
  if (jpegTables) return;  // a second JPEGTables tag is ignored
  jpegTables.reset(new JpegTablesDecoder);
  if (!jpegTables->load(bodyHere(), bodyLeft())) jpegTables.reset();
}

void SwfParser::readDefineBits() {
  std::unique_ptr<BitmapCharacter> bm(new BitmapCharacter(in.readU16()));
  bm->tagVersion = 1;
  if (decodeJpegWithTables(bm.get(), jpegTables.get(), bodyHere(), bodyLeft()) != 0) {
    ReportError("Unable to read JPEG data\n");
    return;
  }
  addCharacter(bm.release());
}

void SwfParser::readDefineBitsJpeg2() {
  std::unique_ptr<BitmapCharacter> bm(new BitmapCharacter(in.readU16()));
  bm->tagVersion = 2;
  if (decodeJpeg(bm.get(), bodyHere(), bodyLeft(), false, 0) != 0) {
    ReportError("Unable to read JPEG data\n");
    return;
  }
  addCharacter(bm.release());
}

void SwfParser::readDefineBitsJpeg3() {
  std::unique_ptr<BitmapCharacter> bm(new BitmapCharacter(in.readU16()));
  bm->tagVersion = 3;
  const uint32_t alphaOffset = in.readU32();
  if (decodeJpeg(bm.get(), bodyHere(), bodyLeft(), true, alphaOffset) != 0) {
    ReportError("Unable to read JPEG data\n");
    return;
  }
  addCharacter(bm.release());
}

void SwfParser::readDefineBitsLossless(int version) {
  std::unique_ptr<BitmapCharacter> bm(new BitmapCharacter(in.readU16()));
  bm->tagVersion = 0;
  const int format = in.readU8();
  const int w = in.readU16();
  const int h = in.readU16();
  const int tableSize = format == 3 ? in.readU8() : 0;
  if (decodeLossless(bm.get(), bodyHere(), bodyLeft(), w, h, format, tableSize, version == 2) !=
      0) {
    ReportError("Unable to read ZLIB data\n");
    return;
  }
  addCharacter(bm.release());
}

void SwfParser::readDefineSound() {
  std::unique_ptr<SoundCharacter> sound(new SoundCharacter(in.readU16()));
  const int flags = in.readU8();
  sound->setFormat(flags);
  const uint32_t count = in.readU32();
  // Odd formats are ADPCM, decoded to 16-bit samples whatever the size bit.
  const bool adpcm = flags & 0x10;
  const uint64_t bytes = uint64_t(count) * sound->channels() * (adpcm ? 2 : sound->bytesPerSample);
  if (bytes > kMaxSoundBytes) return;  // malformed: dropped, the movie goes on
  uint8_t* buffer = sound->allocateSampleBytes(static_cast<int>(count), static_cast<size_t>(bytes));
  if (!buffer) {
    failed = true;
    return;
  }
  if (adpcm) {
    AdpcmDecoder decoder(bodyHere(), bodyLeft(), flags & 1);
    decoder.decode(reinterpret_cast<int16_t*>(buffer), static_cast<int>(count));
  } else {
    const size_t n = bodyLeft() < bytes ? bodyLeft() : static_cast<size_t>(bytes);
    if (n > 0) std::memcpy(buffer, bodyHere(), n);
  }
  addCharacter(sound.release());
}

}  // namespace swf
