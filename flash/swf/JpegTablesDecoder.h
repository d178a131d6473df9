#pragma once
#include <cstddef>
#include <cstdint>

#include "flash/swf/JpegGlue.h"

namespace swf {

// The decompressor that keeps a movie level's JPEGTables (quantisation
// and Huffman tables) for the abbreviated images of its DefineBits tags.
class JpegTablesDecoder {
 public:
  JpegTablesDecoder() = default;
  ~JpegTablesDecoder();
  JpegTablesDecoder(const JpegTablesDecoder&) = delete;
  JpegTablesDecoder& operator=(const JpegTablesDecoder&) = delete;

  // Reads a tables datastream once; false on a library error, after which
  // the decoder is unusable, and for any later call.
  bool load(const uint8_t* data, size_t size);
  bool isReady() const { return ready; }

  jpeg_decompress_struct cinfo;
  JpegErrorManager errors;
  JpegMemorySource source;

 private:
  bool created = false;
  bool ready = false;
};

}  // namespace swf
