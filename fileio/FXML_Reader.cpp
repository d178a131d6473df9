// Token reader: a sequential scanner over the writer's line layout. Every
// byte comes from the stream's ReadByte; putting a byte back is a relative
// seek of -1. The stream position is mirrored in m_iPos during a call so
// the end of the data is found without asking the stream per byte.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

#include "kernel/BaseFile.h"
#include "fileio/FXML_FileIO.h"
#include "fileio/MemoryFile.h"

namespace {

constexpr int kUntilBuffer = 256;  // ReadUntil's buffer
constexpr int kUntilLimit = 250;   // bytes ReadUntil stores at most
constexpr int kParameterBuffer = 512;

int HexDigitValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

// HexDigitValue by table, for the string data loop.
struct HexTable {
  unsigned char value[256];
  HexTable() : value() {
    for (int c = 0; c < 256; ++c) value[c] = static_cast<unsigned char>(HexDigitValue(c));
  }
};
const HexTable kHex;

// Decimal conversions in the manner of atoi/atof: leading blanks, optional
// sign, digits; unreadable text gives 0. Integers saturate to the int range.
int ParseInt(const char* text) {
  errno = 0;
  long v = std::strtol(text, nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

float ParseFloat(const char* text) { return std::strtof(text, nullptr); }

}  // namespace

bool FXML_FileIO::AtEnd() { return m_bFailed; }

bool FXML_FileIO::BeginRead() {
  if (!m_pStream) m_bFailed = true;
  if (m_bFailed) return false;
  m_iPos = m_pStream->Tell();
  m_iEnd = m_pStream->GetSize();
  return true;
}

int FXML_FileIO::Next() {
  if (m_bFailed) return -1;
  if (m_iPos < 0 || m_iPos >= m_iEnd) {
    m_bFailed = true;
    return -1;
  }
  ++m_iPos;
  return m_pStream->ReadByte();
}

void FXML_FileIO::PutBack() {
  m_pStream->Seek(-1, 1);
  --m_iPos;
}

void FXML_FileIO::SkipBlanks() {
  for (;;) {
    int c = Next();
    if (c < 0) return;
    if (c != '\t' && c != ' ') {
      PutBack();
      return;
    }
  }
}

bool FXML_FileIO::Expect(const char* literal) {
  for (const char* p = literal; *p; ++p) {
    int c = Next();
    if (c < 0) return false;
    if (c != static_cast<unsigned char>(*p)) {
      PutBack();
      return false;
    }
  }
  return true;
}

void FXML_FileIO::ReadUntil(const char* delimiter, char* out) {
  std::memset(out, 0, kUntilBuffer);
  const int first = static_cast<unsigned char>(delimiter[0]);
  const int rest = static_cast<int>(std::strlen(delimiter)) - 1;
  int stored = 0;
  while (stored < kUntilLimit) {
    int c = Next();
    if (c < 0) return;
    if (c == first) {
      const int mark = m_iPos;
      bool match = true;
      for (int i = 1; i <= rest; ++i) {
        int d = Next();
        if (d < 0) return;  // the data ends inside the look-ahead
        if (d != static_cast<unsigned char>(delimiter[i])) match = false;
      }
      if (match) return;  // the whole delimiter is consumed
      m_pStream->Seek(mark, 0);
      m_iPos = mark;
    }
    out[stored++] = static_cast<char>(c);
  }
}

int FXML_FileIO::DecodeEscape() {
  int b[5];
  for (int& x : b) {
    x = Next();
    if (x < 0) return -1;
  }
  return HexDigitValue(b[2]) * 16 + HexDigitValue(b[3]);
}

void FXML_FileIO::ReadOpenElement(const char*) {
  if (!BeginRead()) return;
  char discard[kUntilBuffer];
  SkipBlanks();
  Expect("<");
  ReadUntil(">\n", discard);
}

void FXML_FileIO::ReadCloseElement() {
  if (!BeginRead()) return;
  char discard[kUntilBuffer];
  SkipBlanks();
  Expect("</");
  ReadUntil(">\n", discard);
}

void FXML_FileIO::ReadBeginCustomData() { ReadOpenElement("customdata"); }
void FXML_FileIO::ReadEndCustomData() { ReadCloseElement(); }

char* FXML_FileIO::ReadParameter(const char*) {
  char* value = new char[kParameterBuffer]();
  if (!BeginRead()) return value;
  char discard[kUntilBuffer];
  SkipBlanks();
  Expect("<parameter name=\"");
  ReadUntil("\" value=\"", discard);
  int stored = 0;
  for (;;) {
    int c = Next();
    if (c < 0 || c == '"') break;
    if (c == '&' && (c = DecodeEscape()) < 0) break;
    // A longer value is cut, but consumed to its quote to stay in step.
    if (stored < kParameterBuffer - 1) value[stored++] = static_cast<char>(c);
  }
  Expect("/>\n");
  return value;
}

float FXML_FileIO::ReadParameterFloat(const char* name) {
  char* text = ReadParameter(name);
  float v = ParseFloat(text);
  delete[] text;
  return v;
}

int FXML_FileIO::ReadParameterInt(const char* name) {
  char* text = ReadParameter(name);
  int v = ParseInt(text);
  delete[] text;
  return v;
}

void FXML_FileIO::ReadDataValue(const char* lineStart, char* out) {
  char discard[kUntilBuffer];
  SkipBlanks();
  Expect(lineStart);
  ReadUntil("\" value=\"", discard);
  ReadUntil("\"/>\n", out);
}

unsigned char FXML_FileIO::ReadDataByte() {
  if (!BeginRead()) return 0;
  char text[kUntilBuffer];
  ReadDataValue("<data type=\"byte\" name=\"", text);
  return static_cast<unsigned char>(ParseInt(text) & 0xFF);
}

int FXML_FileIO::ReadDataInteger() {
  if (!BeginRead()) return 0;
  char text[kUntilBuffer];
  ReadDataValue("<data type=\"integer\" name=\"", text);
  return ParseInt(text);
}

float FXML_FileIO::ReadDataFloat() {
  if (!BeginRead()) return 0.0f;
  char text[kUntilBuffer];
  ReadDataValue("<data type=\"float\" name=\"", text);
  return ParseFloat(text);
}

bool FXML_FileIO::DecodeDirect(unsigned char* out, int length) {
  // Only for the memory file classes whose ReadByte is BaseFile's own: the
  // same bytes, the same end, the same final position, without a call per byte.
  const std::type_info& type = typeid(*m_pStream);
  if (type != typeid(MemoryFile) && type != typeid(BaseFile)) return false;
  const unsigned char* data = m_pStream->m_pData;
  if (!data || m_iPos < 0 || m_iEnd > m_pStream->m_iSize) return false;
  const unsigned char* p = data + m_iPos;
  const unsigned char* end = data + m_iEnd;
  int i = 0;
  // While a whole escape fits, no byte needs its own end check.
  for (; i < length && end - p >= 6; ++i) {
    const unsigned char c = *p;
    if (c == '&') {
      out[i] = static_cast<unsigned char>(kHex.value[p[3]] * 16 + kHex.value[p[4]]);
      p += 6;
    } else {
      out[i] = c;
      ++p;
    }
  }
  for (; i < length; ++i) {
    if (p >= end) {
      m_bFailed = true;
      break;
    }
    unsigned char c = *p++;
    if (c == '&') {
      if (end - p < 5) {
        p = end;
        m_bFailed = true;
        break;
      }
      c = static_cast<unsigned char>(kHex.value[p[2]] * 16 + kHex.value[p[3]]);
      p += 5;
    }
    out[i] = c;
  }
  m_iPos = static_cast<int>(p - data);
  m_pStream->Seek(m_iPos, 0);
  return true;
}

unsigned char* FXML_FileIO::ReadDataString(int length) {
  if (!BeginRead()) return nullptr;
  char discard[kUntilBuffer];
  SkipBlanks();
  Expect("<data type=\"string\" name=\"");
  ReadUntil("\" value=\"", discard);
  if (m_bFailed) return nullptr;
  if (length < 0) length = 0;
  // Every stored byte takes at least one byte of text: a longer length is
  // damage, refused before anything is allocated.
  if (length > m_iEnd - m_iPos) {
    m_bFailed = true;
    return nullptr;
  }
  unsigned char* data = length > 0 ? new unsigned char[length]() : nullptr;
  if (length > 0 && !DecodeDirect(data, length)) {
    for (int i = 0; i < length; ++i) {
      int c = Next();
      if (c == '&') c = DecodeEscape();
      if (c < 0) break;
      data[i] = static_cast<unsigned char>(c);
    }
  }
  // A length that does not match the stored text would put every later
  // read out of step.
  if (!Expect("\"/>\n")) m_bFailed = true;
  return data;
}
