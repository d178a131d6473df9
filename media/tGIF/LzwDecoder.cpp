#include "media/tGIF/LzwDecoder.h"

#include <cstring>

void LzwDecoder::Reset(int minCodeSize) {
  m_minCodeSize = minCodeSize;
  m_codeSize = minCodeSize + 1;
  m_limit = 1 << m_codeSize;
  m_clear = 1 << minCodeSize;
  m_end = m_clear + 1;
  m_firstFree = m_clear + 2;
  m_nextFree = m_firstFree;
  m_pos = 0;
  m_bits = 0;
  m_bitCount = 0;
}

// The data bytes of the sub-blocks, end to end, up to the terminator or the
// end of the data (a short last sub-block gives what it has).
void LzwDecoder::GatherSubBlocks(const uint8_t* data, size_t size) {
  m_bytes.clear();
  size_t at = 0;
  while (at < size) {
    const size_t length = data[at++];
    if (length == 0) break;
    const size_t n = length < size - at ? length : size - at;
    m_bytes.insert(m_bytes.end(), data + at, data + at + n);
    at += n;
  }
}

inline bool LzwDecoder::AddEntry(int byte, int prev) {
  bool added = false;
  if (m_nextFree < m_limit) {
    m_suffix[m_nextFree] = static_cast<uint8_t>(byte);
    m_prefix[m_nextFree] = static_cast<uint16_t>(prev);
    ++m_nextFree;
    added = true;
  }
  if (m_nextFree >= m_limit && m_codeSize < 12) {
    m_limit <<= 1;
    ++m_codeSize;
  }
  return added;
}

// The next code, or -1 when the data ends before it is complete.
inline int LzwDecoder::ReadCode() {
  if (m_bitCount < m_codeSize) {
    const size_t size = m_bytes.size();
    if (m_pos + 8 <= size) {
      // Whole bytes below bit 64; the top byte's bits come again, unchanged,
      // with the next refill.
      uint64_t v;
      std::memcpy(&v, m_bytes.data() + m_pos, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
      v = __builtin_bswap64(v);
#endif
      m_bits |= v << m_bitCount;
      m_pos += static_cast<size_t>((63 - m_bitCount) >> 3);
      m_bitCount |= 56;
    } else {
      while (m_bitCount <= 56 && m_pos < size) {
        m_bits |= static_cast<uint64_t>(m_bytes[m_pos++]) << m_bitCount;
        m_bitCount += 8;
      }
      if (m_bitCount < m_codeSize) return -1;
    }
  }
  const int code = static_cast<int>(m_bits & ((1u << m_codeSize) - 1));
  m_bits >>= m_codeSize;
  m_bitCount -= m_codeSize;
  return code;
}

template <class Sink>
int LzwDecoder::DecodeInto(const uint8_t* data, size_t size, Sink out, size_t count) {
  m_written = 0;
  if (size == 0 || count == 0) return 0;  // no data, or no room: nothing to decode
  const int m = data[0];
  if (m < 2 || m > 9) return -1;
  GatherSubBlocks(data + 1, size - 1);
  Reset(m);
  // Entries never defined in this decode chain to code 0, so malformed
  // codes never reach stale values.
  std::memset(m_prefix, 0, sizeof m_prefix);
  std::memset(m_suffix, 0, sizeof m_suffix);

  uint8_t* const top = m_stack + kCodes;
  size_t pos = 0;
  int prev = 0;
  int first = 0;
  // A stream that does not begin with a clear code starts as if it did:
  // its first code is a single index and defines no entry.
  bool afterClear = true;
  for (;;) {
    int code = ReadCode();
    if (code < 0 || code == m_end) break;
    if (code == m_clear || afterClear) {
      if (code == m_clear) {
        m_codeSize = m + 1;
        m_nextFree = m_firstFree;
        m_limit = 1 << m_codeSize;
        do {
          code = ReadCode();
        } while (code == m_clear);
        if (code < 0 || code == m_end) break;
      }
      afterClear = false;
      if (code >= m_nextFree) code = 0;
      prev = first = code;
      out.One(pos++, static_cast<uint8_t>(code));
      if (pos == count) break;  // the image is full: the rest would be dropped
      continue;
    }

    // Here, as at every turn of the loop, pos < count.
    if (code < m_clear) {  // a single index: most codes of noisy images
      if (AddEntry(code, prev)) first = prev = code;
      out.One(pos++, static_cast<uint8_t>(code));
      if (pos == count) break;
      continue;
    }

    // The code's string, built backwards from its last byte.
    int cur = code;
    uint8_t* sp = top;
    if (cur >= m_nextFree) {  // the code about to be defined
      cur = prev;
      *--sp = static_cast<uint8_t>(first);
    }
    while (cur >= m_firstFree) {
      if (sp == m_stack) goto done;  // a chain longer than any string: malformed
      *--sp = m_suffix[cur];
      cur = m_prefix[cur];
    }
    if (sp == m_stack) goto done;
    *--sp = static_cast<uint8_t>(cur);

    if (AddEntry(cur, prev)) {
      first = cur;
      prev = code;
    }

    const size_t length = static_cast<size_t>(top - sp);
    const size_t room = count - pos;
    if (length >= room) {  // output past the image is dropped
      out.Put(pos, sp, room);
      pos = count;
      break;
    }
    out.Put(pos, sp, length);
    pos += length;
  }
done:
  m_written = pos;
  return 0;
}

namespace {

struct IndexSink {
  uint8_t* out;
  void One(size_t pos, uint8_t index) { out[pos] = index; }
  void Put(size_t pos, const uint8_t* s, size_t n) { std::memcpy(out + pos, s, n); }
};

// Looks every index up in the palette as it lands.
struct WordSink {
  uint32_t* out;
  const uint32_t* palette;
  void One(size_t pos, uint8_t index) { out[pos] = palette[index]; }
  void Put(size_t pos, const uint8_t* s, size_t n) {
    uint32_t* o = out + pos;
    for (size_t i = 0; i < n; ++i) o[i] = palette[s[i]];
  }
};

}  // namespace

int LzwDecoder::Decode(const uint8_t* data, size_t size, uint8_t* out, size_t count) {
  return DecodeInto(data, size, IndexSink{out}, count);
}

int LzwDecoder::DecodeToWords(const uint8_t* data, size_t size, const uint32_t* palette,
                              uint32_t* out, size_t count) {
  const int status = DecodeInto(data, size, WordSink{out, palette}, count);
  for (size_t p = m_written; p < count; ++p) out[p] = palette[0];
  return status;
}
