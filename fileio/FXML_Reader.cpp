// Token reader: a sequential scanner over the writer's line layout.
//
// Each reader is written once, over a byte source. StreamBytes takes every
// byte from the stream's ReadByte and puts one back with a relative seek of
// -1: the way for any file class. InPlaceBytes reads the same bytes where
// they lie, for the file classes known to serve them as stored, and hands
// the position back to the stream when the call ends. Both end every
// primitive at the same position with the same bytes and the same failure;
// the fuzz target checks that they agree.
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "fileio/DecimalText.h"
#include "fileio/FXML_FileIO.h"
#include "kernel/BaseFile.h"

namespace {

constexpr int kUntilBuffer = 256;  // ReadUntil's buffer
constexpr int kUntilLimit = 250;   // bytes ReadUntil stores at most
constexpr int kParameterBuffer = FXML_FileIO::kParameterSize;
// What follows a data line's name, and what ends its value.
constexpr char kValueSeparator[] = "\" value=\"";
constexpr char kLineEnd[] = "\"/>\n";

int HexDigitValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

// HexDigitValue by table, for the in-place loops.
struct HexTable {
  unsigned char value[256];
  HexTable() : value() {
    for (int c = 0; c < 256; ++c) value[c] = static_cast<unsigned char>(HexDigitValue(c));
  }
};
const HexTable kHex;

// The byte an escape's five bytes after its '&' encode: the first two and
// the fifth are not examined.
inline unsigned char EscapedByte(const unsigned char* afterAmpersand) {
  return static_cast<unsigned char>(kHex.value[afterAmpersand[2]] * 16 +
                                    kHex.value[afterAmpersand[3]]);
}

// Bytes a primitive stored: in place in the data, or in the caller's
// buffer. Not terminated.
struct Span {
  const char* text;
  int length;
};

// ------------------------------------------------ through the stream

class StreamBytes {
 public:
  explicit StreamBytes(BaseFile* stream)
      : m_pStream(stream), pos(stream->Tell()), end(stream->GetSize()) {}

  // Next byte, or -1 (and failed) at the end of the data.
  int Next() {
    if (failed) return -1;
    if (pos < 0 || pos >= end) {
      failed = true;
      return -1;
    }
    ++pos;
    return m_pStream->ReadByte();
  }

  void SkipBlanks() {
    for (;;) {
      int c = Next();
      if (c < 0) return;
      if (c != '\t' && c != ' ') {
        PutBack();
        return;
      }
    }
  }

  // Stops at the first byte that differs, which stays unread.
  template <int N>
  bool Expect(const char (&literal)[N]) {
    for (int i = 0; i < N - 1; ++i) {
      int c = Next();
      if (c < 0) return false;
      if (c != static_cast<unsigned char>(literal[i])) {
        PutBack();
        return false;
      }
    }
    return true;
  }

  // Bytes up to the delimiter (consumed) or 250 bytes, into out.
  template <int N>
  Span ReadUntil(const char (&delimiter)[N], char* out) {
    const int first = static_cast<unsigned char>(delimiter[0]);
    int stored = 0;
    while (stored < kUntilLimit) {
      int c = Next();
      if (c < 0) break;
      if (c == first) {
        // The look-ahead reads all the delimiter's bytes, even after a
        // mismatch, and returns to the byte after the first.
        const int mark = pos;
        bool match = true, ended = false;
        for (int i = 1; i < N - 1; ++i) {
          int d = Next();
          if (d < 0) {
            ended = true;
            break;
          }
          if (d != static_cast<unsigned char>(delimiter[i])) match = false;
        }
        if (ended || match) break;
        m_pStream->Seek(mark, 0);
        pos = mark;
      }
      out[stored++] = static_cast<char>(c);
    }
    return Span{out, stored};
  }

  // After a '&': the byte its next five bytes encode, or -1 at the end.
  int Escape() {
    int b[5];
    for (int& x : b) {
      x = Next();
      if (x < 0) return -1;
    }
    return HexDigitValue(b[2]) * 16 + HexDigitValue(b[3]);
  }

  // A parameter's value up to its closing quote, decoded, cut at 511 bytes.
  int ParameterValue(char* out) {
    int stored = 0;
    for (;;) {
      int c = Next();
      if (c < 0 || c == '"') break;
      if (c == '&' && (c = Escape()) < 0) break;
      if (stored < kParameterBuffer - 1) out[stored++] = static_cast<char>(c);
    }
    return stored;
  }

