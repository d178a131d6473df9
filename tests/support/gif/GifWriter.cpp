/*
 * Produces GIF bytes for tests. EncodeCodes runs LZW over palette indices with a hashed string
 * table and packs the codes least significant bit first. ToSubBlocks cuts the packed bytes into
 * length-prefixed sub-blocks, and EncodeImageData puts the minimum code size in front. GifBuilder
 * appends blocks to one byte vector in the order its methods are called, so the caller sets the
 * file's structure; WriteGif chains Header, ImageBlock and Trailer for a plain single-image file.
 */
#include "tests/support/gif/GifWriter.h"

#include <cstring>

namespace gif {

namespace {

constexpr int kMaxCodes = 4096;

// Packs codes least significant bit first.
class BitPacker {
 public:
  void Put(int code, int bits) {
    // Codes are at most 12 bits and fewer than 8 bits remain after each call, so the 64-bit
    // accumulator cannot overflow. Put(5, 3) then Put(1, 3) leaves 13 in 6 bits, and Finish writes
    // it as one byte.
    m_acc |= static_cast<uint64_t>(code) << m_count;
    m_count += bits;
    while (m_count >= 8) {
      m_out.push_back(static_cast<uint8_t>(m_acc));
      m_acc >>= 8;
      m_count -= 8;
    }
  }
  std::vector<uint8_t> Finish() {
    // The last partial byte goes out with its unused high bits at zero.
    if (m_count > 0) m_out.push_back(static_cast<uint8_t>(m_acc));
    m_acc = 0;
    m_count = 0;
    return std::move(m_out);
  }

 private:
  std::vector<uint8_t> m_out;
  uint64_t m_acc = 0;
  int m_count = 0;
};

// String table of the encoder: (prefix code, next byte) -> code, open
// addressing, emptied in constant time by a generation count.
class StringTable {
 public:
  StringTable() : m_slots(kSize) {}
  void Clear() { ++m_generation; }
  int Find(int prefix, uint8_t byte) const {
    const uint32_t key = Key(prefix, byte);
    // A slot from an older generation counts as empty and ends the probe; kSize is a power of two,
    // so the mask wraps the index.
    for (uint32_t i = Hash(key);; i = (i + 1) & (kSize - 1)) {
      const Slot& s = m_slots[i];
      if (s.generation != m_generation) return -1;
      if (s.key == key) return s.code;
    }
  }
  void Add(int prefix, uint8_t byte, int code) {
    const uint32_t key = Key(prefix, byte);
    // No duplicate check is made here; EncodeCodes only adds a pair after Find has missed it.
    for (uint32_t i = Hash(key);; i = (i + 1) & (kSize - 1)) {
      Slot& s = m_slots[i];
      if (s.generation != m_generation) {
        s = {key, static_cast<uint16_t>(code), m_generation};
        return;
      }
    }
  }

