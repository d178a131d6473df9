#pragma once
// Our JPEG decoding layer: a record the caller fills and reads, and three
// calls (initialise, read, free), each returning 0 on success. A bad or
// hostile file makes a call fail; it never ends the process.
//
//   JpegRecord r = {};
//   JpegInit(&r);
//   r.jpegBytes = data; r.jpegSize = size;
//   JpegRead(&r, JpegReadParameters);        // imageWidth, imageHeight, imageChannels
//   r.outputBuffer = ...; r.outputWidth = r.imageWidth; ... r.outputColor = JpegColorRgb;
//   JpegRead(&r, JpegReadImage);             // rows top-down into outputBuffer
//   JpegFree(&r);
#include <cstddef>
#include <cstdint>

struct JpegState;

struct JpegRecord {
  // Set before the image read.
  uint8_t* outputBuffer;
  int outputWidth;
  int outputHeight;
  int outputChannels;  // the image's own channel count
  int outputColor;     // JpegColor
  // Set before the parameter read.
  const uint8_t* jpegBytes;
  size_t jpegSize;
  // Filled by the parameter read.
  int imageWidth;
  int imageHeight;
  int imageChannels;
  // The layer's own; null until JpegInit.
  JpegState* state;
};

enum JpegReadMode {
  JpegReadParameters = 1,  // size and channel count from the bytes
  JpegReadImage = 3,       // the whole image into the output buffer
};

enum JpegColor {
  JpegColorRgb = 1,   // three bytes a pixel: red, green, blue
  JpegColorRgba = 2,  // four bytes a pixel: red, green, blue, 255
};

enum JpegStatus {
  JpegOk = 0,
  JpegFailed = -1,
};

int JpegInit(JpegRecord* record);
// The image read needs a colour image (3 channels) whose size is what the
// parameter read gave and within ImageSizeAllowed, an output buffer of
// width * height * (3 or 4) bytes, and the parameter read before it. A file
// that ends early gives its decoded rows and grey below them.
int JpegRead(JpegRecord* record, JpegReadMode mode);
int JpegFree(JpegRecord* record);
