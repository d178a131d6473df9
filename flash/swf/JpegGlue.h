#pragma once
// What every JPEG decode of the engine shares: the error exit that jumps
// back into the decode, and the memory source over movie bytes.
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

namespace swf {

class BitmapCharacter;

struct JpegErrorManager {
  jpeg_error_mgr pub;
  jmp_buf jump;  // set by the decode before its first library call
};

// The data's end is answered with an end-of-image marker (the library
// warns of a premature end), never with a suspension.
struct JpegMemorySource {
  jpeg_source_mgr pub;
  const uint8_t* cursor;
  const uint8_t* limit;
};

// Memory the library may take per decode; past it the decode fails.
constexpr long kJpegMemoryLimit = 256L << 20;

// Fills the manager: library defaults, our error exit and message routine.
jpeg_error_mgr* InstallJpegErrors(JpegErrorManager* errors);
void InstallJpegSource(j_decompress_ptr cinfo, JpegMemorySource* source);
// Points the source at the next data to read; nothing is buffered after.
void PointJpegSource(JpegMemorySource* source, const uint8_t* data, size_t size);

// After the header: checks the size, decodes with colour quantisation to
// at most 256 colours straight into the bitmap. False leaves the
// decompressor to its caller's clean-up. May jump to the error exit.
bool ReadQuantizedImage(j_decompress_ptr cinfo, BitmapCharacter* bitmap);

}  // namespace swf