  // Exactly length decoded bytes; every byte but '&' is data.
  void StringData(unsigned char* out, int length) {
    for (int i = 0; i < length; ++i) {
      int c = Next();
      if (c == '&') c = Escape();
      if (c < 0) break;
      out[i] = static_cast<unsigned char>(c);
    }
  }

  // No shortcuts through the stream: every line takes the general steps.
  template <int N>
  bool DataLineAtOnce(const char (&)[N], Span*) { return false; }
  bool ElementLineAtOnce(bool) { return false; }

  int Remaining() const { return end - pos; }
  void Finish() {}  // the stream moved with every byte

 private:
  void PutBack() {
    m_pStream->Seek(-1, 1);
    --pos;
  }

  BaseFile* m_pStream;

 public:
  int pos;
  int end;
  bool failed = false;
};

// ------------------------------------------------ in place

// The in-place path runs once per line of the document: its helpers are
// always inlined, so that literal lengths and bytes are constants.
#define FXML_INLINE inline __attribute__((always_inline))

template <class T>
FXML_INLINE T Load(const void* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Non-zero where the N bytes at a differ from the literal b.
template <int N>
FXML_INLINE uint64_t Difference(const unsigned char* a, const char* b) {
  if constexpr (N >= 8)
    return (Load<uint64_t>(a) ^ Load<uint64_t>(b)) | Difference<N - 8>(a + 8, b + 8);
  else if constexpr (N >= 4)
    return (Load<uint32_t>(a) ^ Load<uint32_t>(b)) | Difference<N - 4>(a + 4, b + 4);
  else if constexpr (N >= 2)
    return (Load<uint16_t>(a) ^ Load<uint16_t>(b)) | Difference<N - 2>(a + 2, b + 2);
  else if constexpr (N == 1)
    return *a ^ static_cast<unsigned char>(*b);
  else
    return 0;
}

// The first byte equal to c in [from, to), or to. Names and values of
// varying length cost no mispredicted branch per byte: sixteen bytes at a
// time (SSE2, which every x86-64 processor has), else eight. dataEnd, at or
// after to, bounds what may be loaded.
FXML_INLINE const unsigned char* FindByte(const unsigned char* from, const unsigned char* to,
                                          const unsigned char* dataEnd, unsigned char c) {
  const unsigned char* p = from;
#if defined(__SSE2__)
  const __m128i pattern = _mm_set1_epi8(static_cast<char>(c));
  for (; p < to && dataEnd - p >= 16; p += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, pattern)));
    if (hits) {
      const unsigned char* q = p + __builtin_ctz(hits);
      return q < to ? q : to;
    }
  }
#else
  (void)dataEnd;
#endif
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kHighs = 0x8080808080808080u;
  const uint64_t pattern8 = kOnes * c;
  for (; to - p >= 8; p += 8) {
    const uint64_t x = Load<uint64_t>(p) ^ pattern8;  // zero where the byte is c
    // The lowest flagged byte is exactly the first zero byte.
    const uint64_t zero = (x - kOnes) & ~x & kHighs;
    if (zero) return p + (__builtin_ctzll(zero) >> 3);
  }
  for (; p < to; ++p)
    if (*p == c) return p;
  return to;
}

// Indentations the reader guesses: fewer than the sixteen bytes it checks.
constexpr int kIndentGuesses = 16;

// Starts only at a position inside the data: p stays within [data, end].
class InPlaceBytes {
 public:
  // indent: the indentation of the line read last, kept by the caller
  // from call to call.
  InPlaceBytes(BaseFile* stream, int* indent)
      : m_pStream(stream), m_pData(stream->m_pData), p(m_pData + stream->m_iPosition),
        end(m_pData + stream->m_iSize), m_pIndent(indent) {}

  static bool Serves(BaseFile* stream) {
    return stream->m_pData && stream->m_iPosition >= 0 && stream->m_iPosition <= stream->m_iSize;
  }

