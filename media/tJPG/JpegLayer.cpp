#include "media/tJPG/JpegLayer.h"

#include <csetjmp>
#include <cstdio>
#include <new>

#include <jpeglib.h>

#include "kernel/DebugLog.h"
#include "media/ImageLimits.h"

// libjpeg reports fatal errors through error_exit, whose default prints and
// ends the process; ours jumps back into the layer call that is running.
// Between setjmp and the libjpeg calls there are only plain C values.
struct JpegState {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr errors;
  jmp_buf exit;
  bool haveHeader;
  int bytesPerPixel;  // of the image read under way
};

namespace {

void ErrorExit(j_common_ptr cinfo) {
  JpegState* state = static_cast<JpegState*>(cinfo->client_data);
  longjmp(state->exit, 1);
}

// Warnings (a file that ends early, corrupt data) and errors go to the
// trace, never to the standard error stream.
void OutputMessage(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX];
  cinfo->err->format_message(cinfo, text);
  DebugLog("jpeg: %s\n", text);
}

}  // namespace

int JpegInit(JpegRecord* record) {
  if (!record || record->state) return JpegFailed;
  JpegState* state = new (std::nothrow) JpegState();
  if (!state) return JpegFailed;
  state->cinfo.err = jpeg_std_error(&state->errors);
  state->errors.error_exit = &ErrorExit;
  state->errors.output_message = &OutputMessage;
  state->cinfo.client_data = state;
  if (setjmp(state->exit)) {
    delete state;
    return JpegFailed;
  }
  jpeg_create_decompress(&state->cinfo);
  record->state = state;
  return JpegOk;
}

namespace {

int ReadParameters(JpegRecord* r, JpegState* s) {
  jpeg_decompress_struct* cinfo = &s->cinfo;
  if (!r->jpegBytes) return JpegFailed;
  if (setjmp(s->exit)) {
    jpeg_abort_decompress(cinfo);
    s->haveHeader = false;
    return JpegFailed;
  }
  jpeg_abort_decompress(cinfo);
  s->haveHeader = false;
  // An empty block is refused by libjpeg itself (through error_exit).
  jpeg_mem_src(cinfo, r->jpegBytes, static_cast<unsigned long>(r->jpegSize));
  if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) return JpegFailed;
  r->imageWidth = static_cast<int>(cinfo->image_width);
  r->imageHeight = static_cast<int>(cinfo->image_height);
  r->imageChannels = cinfo->num_components;
  s->haveHeader = true;
  return JpegOk;
}

int ReadImage(JpegRecord* r, JpegState* s) {
  jpeg_decompress_struct* cinfo = &s->cinfo;
  if (!s->haveHeader || !r->outputBuffer) return JpegFailed;
  if (cinfo->num_components != 3 || r->outputChannels != 3) return JpegFailed;
  if (r->outputWidth != static_cast<int>(cinfo->image_width) ||
      r->outputHeight != static_cast<int>(cinfo->image_height) ||
      !ImageSizeAllowed(r->outputWidth, r->outputHeight))
    return JpegFailed;
  if (r->outputColor != JpegColorRgb && r->outputColor != JpegColorRgba) return JpegFailed;
  s->bytesPerPixel = r->outputColor == JpegColorRgb ? 3 : 4;
  // The alpha of the four-byte form is written as 255.
  cinfo->out_color_space = s->bytesPerPixel == 3 ? JCS_RGB : JCS_EXT_RGBA;
  s->haveHeader = false;  // one image read per parameter read
  if (setjmp(s->exit)) {
    jpeg_abort_decompress(cinfo);
    return JpegFailed;
  }
  cinfo->scale_num = cinfo->scale_denom = 1;
  if (!jpeg_start_decompress(cinfo)) return JpegFailed;
  if (cinfo->output_components != s->bytesPerPixel ||
      cinfo->output_width != static_cast<JDIMENSION>(r->outputWidth) ||
      cinfo->output_height != static_cast<JDIMENSION>(r->outputHeight)) {
    jpeg_abort_decompress(cinfo);
    return JpegFailed;
  }
  const size_t stride = static_cast<size_t>(r->outputWidth) * s->bytesPerPixel;
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW rows[4];
    const JDIMENSION at = cinfo->output_scanline;
    const JDIMENSION left = cinfo->output_height - at;
    const int n = left < 4 ? static_cast<int>(left) : 4;
    for (int i = 0; i < n; ++i) rows[i] = r->outputBuffer + (at + i) * stride;
    if (jpeg_read_scanlines(cinfo, rows, n) == 0) break;  // never with a memory source
  }
  jpeg_finish_decompress(cinfo);
  return JpegOk;
}

}  // namespace

int JpegRead(JpegRecord* record, JpegReadMode mode) {
  if (!record || !record->state) return JpegFailed;
  if (mode == JpegReadParameters) return ReadParameters(record, record->state);
  if (mode == JpegReadImage) return ReadImage(record, record->state);
  return JpegFailed;
}

int JpegFree(JpegRecord* record) {
  if (!record || !record->state) return JpegFailed;
  jpeg_destroy_decompress(&record->state->cinfo);
  delete record->state;
  record->state = nullptr;
  return JpegOk;
}
