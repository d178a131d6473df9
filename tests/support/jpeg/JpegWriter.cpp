/*
 * Compresses pixel rows to a JPEG in memory through libjpeg. Fatal library errors become a false
 * return through a longjmp back into Compress. It also gives tests a synthetic picture and a way
 * to rewrite the frame size in a finished file.
 */
#include "tests/support/jpeg/JpegWriter.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace jpegw {

namespace {
struct Errors {
  // Must be the first member: libjpeg gets a pointer to mgr, and Exit casts that pointer back to
  // the whole Errors.
  jpeg_error_mgr mgr;
  jmp_buf exit;
};
// Replaces the default fatal handler, so an error jumps back to the setjmp in Compress instead of
// ending the process.
void Exit(j_common_ptr cinfo) { longjmp(reinterpret_cast<Errors*>(cinfo->err)->exit, 1); }
// Keeps warning and error text off the output.
void Quiet(j_common_ptr) {}

// Plain C frame: nothing with a destructor between setjmp and longjmp.
bool Compress(const uint8_t* pixels, int width, int height, Kind kind, const Options& o,
              unsigned char** out, unsigned long* size) {
  jpeg_compress_struct cinfo;
  Errors errors;
  cinfo.err = jpeg_std_error(&errors.mgr);
  errors.mgr.error_exit = &Exit;
  errors.mgr.output_message = &Quiet;
  if (setjmp(errors.exit)) {
    // Reached on any libjpeg error after setjmp; WriteJpeg frees any buffer the memory destination
    // has already made.
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, out, size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  // Kind's values are the component counts, so they serve both as input_components and as bytes
  // per pixel in stride.
  cinfo.input_components = static_cast<int>(kind);
  cinfo.in_color_space = kind == Kind::Grey ? JCS_GRAYSCALE : kind == Kind::Rgb ? JCS_RGB : JCS_CMYK;
  // The defaults depend on in_color_space, so they are set after it and before the quality and
  // sampling changes.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, o.quality, TRUE);
  if (!o.subsample)
    for (int i = 0; i < cinfo.num_components; ++i)
      cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
  if (o.progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  // For example, an RGB image 100 pixels wide gives 300 bytes per row.
  const size_t stride = static_cast<size_t>(width) * static_cast<int>(kind);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(pixels + cinfo.next_scanline * stride);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}
}  // namespace

std::vector<uint8_t> WriteJpeg(const uint8_t* pixels, int width, int height, Kind kind,
                               const Options& options) {
  unsigned char* out = nullptr;
  unsigned long size = 0;
  std::vector<uint8_t> file;
  // out is freed on success and on failure alike; free of a null pointer does nothing.
  if (Compress(pixels, width, height, kind, options, &out, &size)) file.assign(out, out + size);
  std::free(out);
  return file;
}

std::vector<uint8_t> TestPicture(int width, int height) {
  std::vector<uint8_t> p(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* c = &p[(static_cast<size_t>(y) * width + x) * 3];
      // Red ramps from 0 to 255 across the picture and green ramps down it. With width 5, x = 2
      // gives 127 and x = 4 gives 255; a width or height of 1 divides by 1.
      c[0] = static_cast<uint8_t>(x * 255 / (width > 1 ? width - 1 : 1));
      c[1] = static_cast<uint8_t>(y * 255 / (height > 1 ? height - 1 : 1));
      // Blue alternates between 200 and 40 in 16 by 16 squares, which gives the sharp edges.
      c[2] = ((x / 16 + y / 16) & 1) ? 200 : 40;
    }
  return p;
}

bool PatchFrameSize(std::vector<uint8_t>& jpeg, int width, int height) {
  // Starts past the two-byte start-of-image marker; the bound keeps i + 8 inside the file.
  for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
    // FF C0 marks a baseline frame and FF C2 a progressive one. The marker is followed by a 2-byte
    // length and a precision byte, so height sits at i + 5 and width at i + 7, both big-endian.
    // Only the first match is rewritten.
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<uint8_t>(height);
      jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<uint8_t>(width);
      return true;
    }
  }
  return false;
}

}  // namespace jpegw