  FXML_INLINE void SkipBlanks() {
    if (failed) return;
    // Lines mostly come in runs of one indentation. Taking the last line's
    // as a guess, checked by a branch, lets the rest of the line be read
    // before the tabs are counted: the pointer no longer waits on them.
    const int guess = *m_pIndent;
    if (end - p > 16) {
      const uint64_t low = Load<uint64_t>(p) ^ 0x0909090909090909u;
      const uint64_t high = Load<uint64_t>(p + 8) ^ 0x0909090909090909u;
      // One bit per byte that is a tab, the first byte lowest.
      const uint32_t tabs = TabBits(low) | TabBits(high) << 8;
      const uint32_t want = (uint32_t{1} << guess) - 1;
      if ((tabs & (want | uint32_t{1} << guess)) == want && p[guess] != ' ') {
        p += guess;
        return;
      }
    }
    const unsigned char* const start = p;
    constexpr uint64_t kTabs = 0x0909090909090909u;
    while (end - p >= 8) {
      const uint64_t other = Load<uint64_t>(p) ^ kTabs;  // zero bytes are tabs
      if (other) {
        p += __builtin_ctzll(other) >> 3;  // to the first byte that is not a tab
        break;
      }
      p += 8;
    }
    // Spaces, and the last bytes of the data.
    while (p < end && (*p == '\t' || *p == ' ')) ++p;
    if (p >= end) failed = true;
    const ptrdiff_t n = p - start;
    *m_pIndent = n < kIndentGuesses ? static_cast<int>(n) : 0;
  }

  template <int N>
  FXML_INLINE bool Expect(const char (&literal)[N]) {
    constexpr int n = N - 1;
    if (failed) return false;
    if (end - p >= n && Difference<n>(p, literal) == 0) {
      p += n;
      return true;
    }
    // Up to the first byte that differs, or to the end of the data.
    for (int i = 0; i < n; ++i) {
      if (p >= end) {
        failed = true;
        return false;
      }
      if (*p != static_cast<unsigned char>(literal[i])) return false;
      ++p;
    }
    return true;
  }

  // Where ReadUntil from start stops looking: 250 bytes on, or the end.
  FXML_INLINE const unsigned char* Limit(const unsigned char* start) const {
    return end - start < kUntilLimit ? end : start + kUntilLimit;
  }

  // Every byte consumed before the delimiter is stored, so what is stored
  // lies in place from the start; out is not needed.
  template <int N>
  FXML_INLINE Span ReadUntil(const char (&delimiter)[N], char*) {
    constexpr int rest = N - 2;
    const unsigned char first = static_cast<unsigned char>(delimiter[0]);
    const unsigned char* start = p;
    if (failed) return Span{Text(start), 0};
    const unsigned char* limit = Limit(start);
    for (const unsigned char* q = start; (q = FindByte(q, limit, end, first)) < limit; ++q) {
      if (end - (q + 1) < rest) {  // the data ends inside the look-ahead
        p = end;
        failed = true;
        return Span{Text(start), static_cast<int>(q - start)};
      }
      if (Difference<rest>(q + 1, delimiter + 1) == 0) {
        p = q + 1 + rest;
        return Span{Text(start), static_cast<int>(q - start)};
      }
    }
    p = limit;
    if (limit - start < kUntilLimit) failed = true;  // the data ended first
    return Span{Text(start), static_cast<int>(limit - start)};
  }

  int ParameterValue(char* out) {
    if (failed) return 0;
    int stored = 0;
    for (;;) {
      if (p >= end) {
        failed = true;
        break;
      }
      unsigned char c = *p++;
      if (c == '"') break;
      if (c == '&') {
        if (end - p < 5) {
          p = end;
          failed = true;
          break;
        }
        c = EscapedByte(p);
        p += 5;
      }
      if (stored < kParameterBuffer - 1) out[stored++] = static_cast<char>(c);
    }
    return stored;
  }

  void StringData(unsigned char* out, int length) {
    int i = 0;
    // While a whole escape fits, no byte needs its own end check.
    for (; i < length && end - p >= 6; ++i) {
      const unsigned char c = *p;
      if (c == '&') {
        out[i] = EscapedByte(p + 1);
        p += 6;
      } else {
        out[i] = c;
        ++p;
      }
    }
    for (; i < length; ++i) {
      if (p >= end) {
        failed = true;
        break;
      }
      unsigned char c = *p++;
      if (c == '&') {
        if (end - p < 5) {
          p = end;
          failed = true;
          break;
        }
        c = EscapedByte(p);
        p += 5;
      }
      out[i] = c;
    }
  }