 private:
  // With at most 4096 entries the table stays at most a quarter full, so probing always reaches an
  // empty slot.
  static constexpr uint32_t kSize = 16384;  // at most 4096 live entries
  struct Slot {
    uint32_t key = 0;
    uint16_t code = 0;
    uint32_t generation = 0;
  };
  // prefix is below 4096, so the key fits in 20 bits and no two pairs share a key.
  static uint32_t Key(int prefix, uint8_t byte) { return (static_cast<uint32_t>(prefix) << 8) | byte; }
  // The top 14 bits of the 32-bit product index the 16384 slots.
  static uint32_t Hash(uint32_t key) { return (key * 2654435761u) >> 18; }
  std::vector<Slot> m_slots;
  // Starts at 1 while new slots hold 0, so a fresh table is empty.
  uint32_t m_generation = 1;
};

}  // namespace

std::vector<uint8_t> EncodeCodes(const uint8_t* indices, size_t count, const LzwOptions& o) {
  const int m = o.minCodeSize;
  // For minCodeSize 2, clear is 4, end is 5, the first free code is 6, and codes start 3 bits
  // wide.
  const int clear = 1 << m;
  const int end = clear + 1;
  const int firstFree = clear + 2;
  BitPacker out;
  StringTable table;

  // The code width follows the decoder, which defines each entry one code
  // later than the encoder and never for the first code after a clear.
  int size = m + 1;
  int decoderNext = firstFree;
  int encoderNext = firstFree;
  bool afterClear = true;
  int codesSinceClear = 0;

  auto resetState = [&] {
    table.Clear();
    size = m + 1;
    decoderNext = firstFree;
    encoderNext = firstFree;
    afterClear = true;
    codesSinceClear = 0;
  };
  auto emit = [&](int code) {
    out.Put(code, size);
    if (code == clear) {
      resetState();
      return;
    }
    if (!afterClear) {
      // The width grows once decoderNext reaches 1 << size, up to 12 bits, where decoderNext stops
      // at 4096. With m = 2 after a clear, the first code adds nothing, the second moves
      // decoderNext to 7 and the third to 8, so the fourth code goes out 4 bits wide.
      if (decoderNext < (1 << size)) ++decoderNext;
      if (decoderNext >= (1 << size) && size < 12) ++size;
    }
    afterClear = false;
    ++codesSinceClear;
  };

  if (o.leadingClear) emit(clear);
  if (count > 0) {
    int prefix = indices[0];
    // prefix grows while the table knows (prefix, byte); on a miss the longest known string is
    // emitted and byte starts the next one.
    for (size_t i = 1; i < count; ++i) {
      const uint8_t byte = indices[i];
      const int found = table.Find(prefix, byte);
      if (found >= 0) {
        prefix = found;
        continue;
      }
      emit(prefix);
      // Past 4095 nothing more is added, and coding goes on with the table as it is.
      if (encoderNext < kMaxCodes) table.Add(prefix, byte, encoderNext++);
      prefix = byte;
      const bool full = decoderNext >= kMaxCodes;
      // The clear goes out at the current width before emit resets the state; codesSinceClear
      // counts codes since the last clear, not the clear itself.
      if ((full && o.clearWhenFull) || (o.clearEvery > 0 && codesSinceClear >= o.clearEvery))
        emit(clear);
    }
    emit(prefix);
  }
  // The end code is written directly because no width bookkeeping is needed after it. With count 0
  // the output holds only the optional leading clear and end codes.
  if (o.endCode) out.Put(end, size);
  return out.Finish();
}

std::vector<uint8_t> ToSubBlocks(const std::vector<uint8_t>& bytes, int subBlockSize) {
  // Sizes are clamped to 1 to 255 because the length is a single byte.
  if (subBlockSize < 1) subBlockSize = 1;
  if (subBlockSize > 255) subBlockSize = 255;
  std::vector<uint8_t> out;
  // Reserves the data, one length byte per full block, one for a partial block and the terminator.
  // 600 bytes at 255 become blocks of 255, 255 and 90, then 0, 604 bytes in all; empty input gives
  // just the terminator.
  out.reserve(bytes.size() + bytes.size() / subBlockSize + 2);
  for (size_t at = 0; at < bytes.size(); at += subBlockSize) {
    const size_t n = bytes.size() - at < static_cast<size_t>(subBlockSize) ? bytes.size() - at
                                                                           : subBlockSize;
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), bytes.begin() + at, bytes.begin() + at + n);
  }
  out.push_back(0);
  return out;
}

std::vector<uint8_t> EncodeImageData(const uint8_t* indices, size_t count, const LzwOptions& o) {
  std::vector<uint8_t> data{static_cast<uint8_t>(o.minCodeSize)};
  const std::vector<uint8_t> blocks = ToSubBlocks(EncodeCodes(indices, count, o), o.subBlockSize);
  data.insert(data.end(), blocks.begin(), blocks.end());
  return data;
}

int TableSizeBits(size_t entries) {
  int n = 0;
  while (n < 7 && (size_t{2} << n) < entries) ++n;
  return n;
}

