/*
 * Wraps one zlib inflate stream over a fixed input block. The constructor initialises the stream,
 * inflateInto fills caller buffers from it, and the destructor ends it only if initialisation
 * succeeded.
 */
#include "flash/swf/ZlibInflater.h"

#include <climits>
#include <cstring>

namespace swf {

ZlibInflater::ZlibInflater(const uint8_t* data, size_t size) {
  std::memset(&stream, 0, sizeof stream);
  stream.next_in = const_cast<Bytef*>(data);
  // Input beyond what zlib's counter can hold is never offered to inflate.
  stream.avail_in = static_cast<uInt>(size < UINT_MAX ? size : UINT_MAX);
  open = inflateInit(&stream) == Z_OK;
}

ZlibInflater::~ZlibInflater() {
  if (open) inflateEnd(&stream);
}

int ZlibInflater::inflateInto(uint8_t* out, size_t size, bool untilEnd, size_t* written) {
  *written = 0;
  if (!open) return Z_STREAM_ERROR;
  stream.next_out = out;
  stream.avail_out = static_cast<uInt>(size < UINT_MAX ? size : UINT_MAX);
  // Asked for the whole rest, zlib may skip keeping its window.
  const int flush = untilEnd ? Z_FINISH : Z_SYNC_FLUSH;
  int r = Z_OK;
  for (;;) {
    r = inflate(&stream, flush);
    if (r != Z_OK) break;
    if (!untilEnd && stream.avail_out == 0) break;
  }
  *written = static_cast<size_t>(stream.next_out - out);
  return r;
}

const char* ZlibInflater::message(int result) const {
  return stream.msg ? stream.msg : zError(result);
}

}  // namespace swf
