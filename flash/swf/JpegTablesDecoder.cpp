#include "flash/swf/JpegTablesDecoder.h"

namespace swf {

JpegTablesDecoder::~JpegTablesDecoder() {
  if (created) jpeg_destroy_decompress(&cinfo);
}

bool JpegTablesDecoder::load(const uint8_t* data, size_t size) {
  if (created) return false;  // a second JPEGTables tag is ignored
  cinfo.err = InstallJpegErrors(&errors);
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    created = false;
    ready = false;
    return false;
  }
  jpeg_create_decompress(&cinfo);
  created = true;
  cinfo.mem->max_memory_to_use = kJpegMemoryLimit;
  InstallJpegSource(&cinfo, &source);
  PointJpegSource(&source, data, size);
  // The library keeps the tables; a stream that also holds an image is
  // put back to the start state so the next header read is allowed.
  if (jpeg_read_header(&cinfo, FALSE) != JPEG_HEADER_TABLES_ONLY) jpeg_abort_decompress(&cinfo);
  ready = true;
  return true;
}

}  // namespace swf
