#pragma once
// Writes GIF files: an LZW encoder with the knobs the decoder's tests need
// (code size, sub-block length, leading and periodic clear codes, what to
// do with a full table) and a block writer for headers, colour tables,
// extensions, image descriptors and the trailer.
//
// Basic usage:
//   gif::Image image{width, height, indices};        // one palette index a pixel
//   std::vector<uint8_t> file = gif::WriteGif(image, palette);
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gif {

struct Rgb {
  uint8_t r, g, b;
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indices;  // width * height, row by row
};

struct LzwOptions {
  int minCodeSize = 8;        // 2 to 9 for a valid stream; indices must be below 2^minCodeSize
  int subBlockSize = 255;     // 1 to 255 data bytes per sub-block
  bool leadingClear = true;   // begin with a clear code
  bool clearWhenFull = true;  // clear as the table fills; false keeps coding with the full table
  int clearEvery = 0;         // also clear after this many codes (0: never)
  bool endCode = true;        // finish with the end code
};

// The image data as stored after an image descriptor: the minimum code
// size byte, the data sub-blocks and the zero-length terminator.
std::vector<uint8_t> EncodeImageData(const uint8_t* indices, size_t count, const LzwOptions& options);

// Just the packed codes, least significant bit first, without sub-blocks.
std::vector<uint8_t> EncodeCodes(const uint8_t* indices, size_t count, const LzwOptions& options);

// Cuts packed bytes into sub-blocks and adds the terminator.
std::vector<uint8_t> ToSubBlocks(const std::vector<uint8_t>& bytes, int subBlockSize = 255);

// Smallest n with 2^(n+1) >= entries (0 for 2 entries, 7 for 256).
int TableSizeBits(size_t entries);

// Block by block, for files with exactly the structure a test wants.
class GifBuilder {
 public:
  // Signature, version and logical screen; a non-empty table becomes the
  // global colour table, padded with black to a power of two.
  GifBuilder& Header(int screenWidth, int screenHeight, const std::vector<Rgb>& globalTable,
                     const char* version = "89a");
  // An extension with its label and data, cut into sub-blocks of at most
  // subBlockSize bytes.
  GifBuilder& Extension(uint8_t label, const std::vector<uint8_t>& data, int subBlockSize = 255);
  // Graphic control: delay in hundredths of a second, transparent index or -1.
  GifBuilder& GraphicControl(int delay, int transparentIndex = -1);
  // Descriptor, optional local table, then the given image data bytes.
  GifBuilder& ImageBlock(int left, int top, int width, int height,
                         const std::vector<Rgb>& localTable, bool interlaced,
                         const std::vector<uint8_t>& imageData);
  // Descriptor and data from indices, coded with the options.
  GifBuilder& ImageBlock(const Image& image, const std::vector<Rgb>& localTable = {},
                         const LzwOptions& options = {});
  GifBuilder& Trailer();
  GifBuilder& Raw(const std::vector<uint8_t>& bytes);

  const std::vector<uint8_t>& Bytes() const { return m_bytes; }

 private:
  void Word(int value);
  void Table(const std::vector<Rgb>& table);
  std::vector<uint8_t> m_bytes;
};

// A whole single-image file: global table (at least 2 entries), the image
// at 0, 0 coded with the smallest code size its palette allows, trailer.
std::vector<uint8_t> WriteGif(const Image& image, const std::vector<Rgb>& palette);

}  // namespace gif
