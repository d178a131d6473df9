/*
 * Implements a FileIO over an in-memory token vector. Every write appends one RecordedToken, and
 * every read consumes the token at cursor through Next, whatever its kind. Reads past the end are
 * counted in readsPastEnd and yield empty or zero values instead of failing. Parameters keep their
 * value as text, and numeric writes also store the number. Dump renders the tokens one per line
 * for comparison.
 */
#include "tests/support/RecordingFileIO.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void RecordingFileIO::Push(RecordedToken::Kind kind, const char* name) {
  RecordedToken t;
  t.kind = kind;
  // A null name is stored as empty, so Dump never concatenates a null pointer.
  t.name = name ? name : "";
  tokens.push_back(t);
}

const RecordedToken* RecordingFileIO::Next() {
  // Each read past the end is counted, so a test can assert that a loader asked for no more tokens
  // than were written.
  if (cursor >= tokens.size()) {
    ++readsPastEnd;
    return nullptr;
  }
  return &tokens[cursor++];
}

void RecordingFileIO::OpenElement(const char* name) { Push(RecordedToken::Open, name); }
void RecordingFileIO::CloseElement() { Push(RecordedToken::Close, ""); }
void RecordingFileIO::WriteParameter(const char* name, const char* value) {
  Push(RecordedToken::Param, name);
  // Push has just appended, so back() is the new token; a null value becomes empty text.
  tokens.back().text = value ? value : "";
}
void RecordingFileIO::WriteParameterFloat(const char* name, float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  WriteParameter(name, text);
  // The number is kept beside its text, but ReadParameterFloat parses the text, so 0.1f comes back
  // from the text "0.1".
  tokens.back().f = value;
}
void RecordingFileIO::WriteParameterInt(const char* name, int value) {
  WriteParameter(name, std::to_string(value).c_str());
  tokens.back().i = value;
}
void RecordingFileIO::BeginCustomData() { Push(RecordedToken::BeginCustom, ""); }
void RecordingFileIO::EndCustomData() { Push(RecordedToken::EndCustom, ""); }
void RecordingFileIO::WriteDataByte(int value, const char* name) {
  Push(RecordedToken::Byte, name);
  // Only the low byte is kept, so 300 is recorded as 44.
  tokens.back().i = value & 0xFF;
}
void RecordingFileIO::WriteDataString(const void* data, int length, const char* name) {
  Push(RecordedToken::String, name);
  // A null pointer or a non-positive length records an empty string.
  if (data && length > 0) tokens.back().text.assign(static_cast<const char*>(data), length);
}
void RecordingFileIO::WriteDataInteger(int value, const char* name) {
  Push(RecordedToken::Int, name);
  tokens.back().i = value;
}
void RecordingFileIO::WriteDataFloat(float value, const char* name) {
  Push(RecordedToken::Float, name);
  tokens.back().f = value;
}

// Element and custom-data markers are consumed without checking their kind or name.
void RecordingFileIO::ReadOpenElement(const char*) { Next(); }
void RecordingFileIO::ReadCloseElement() { Next(); }
void RecordingFileIO::ReadBeginCustomData() { Next(); }
void RecordingFileIO::ReadEndCustomData() { Next(); }

char* RecordingFileIO::ReadParameter(const char*) {
  const RecordedToken* t = Next();
  const std::string value = t ? t->text : "";
  // Returns a new[] copy with its terminator, which the caller releases with delete[].
  char* out = new char[value.size() + 1];
  std::memcpy(out, value.c_str(), value.size() + 1);
  return out;
}
float RecordingFileIO::ReadParameterFloat(const char*) {
  const RecordedToken* t = Next();
  // The value goes through the %g text, which keeps six significant digits, so 3.14159265 comes
  // back as 3.14159.
  return t ? static_cast<float>(std::atof(t->text.c_str())) : 0.0f;
}
int RecordingFileIO::ReadParameterInt(const char*) {
  const RecordedToken* t = Next();
  return t ? std::atoi(t->text.c_str()) : 0;
}
unsigned char RecordingFileIO::ReadDataByte() {
  const RecordedToken* t = Next();
  return t ? static_cast<unsigned char>(t->i) : 0;
}
unsigned char* RecordingFileIO::ReadDataString(int length) {
  const RecordedToken* t = Next();
  // The token is consumed even for a zero length, which keeps later reads aligned.
  if (length <= 0) return nullptr;
  // The buffer is zero-filled, so a recorded string shorter than length leaves trailing zeros and
  // a longer one is cut to length.
  unsigned char* out = new unsigned char[length]();
  if (t) std::memcpy(out, t->text.data(), t->text.size() < size_t(length) ? t->text.size() : size_t(length));
  return out;
}
int RecordingFileIO::ReadDataInteger() {
  const RecordedToken* t = Next();
  return t ? t->i : 0;
}
float RecordingFileIO::ReadDataFloat() {
  const RecordedToken* t = Next();
  return t ? t->f : 0.0f;
}

std::string RecordingFileIO::Dump() const {
  std::string out;
  char line[128];
  for (const RecordedToken& t : tokens) {
    switch (t.kind) {
      case RecordedToken::Open: out += "open " + t.name; break;
      case RecordedToken::Close: out += "close"; break;
      case RecordedToken::Param: out += "param " + t.name + " " + t.text; break;
      case RecordedToken::BeginCustom: out += "begincustom"; break;
      case RecordedToken::EndCustom: out += "endcustom"; break;
      case RecordedToken::Byte: out += "byte " + t.name + " " + std::to_string(t.i); break;
      case RecordedToken::Int: out += "int " + t.name + " " + std::to_string(t.i); break;
      case RecordedToken::Float:
        // Floats use %g, so Dump shows -1e+08 rather than every digit.
        std::snprintf(line, sizeof line, "float %s %g", t.name.c_str(), static_cast<double>(t.f));
        out += line;
        break;
      case RecordedToken::String: out += "string " + t.name + " '" + t.text + "'"; break;
    }
    out += "\n";
  }
  return out;
}
