// The JPEG decodes of the bitmap tags. Functions that set a jump point keep
// no objects with destructors: the library's error exit jumps over them.
#include <cstring>

#include "flash/movie/BitmapCharacter.h"
#include "flash/swf/BitmapDecoders.h"
#include "flash/swf/JpegGlue.h"
#include "flash/swf/JpegTablesDecoder.h"
#include "kernel/DebugLog.h"

namespace swf {

namespace {

struct JpegSession {
  jpeg_decompress_struct cinfo;
  JpegErrorManager errors;
  JpegMemorySource source;
};

// A tables datastream (possibly empty) followed by an image datastream, or
// one interchange datastream holding both.
bool DecodeInterchange(JpegSession* s, const uint8_t* data, size_t size, BitmapCharacter* bm) {
  s->cinfo.err = InstallJpegErrors(&s->errors);
  if (setjmp(s->errors.jump)) {
    jpeg_destroy_decompress(&s->cinfo);
    bm->releaseImage();
    return false;
  }
  jpeg_create_decompress(&s->cinfo);
  s->cinfo.mem->max_memory_to_use = kJpegMemoryLimit;
  InstallJpegSource(&s->cinfo, &s->source);
  PointJpegSource(&s->source, data, size);
  int header = jpeg_read_header(&s->cinfo, FALSE);
  if (header == JPEG_HEADER_TABLES_ONLY) header = jpeg_read_header(&s->cinfo, TRUE);
  const bool ok = header == JPEG_HEADER_OK && ReadQuantizedImage(&s->cinfo, bm);
  if (ok) jpeg_finish_decompress(&s->cinfo);
  jpeg_destroy_decompress(&s->cinfo);
  if (!ok) bm->releaseImage();
  return ok;
}

// An abbreviated image decoded with the level's tables; the decoder stays
// ready for the next one, errors included.
bool DecodeAbbreviated(JpegTablesDecoder* t, const uint8_t* data, size_t size,
                       BitmapCharacter* bm) {
  if (setjmp(t->errors.jump)) {
    jpeg_abort_decompress(&t->cinfo);
    bm->releaseImage();
    return false;
  }
  PointJpegSource(&t->source, data, size);
  const bool ok = jpeg_read_header(&t->cinfo, TRUE) == JPEG_HEADER_OK &&
                  ReadQuantizedImage(&t->cinfo, bm);
  if (ok)
    jpeg_finish_decompress(&t->cinfo);
  else
    jpeg_abort_decompress(&t->cinfo);
  if (!ok) bm->releaseImage();
  return ok;
}

}  // namespace

int decodeJpeg(BitmapCharacter* bm, uint8_t* data, size_t size, bool hasAlpha,
               uint32_t alphaOffset) {
  DebugLog("flash: loading jpeg (interchange)\n");
  size_t jpegSize = size;
  if (hasAlpha) {
    if (alphaOffset > size) return -1;
    jpegSize = alphaOffset;
  }
  // Some writers put the empty tables stream's markers the wrong way round.
  if (jpegSize >= 4 && data[1] == 0xD9 && data[3] == 0xD8) {
    data[1] = 0xD8;
    data[3] = 0xD9;
  }
  JpegSession session;
  std::memset(&session, 0, sizeof session);
  if (!DecodeInterchange(&session, data, jpegSize, bm)) return -1;
  if (hasAlpha && inflateAlpha(bm, data + alphaOffset, size - alphaOffset) != 0) {
    bm->releaseImage();
    return -1;
  }
  return 0;
}

int decodeJpegWithTables(BitmapCharacter* bm, JpegTablesDecoder* tables, const uint8_t* data,
                         size_t size) {
  DebugLog("flash: loading jpeg (abbreviated)\n");
  if (!tables || !tables->isReady()) return -1;
  return DecodeAbbreviated(tables, data, size, bm) ? 0 : -1;
}

}  // namespace swf
