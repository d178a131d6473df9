/*
 * Builds test images and encodes them into the byte layouts that bitmap tags carry: JPEG streams
 * from libjpeg, zlib data, and the inflated lossless pixel layouts. An Image is stored as RGBA
 * rows, top row first, and indexed y * width + x. The local Compressor wraps one libjpeg compress
 * object that writes into a malloc'd memory buffer. Its callers construct it, point it at memory,
 * write, then call take() to copy the bytes out and free the buffer before the next write. The
 * lossless helpers return uncompressed data, padding the colormapped rows to 4 bytes and the
 * 15-bit rows to 2 pixels.
 */
#include "tests/support/swf/SwfImages.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <zlib.h>

namespace swfw {

Image SolidImage(int w, int h, Rgba c) {
  Image im;
  im.width = w;
  im.height = h;
  im.pixels.assign(static_cast<size_t>(w * h), c);
  return im;
}

Image SplitImage(int w, int h, Rgba left, Rgba right) {
  Image im = SolidImage(w, h, left);
  // Columns from w / 2 onward take the right colour, so an odd width gives the extra column to the
  // right: w = 5 paints columns 2 to 4.
  for (int y = 0; y < h; ++y)
    for (int x = w / 2; x < w; ++x) im.at(x, y) = right;
  return im;
}

Bytes ZlibCompress(const Bytes& raw, int level) {
  // compressBound gives the worst-case output for raw.size() bytes; compress2 overwrites size with
  // the bytes it produced, and the resize trims the buffer to that.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes out(size);
  compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), level);
  out.resize(size);
  return out;
}

namespace {

// Owns one libjpeg compress object and its memory destination buffer; the destructor releases
// both, including a buffer that was never taken.
struct Compressor {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;

  Compressor(const Image& image, int quality, bool grey) {
    // The error manager must be attached before jpeg_create_compress, so errors go through
    // libjpeg's standard handler.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space and component count are set
    // first; quality comes after so the defaults do not replace it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
  }
  ~Compressor() {
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
  }
  // Copies what libjpeg wrote, then frees and clears the buffer so the next jpeg_mem_dest
  // allocates a fresh one and the destructor does not free it again.
  Bytes take() {
    Bytes b(buffer, buffer + size);
    std::free(buffer);
    buffer = nullptr;
    size = 0;
    return b;
  }
  // allTables TRUE writes every table into the stream; FALSE skips tables already marked as sent,
  // which yields an abbreviated image.
  void writeImage(const Image& image, bool grey, boolean allTables) {
    jpeg_mem_dest(&cinfo, &buffer, &size);
    jpeg_start_compress(&cinfo, allTables);
    // A single scanline buffer is reused for every row: 1 byte per pixel for grey, 3 for RGB.
    std::vector<JSAMPLE> row(static_cast<size_t>(image.width) * (grey ? 1 : 3));
    while (cinfo.next_scanline < cinfo.image_height) {
      const int y = static_cast<int>(cinfo.next_scanline);
      for (int x = 0; x < image.width; ++x) {
        const Rgba& p = image.at(x, y);
        if (grey) {
          // Grey keeps only the red channel; alpha is dropped in both modes.
          row[static_cast<size_t>(x)] = p.r;
        } else {
          row[static_cast<size_t>(x) * 3] = p.r;
          row[static_cast<size_t>(x) * 3 + 1] = p.g;
          row[static_cast<size_t>(x) * 3 + 2] = p.b;
        }
      }
      JSAMPROW rows[1] = {row.data()};
      jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
  }
};

}  // namespace

Bytes JpegInterchange(const Image& image, int quality, bool grey) {
  Compressor c(image, quality, grey);
  c.writeImage(image, grey, TRUE);
  return c.take();
}

JpegPair JpegAbbreviated(const Image& image, int quality) {
  Compressor c(image, quality, false);
  JpegPair pair;
  // The tables-only stream goes into its own buffer, and take() empties it so writeImage's
  // jpeg_mem_dest starts a new one.
  jpeg_mem_dest(&c.cinfo, &c.buffer, &c.size);
  jpeg_write_tables(&c.cinfo);  // marks the tables as sent
  pair.tables = c.take();
  // Because the tables are already marked as sent, pair.image carries none and can only be decoded
  // together with pair.tables.
  c.writeImage(image, false, FALSE);
  pair.image = c.take();
  return pair;
}

Bytes LosslessColormapped(int w, int h, const std::vector<Rgba>& palette,
                          const std::vector<uint8_t>& indices, bool withAlpha) {
  Bytes out;
  for (const Rgba& c : palette) {
    out.push_back(c.r);
    out.push_back(c.g);
    out.push_back(c.b);
    if (withAlpha) out.push_back(c.a);
  }
  // Each index row is zero-padded to a multiple of 4 bytes: w = 5 gives row = 8, so three zeros
  // follow each row.
  const int row = (w + 3) / 4 * 4;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < row; ++x)
      out.push_back(x < w ? indices[static_cast<size_t>(y * w + x)] : 0);
  return out;
}

Bytes Lossless15(const Image& image) {
  Bytes out;
  // Rows are padded to an even pixel count, so a 3-wide image writes a fourth, zero pixel on each
  // row.
  const int row = (image.width + 1) / 2 * 2;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < row; ++x) {
      const Rgba p = x < image.width ? image.at(x, y) : Rgba{0, 0, 0, 0};
      // The top 5 bits of each channel go into bits 14 to 10, 9 to 5 and 4 to 0, with the top bit
      // 0, written high byte first: red 255 alone gives 0x7C00, written as 7C 00.
      const int v = ((p.r >> 3) << 10) | ((p.g >> 3) << 5) | (p.b >> 3);
      out.push_back(static_cast<uint8_t>(v >> 8));
      out.push_back(static_cast<uint8_t>(v & 0xFF));
    }
  return out;
}

Bytes Lossless32(const Image& image, bool withAlpha) {
  Bytes out;
  for (const Rgba& p : image.pixels) {
    // Without alpha, the first byte is 0xFF whatever p.a holds; each pixel is 4 bytes, so no row
    // padding is needed.
    out.push_back(withAlpha ? p.a : 0xFF);
    out.push_back(p.r);
    out.push_back(p.g);
    out.push_back(p.b);
  }
  return out;
}

Bytes ZlibAlpha(const Image& image) {
  Bytes raw;
  // One alpha byte per pixel, in the same row order the JPEG uses, then deflated at the default
  // level.
  for (const Rgba& p : image.pixels) raw.push_back(p.a);
  return ZlibCompress(raw);
}

}  // namespace swfw