  // Shortcuts for the lines as the writer writes them. Each checks the
  // line's whole shape within the limits of the general steps (SkipBlanks
  // done): a data line, lineStart, the name, the value separator, the value
  // and the line end; an element line, "<" or "</", the name and ">\n".
  // Such a line is consumed exactly as the general steps would; any other
  // is left untouched, for them to take.
  template <int N>
  FXML_INLINE bool DataLineAtOnce(const char (&lineStart)[N], Span* value) {
    constexpr int n = N - 1;
    if (failed || end - p < n || Difference<n>(p, lineStart) != 0) return false;
    const unsigned char* name = p + n;
    const unsigned char* nameLimit = Limit(name);
    const unsigned char* q = FindByte(name, nameLimit, end, '"');
    if (q >= nameLimit || end - (q + 1) < 8 || Difference<8>(q + 1, kValueSeparator + 1) != 0)
      return false;
    const unsigned char* text = q + 9;
    const unsigned char* textLimit = Limit(text);
    const unsigned char* r = FindByte(text, textLimit, end, '"');
    if (r >= textLimit || end - (r + 1) < 3 || Difference<3>(r + 1, kLineEnd + 1) != 0)
      return false;
    *value = Span{Text(text), static_cast<int>(r - text)};
    p = r + 4;
    return true;
  }

  FXML_INLINE bool ElementLineAtOnce(bool closing) {
    const int open = closing ? 2 : 1;
    if (failed || end - p < open || p[0] != '<' || (closing && p[1] != '/')) return false;
    const unsigned char* name = p + open;
    const unsigned char* nameLimit = Limit(name);
    const unsigned char* q = FindByte(name, nameLimit, end, '>');
    if (q >= nameLimit || end - (q + 1) < 1 || q[1] != '\n') return false;
    p = q + 2;
    return true;
  }

  int Remaining() const { return static_cast<int>(end - p); }
  // Seek with whence 0 on these classes only sets the position.
  void Finish() { m_pStream->m_iPosition = static_cast<int>(p - m_pData); }

 private:
  static const char* Text(const unsigned char* at) { return reinterpret_cast<const char*>(at); }

  // Bit i set where byte i of the eight (x being them xor tabs) is a tab.
  static FXML_INLINE uint32_t TabBits(uint64_t x) {
    // Zero bytes to 0x80, others to 0, then one bit each.
    const uint64_t zero = ~(((x & 0x7F7F7F7F7F7F7F7Fu) + 0x7F7F7F7F7F7F7F7Fu) | x) & 0x8080808080808080u;
    return static_cast<uint32_t>((zero * 0x0002040810204081u) >> 56);
  }

  BaseFile* m_pStream;
  const unsigned char* m_pData;
  const unsigned char* p;
  const unsigned char* end;
  int* m_pIndent;

 public:
  bool failed = false;
};

// ------------------------------------------------ the readers' lines

template <class Bytes>
void ElementLine(Bytes& b, bool closing) {
  char discard[kUntilBuffer];
  b.SkipBlanks();
  if (b.ElementLineAtOnce(closing)) return;
  if (closing)
    b.Expect("</");
  else
    b.Expect("<");
  b.ReadUntil(">\n", discard);
}

// A parameter line; its value, decoded, into out[512] (terminated).
template <class Bytes>
int ParameterLine(Bytes& b, char* out) {
  char discard[kUntilBuffer];
  b.SkipBlanks();
  b.Expect("<parameter name=\"");
  b.ReadUntil(kValueSeparator, discard);
  const int n = b.ParameterValue(out);
  out[n] = '\0';
  b.Expect("/>\n");
  return n;
}

// A data line that starts with the literal; its value text.
template <class Bytes, int N>
Span DataLine(Bytes& b, const char (&lineStart)[N], char* out) {
  char discard[kUntilBuffer];
  b.SkipBlanks();
  Span value;
  if (b.DataLineAtOnce(lineStart, &value)) return value;
  b.Expect(lineStart);
  b.ReadUntil(kValueSeparator, discard);
  return b.ReadUntil(kLineEnd, out);
}

