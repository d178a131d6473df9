/*
 * Connects libjpeg to movie data held in memory. InstallJpegErrors replaces the library's fatal
 * exit with a message through ReportError and a longjmp to the caller's jump buffer, so setjmp
 * must be armed before any library call. InstallJpegSource and PointJpegSource give the decoder a
 * source that hands over the whole block in one fill and ends it with an end-of-image marker.
 * ReadQuantizedImage decodes into a one-byte-per-pixel plane plus a colour map.
 */
#include "flash/swf/JpegGlue.h"

#include <jerror.h>

#include <cstring>
#include <new>

#include "flash/movie/BitmapCharacter.h"
#include "flash/records/Diagnostics.h"

namespace swf {

namespace {

const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

void ErrorExit(j_common_ptr cinfo) {
  (*cinfo->err->output_message)(cinfo);
  // Without this jump the library would end the process; control returns to the caller's setjmp
  // with value 1.
  longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

void OutputMessage(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX + 1];
  (*cinfo->err->format_message)(cinfo, text);
  // The message gets a trailing newline; the terminator index is capped so it stays inside the
  // array.
  const size_t n = std::strlen(text);
  text[n] = '\n';
  text[n + 1 <= JMSG_LENGTH_MAX ? n + 1 : JMSG_LENGTH_MAX] = 0;
  ReportError(text);
}

void InitSource(j_decompress_ptr cinfo) {
  // A header read after a tables-only stream starts here again: give back
  // what was offered and not consumed.
  auto* src = reinterpret_cast<JpegMemorySource*>(cinfo->src);
  // The static end marker is excluded, so cursor never points outside the caller's block.
  if (src->pub.next_input_byte && src->pub.bytes_in_buffer > 0 &&
      src->pub.next_input_byte != kEndOfImage)
    src->cursor = src->pub.next_input_byte;
  src->pub.next_input_byte = nullptr;
  src->pub.bytes_in_buffer = 0;
}

boolean FillInputBuffer(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<JpegMemorySource*>(cinfo->src);
  // All remaining bytes are offered at once and cursor moves to the limit, so the next fill means
  // the data is used up.
  if (src->cursor < src->limit) {
    src->pub.next_input_byte = src->cursor;
    src->pub.bytes_in_buffer = static_cast<size_t>(src->limit - src->cursor);
    src->cursor = src->limit;
    return TRUE;
  }
  // Past the end, a warning is raised and the two bytes of an end-of-image marker are supplied, so
  // a truncated image finishes instead of failing; this repeats on every further fill.
  WARNMS(cinfo, JWRN_JPEG_EOF);
  src->pub.next_input_byte = kEndOfImage;
  src->pub.bytes_in_buffer = 2;
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  auto* src = reinterpret_cast<JpegMemorySource*>(cinfo->src);
  size_t n = static_cast<size_t>(count);
  if (n <= src->pub.bytes_in_buffer) {
    src->pub.next_input_byte += n;
    src->pub.bytes_in_buffer -= n;
    return;
  }
  // A skip past the buffered bytes moves cursor on, clamped at limit; the rest of an over-long
  // skip is dropped, and the next fill gives the end marker.
  n -= src->pub.bytes_in_buffer;
  src->pub.bytes_in_buffer = 0;
  const size_t left = static_cast<size_t>(src->limit - src->cursor);
  src->cursor += n < left ? n : left;
}

// The source owns nothing, so there is nothing to release.
void TermSource(j_decompress_ptr) {}

}  // namespace

jpeg_error_mgr* InstallJpegErrors(JpegErrorManager* errors) {
  jpeg_error_mgr* e = jpeg_std_error(&errors->pub);
  e->error_exit = ErrorExit;
  e->output_message = OutputMessage;
  return e;
}

void InstallJpegSource(j_decompress_ptr cinfo, JpegMemorySource* source) {
  source->pub.init_source = InitSource;
  source->pub.fill_input_buffer = FillInputBuffer;
  source->pub.skip_input_data = SkipInputData;
  source->pub.resync_to_restart = jpeg_resync_to_restart;
  source->pub.term_source = TermSource;
  source->pub.next_input_byte = nullptr;
  source->pub.bytes_in_buffer = 0;
  // cursor and limit stay null until PointJpegSource runs, so a fill before that gives only the
  // end marker.
  source->cursor = source->limit = nullptr;
  cinfo->src = &source->pub;
}

void PointJpegSource(JpegMemorySource* source, const uint8_t* data, size_t size) {
  source->cursor = data;
  source->limit = data + size;
  source->pub.next_input_byte = nullptr;
  source->pub.bytes_in_buffer = 0;
}

bool ReadQuantizedImage(j_decompress_ptr cinfo, BitmapCharacter* bm) {
  const uint64_t area = static_cast<uint64_t>(cinfo->image_width) * cinfo->image_height;
  // Size is checked from the header before start_decompress allocates; an empty or oversized image
  // fails here.
  if (area == 0 || area > BitmapImage::kMaxPixels) return false;
  cinfo->quantize_colors = TRUE;
  jpeg_start_decompress(cinfo);
  const size_t w = cinfo->output_width, h = cinfo->output_height;
  // Quantizing gives one component per pixel; the output size is checked again before the planes
  // are made.
  if (cinfo->output_components != 1 || static_cast<uint64_t>(w) * h > BitmapImage::kMaxPixels)
    return false;
  uint8_t* px = bm->allocatePlanes(static_cast<int>(w), static_cast<int>(h),
                                   static_cast<int>(w), false);
  if (!px) return false;
  while (cinfo->output_scanline < cinfo->output_height) {
    // Rows are written in place, each w bytes after the last.
    JSAMPROW row = px + static_cast<size_t>(cinfo->output_scanline) * w;
    jpeg_read_scanlines(cinfo, &row, 1);
  }
  // The map lives in the image pool: copy it before the decode finishes.
  const int colors = cinfo->actual_number_of_colors;
  // A grey image has one colour-map row, which is used for all three channels; the count is capped
  // at the map's size.
  const bool grey = cinfo->out_color_components < 3;
  RgbaColor* map = bm->colorMap.get();
  for (int i = 0; i < colors && i < BitmapImage::kMaxColors; ++i) {
    map[i].red = cinfo->colormap[0][i];
    map[i].green = cinfo->colormap[grey ? 0 : 1][i];
    map[i].blue = cinfo->colormap[grey ? 0 : 2][i];
  }
  bm->colorCount = colors < BitmapImage::kMaxColors ? colors : BitmapImage::kMaxColors;
  return true;
}

}  // namespace swf