void GifBuilder::Word(int value) {
  // Little-endian, low byte first; only the low 16 bits are kept.
  m_bytes.push_back(static_cast<uint8_t>(value));
  m_bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void GifBuilder::Table(const std::vector<Rgb>& table) {
  // Pads with black up to the power of two that the size field names: 3 colours give bits 1 and 4
  // entries, the last of them black. More than 256 colours are cut to 256.
  const size_t entries = size_t{2} << TableSizeBits(table.size());
  for (size_t i = 0; i < entries; ++i) {
    const Rgb c = i < table.size() ? table[i] : Rgb{0, 0, 0};
    m_bytes.insert(m_bytes.end(), {c.r, c.g, c.b});
  }
}

GifBuilder& GifBuilder::Header(int screenWidth, int screenHeight, const std::vector<Rgb>& globalTable,
                               const char* version) {
  m_bytes.insert(m_bytes.end(), {'G', 'I', 'F'});
  // Exactly three characters of version are read.
  for (int i = 0; i < 3; ++i) m_bytes.push_back(static_cast<uint8_t>(version[i]));
  Word(screenWidth);
  Word(screenHeight);
  const int bits = TableSizeBits(globalTable.size());
  // Holds the global table flag, the colour resolution and the table size, so 3 colours give 0x91.
  // An empty table writes 0 and no table.
  m_bytes.push_back(globalTable.empty() ? 0 : static_cast<uint8_t>(0x80 | (bits << 4) | bits));
  m_bytes.push_back(0);  // background colour
  m_bytes.push_back(0);  // aspect ratio
  if (!globalTable.empty()) Table(globalTable);
  return *this;
}

GifBuilder& GifBuilder::Extension(uint8_t label, const std::vector<uint8_t>& data, int subBlockSize) {
  m_bytes.push_back(0x21);
  m_bytes.push_back(label);
  const std::vector<uint8_t> blocks = ToSubBlocks(data, subBlockSize);
  m_bytes.insert(m_bytes.end(), blocks.begin(), blocks.end());
  return *this;
}

GifBuilder& GifBuilder::GraphicControl(int delay, int transparentIndex) {
  // Only the transparency flag bit is set. The delay is little-endian, so 300 becomes 0x2C, 0x01,
  // and the index byte is 0 without transparency.
  const uint8_t flags = transparentIndex >= 0 ? 1 : 0;
  return Extension(0xF9, {flags, static_cast<uint8_t>(delay), static_cast<uint8_t>(delay >> 8),
                          static_cast<uint8_t>(transparentIndex >= 0 ? transparentIndex : 0)});
}

GifBuilder& GifBuilder::ImageBlock(int left, int top, int width, int height,
                                   const std::vector<Rgb>& localTable, bool interlaced,
                                   const std::vector<uint8_t>& imageData) {
  m_bytes.push_back(0x2C);
  Word(left);
  Word(top);
  Word(width);
  Word(height);
  uint8_t flags = interlaced ? 0x40 : 0;
  // Local table flag with its size in the low three bits; 0x40 marks interlacing.
  if (!localTable.empty()) flags |= static_cast<uint8_t>(0x80 | TableSizeBits(localTable.size()));
  m_bytes.push_back(flags);
  if (!localTable.empty()) Table(localTable);
  // The image data is appended as given, so a test can supply any bytes here, sub-blocks included.
  m_bytes.insert(m_bytes.end(), imageData.begin(), imageData.end());
  return *this;
}

GifBuilder& GifBuilder::ImageBlock(const Image& image, const std::vector<Rgb>& localTable,
                                   const LzwOptions& options) {
  return ImageBlock(0, 0, image.width, image.height, localTable, false,
                    EncodeImageData(image.indices.data(), image.indices.size(), options));
}

GifBuilder& GifBuilder::Trailer() {
  m_bytes.push_back(0x3B);
  return *this;
}

GifBuilder& GifBuilder::Raw(const std::vector<uint8_t>& bytes) {
  m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
  return *this;
}

std::vector<uint8_t> WriteGif(const Image& image, const std::vector<Rgb>& palette) {
  std::vector<Rgb> table = palette;
  // Palettes of fewer than two colours are padded with black to two.
  if (table.size() < 2) table.resize(2, Rgb{0, 0, 0});
  LzwOptions options;
  // GIF's smallest code size is 2, also for two-colour images.
  options.minCodeSize = TableSizeBits(table.size()) + 1;
  if (options.minCodeSize < 2) options.minCodeSize = 2;
  GifBuilder b;
  b.Header(image.width, image.height, table).ImageBlock(image, {}, options).Trailer();
  return b.Bytes();
}

}  // namespace gif
