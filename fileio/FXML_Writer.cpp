// Token writer: one line per token, m_iDepth tabs, the text, one LF.
#include <cstdio>
#include <cstring>

#include "kernel/BaseFile.h"
#include "fileio/FXML_FileIO.h"
#include "kernel/Kernel.h"
#include "kernel/Text.h"

namespace {

// Bytes written as themselves in values; every other byte becomes "&#xHH;".
struct PlainTable {
  // The table starts all false from the value-initialised array, so only digits, letters, space,
  // comma, full stop and slash are written as themselves; a quote, ampersand or angle bracket is
  // always escaped and cannot end the value or start a tag.
  bool plain[256];
  PlainTable() : plain() {
    for (int c = '0'; c <= '9'; ++c) plain[c] = true;
    for (int c = 'a'; c <= 'z'; ++c) plain[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c) plain[c] = true;
    plain[static_cast<unsigned char>(' ')] = true;
    plain[static_cast<unsigned char>(',')] = true;
    plain[static_cast<unsigned char>('.')] = true;
    plain[static_cast<unsigned char>('/')] = true;
  }
};
// Built once during static initialisation; AppendEscaped only reads it.
const PlainTable kPlain;

// Appends each byte as itself or as six characters; reserving n * 6 covers the case where every
// byte is escaped, so the string does not grow again inside the loop.
void AppendEscaped(std::string& out, const unsigned char* bytes, size_t n) {
  static const char kHex[] = "0123456789ABCDEF";
  out.reserve(out.size() + n * 6);
  for (size_t i = 0; i < n; ++i) {
    const unsigned char b = bytes[i];
    if (kPlain.plain[b]) {
      out.push_back(static_cast<char>(b));
    } else {
      // The high nibble and then the low nibble, in upper-case hex: 0xE9 becomes "&#xE9;" and a
      // quote, 0x22, becomes "&#x22;".
      const char esc[6] = {'&', '#', 'x', kHex[b >> 4], kHex[b & 15], ';'};
      out.append(esc, sizeof esc);
    }
  }
}

// Lets a null name or value be written as an empty attribute.
const char* OrEmpty(const char* text) { return text ? text : ""; }

}  // namespace

// Indents by m_iDepth tabs and adds the LF to the caller's string. Opening writes before m_iDepth
// rises and closing lowers it before writing, so both tags of an element share one indent and its
// children sit one tab deeper.
void FXML_FileIO::WriteLine(std::string& line) {
  if (!m_pStream) return;
  for (int i = 0; i < m_iDepth; ++i) m_pStream->WriteByte(9);
  line.push_back('\n');
  m_pStream->WriteString(line.c_str());
}

void FXML_FileIO::OpenElement(const char* name) {
  // Past the stack the element is not written (nor its close), so the
  // stack never overflows; Save then reports false.
  if (m_iDepth >= kStackDepth) {
    // A count and not a flag, so CloseElement can swallow one close for each open that was
    // refused; m_iDepth stays at kStackDepth meanwhile.
    ++m_iRefusedOpen;
    m_bWriteOverflow = true;
    return;
  }
  // The close tag is written from this stored copy, so the caller's name need not outlive the
  // call.
  char* slot = m_szElementStack[m_iDepth];
  CopyText(slot, kStackNameSize, name);
  std::string line = "<";
  line += slot;
  line += '>';
  WriteLine(line);
  ++m_iDepth;
}

void FXML_FileIO::CloseElement() {
  // With balanced calls, refused opens are the innermost ones, so their closes come first. With
  // the stack full and two opens refused, the next two closes write nothing and the third writes
  // the top stored name.
  if (m_iRefusedOpen > 0) {
    --m_iRefusedOpen;
    return;
  }
  if (m_iDepth <= 0) return;  // nothing open: nothing to close
  --m_iDepth;
  std::string line = "</";
  line += m_szElementStack[m_iDepth];
  line += '>';
  WriteLine(line);
}

void FXML_FileIO::WriteParameter(const char* name, const char* value) {
  std::string line = "<parameter name=\"";
  line += OrEmpty(name);
  line += "\" value=\"";
  const char* v = OrEmpty(value);
  AppendEscaped(line, reinterpret_cast<const unsigned char*>(v), std::strlen(v));
  line += "\"/>";
  WriteLine(line);
}

void FXML_FileIO::WriteParameterFloat(const char* name, float value) {
  char text[64];
  // "%f" gives six decimals: -1.5f becomes "-1.500000". The minus sign is not plain, so the value
  // goes out as "&#x2D;1.500000".
  std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
  WriteParameter(name, text);
}

void FXML_FileIO::WriteParameterInt(const char* name, int value) {
  char text[16];
  // Sixteen bytes hold the longest int, "-2147483648", and its terminator.
  std::snprintf(text, sizeof text, "%d", value);
  WriteParameter(name, text);
}

// Custom data is an ordinary element: it takes a stack slot and indents its data lines.
void FXML_FileIO::BeginCustomData() { OpenElement("customdata"); }
void FXML_FileIO::EndCustomData() { CloseElement(); }

// The value is taken with its length and written unescaped, so callers pass text they have already
// escaped or formatted.
void FXML_FileIO::WriteDataLine(const char* type, const char* name, const char* value,
                                size_t length) {
  std::string line = "<data type=\"";
  line += type;
  line += "\" name=\"";
  line += OrEmpty(name);
  line += "\" value=\"";
  line.append(value, length);
  line += "\"/>";
  WriteLine(line);
}

void FXML_FileIO::WriteDataByte(int value, const char* name) {
  char text[8];
  // Only the low byte is kept: -1 writes "255" and 300 writes "44". At most three digits, which
  // fit in eight bytes.
  int n = std::snprintf(text, sizeof text, "%d", value & 0xFF);
  WriteDataLine("byte", name, text, static_cast<size_t>(n));
}

// Zero bytes are escaped like any other byte, so binary data survives. A null pointer or a length
// of zero or less writes an empty value.
void FXML_FileIO::WriteDataString(const void* data, int length, const char* name) {
  std::string escaped;
  if (data && length > 0)
    AppendEscaped(escaped, static_cast<const unsigned char*>(data), static_cast<size_t>(length));
  WriteDataLine("string", name, escaped.data(), escaped.size());
}

void FXML_FileIO::WriteDataInteger(int value, const char* name) {
  char text[16];
  int n = std::snprintf(text, sizeof text, "%d", value);
  WriteDataLine("integer", name, text, static_cast<size_t>(n));
}

void FXML_FileIO::WriteDataFloat(float value, const char* name) {
  char text[80];
  // Eight decimals. Eighty bytes leave room for the largest floats, whose integer part alone runs
  // to 39 digits. Unlike a parameter, a minus sign here is written raw.
  int n = std::snprintf(text, sizeof text, "%1.8f", static_cast<double>(value));
  WriteDataLine("float", name, text, static_cast<size_t>(n));
}