template <class Bytes>
unsigned char* StringLine(Bytes& b, int length) {
  char discard[kUntilBuffer];
  b.SkipBlanks();
  b.Expect("<data type=\"string\" name=\"");
  b.ReadUntil(kValueSeparator, discard);
  if (b.failed) return nullptr;
  if (length < 0) length = 0;
  // Every stored byte takes at least one byte of text: a longer length is
  // damage, refused before anything is allocated.
  if (length > b.Remaining()) {
    b.failed = true;
    return nullptr;
  }
  unsigned char* data = length > 0 ? new unsigned char[length]() : nullptr;
  if (length > 0) b.StringData(data, length);
  // A length that does not match the stored text would put every later
  // read out of step.
  if (!b.Expect("\"/>\n")) b.failed = true;
  return data;
}

}  // namespace

namespace {
// The per-byte path, kept out of the in-place one's way.
template <class R, class Op>
__attribute__((noinline)) R ScanByCalls(BaseFile* stream, bool* failed, Op op) {
  StreamBytes b(stream);
  R r = op(b);
  b.Finish();
  *failed = b.failed;
  return r;
}
}  // namespace

template <class R, class Op>
R FXML_FileIO::Scan(R failed, Op op) {
  if (!m_pStream) m_bFailed = true;
  if (m_bFailed) return failed;
  if (m_pStream == m_pInPlaceStream && InPlaceBytes::Serves(m_pStream)) {
    InPlaceBytes b(m_pStream, &m_iIndentGuess);
    R r = op(b);
    b.Finish();
    m_bFailed = b.failed;
    return r;
  }
  return ScanByCalls<R>(m_pStream, &m_bFailed, op);
}

bool FXML_FileIO::AtEnd() { return m_bFailed; }

bool FXML_FileIO::ReadFirstLine() {
  return Scan(false, [](auto& b) {
    b.SkipBlanks();
    b.Expect(FXML_FileIO::kFirstLine);
    return true;
  });
}

void FXML_FileIO::ReadOpenElement(const char*) {
  Scan(0, [](auto& b) {
    ElementLine(b, false);
    return 0;
  });
}

void FXML_FileIO::ReadCloseElement() {
  Scan(0, [](auto& b) {
    ElementLine(b, true);
    return 0;
  });
}

void FXML_FileIO::ReadBeginCustomData() { ReadOpenElement("customdata"); }
void FXML_FileIO::ReadEndCustomData() { ReadCloseElement(); }

void FXML_FileIO::ReadParameterInto(char* out) {
  out[0] = '\0';
  Scan(0, [out](auto& b) { return ParameterLine(b, out); });
}

char* FXML_FileIO::ReadParameter(const char*) {
  char* value = new char[kParameterBuffer]();
  ReadParameterInto(value);
  return value;
}

// The number readers keep the value text on the stack: the same text
// ReadParameter would hand out, converted, and nothing to release.
float FXML_FileIO::ReadParameterFloat(const char*) {
  char text[kParameterBuffer];
  const int n = Scan(0, [&text](auto& b) { return ParameterLine(b, text); });
  return DecimalToFloat(text, static_cast<size_t>(n));
}

int FXML_FileIO::ReadParameterInt(const char*) {
  char text[kParameterBuffer];
  const int n = Scan(0, [&text](auto& b) { return ParameterLine(b, text); });
  return DecimalToInt(text, static_cast<size_t>(n));
}

unsigned char FXML_FileIO::ReadDataByte() {
  return Scan(static_cast<unsigned char>(0), [](auto& b) {
    char text[kUntilBuffer];
    const Span v = DataLine(b, "<data type=\"byte\" name=\"", text);
    return static_cast<unsigned char>(DecimalToInt(v.text, static_cast<size_t>(v.length)) & 0xFF);
  });
}

int FXML_FileIO::ReadDataInteger() {
  return Scan(0, [](auto& b) {
    char text[kUntilBuffer];
    const Span v = DataLine(b, "<data type=\"integer\" name=\"", text);
    return DecimalToInt(v.text, static_cast<size_t>(v.length));
  });
}

float FXML_FileIO::ReadDataFloat() {
  return Scan(0.0f, [](auto& b) {
    char text[kUntilBuffer];
    const Span v = DataLine(b, "<data type=\"float\" name=\"", text);
    return DecimalToFloat(v.text, static_cast<size_t>(v.length));
  });
}

unsigned char* FXML_FileIO::ReadDataString(int length) {
  return Scan(static_cast<unsigned char*>(nullptr),
              [length](auto& b) { return StringLine(b, length); });
}
