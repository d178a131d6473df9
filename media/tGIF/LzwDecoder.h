#pragma once
// The variable-length LZW decoder of GIF image data, codes of 3 to 12 bits
// read least significant bit first across bytes and sub-blocks.
#include <cstddef>
#include <cstdint>
#include <vector>

class LzwDecoder {
 public:
  // Decodes the image data that starts at data (the minimum code size
  // byte, then the sub-blocks) into at most count indices; output beyond
  // count is dropped and positions it never reaches are left as they are.
  // Returns 0, or -1 when the minimum code size is outside 2 to 9 (nothing
  // decoded). The data's end, a zero-length sub-block while a code still
  // needs bits, and a code chain longer than the stack end the decode as
  // the end code does.
  int Decode(const uint8_t* data, size_t size, uint8_t* out, size_t count);

  // The same decode with every index looked up in a 256-word palette;
  // positions the decode does not reach get palette entry 0.
  int DecodeToWords(const uint8_t* data, size_t size, const uint32_t* palette, uint32_t* out,
                    size_t count);

  // Indices written by the last decode.
  size_t Written() const { return m_written; }

 private:
  static constexpr int kCodes = 4096;

  template <class Sink>
  int DecodeInto(const uint8_t* data, size_t size, Sink out, size_t count);
  void Reset(int minCodeSize);
  void GatherSubBlocks(const uint8_t* data, size_t size);
  inline int ReadCode();
  // Enters the previous string plus `byte` while the table has room
  // (false once it is full), and widens the codes when it fills a width.
  inline bool AddEntry(int byte, int prev);

  // Code-size state.
  int m_minCodeSize = 0;
  int m_codeSize = 0;
  int m_limit = 0;
  int m_clear = 0;
  int m_end = 0;
  int m_firstFree = 0;
  int m_nextFree = 0;

  // Bit reader over the data bytes of all sub-blocks.
  std::vector<uint8_t> m_bytes;
  size_t m_pos = 0;
  uint64_t m_bits = 0;
  int m_bitCount = 0;

  size_t m_written = 0;
  uint16_t m_prefix[kCodes];
  uint8_t m_suffix[kCodes];
  uint8_t m_stack[kCodes];
};
