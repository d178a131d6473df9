/*
 * Presents a memory buffer as a read-only file. The data constructor keeps the caller's pointer
 * and size, while the name constructor leaves no data, so ReadByte, the number reads and
 * ReadString return zero or null for it. Reads decode little-endian values byte by byte through
 * ByteAt, which yields 0 outside the buffer, and SetPosition clamps every move to the int range.
 * Reading past either end therefore gives zeros. The write methods and reserved slots do nothing.
 */
#include "kernel/BaseFile.h"

#include <cstring>
#include <limits>

#include "kernel/Text.h"

BaseFile::BaseFile(FileSystem* owner, const char* name)
    : m_pOwner(owner), m_iSize(0), m_iPosition(0), m_pData(nullptr) {
  CopyText(m_szName, sizeof m_szName, name);
}

BaseFile::BaseFile(const void* data, int size)
    : m_pOwner(nullptr), m_iSize(size), m_iPosition(0),
      m_pData(static_cast<const unsigned char*>(data)) {
  m_szName[0] = '\0';
}

const char* BaseFile::GetName() { return m_szName; }
int BaseFile::GetSize() { return m_iSize; }
int BaseFile::Tell() { return m_iPosition; }
void BaseFile::Reserved4() {}
int BaseFile::Write(const void*, int) { return 0; }
void BaseFile::WriteByte(uint32_t) {}
void BaseFile::Reserved7(uint32_t) {}
void BaseFile::Reserved8(uint32_t) {}
void BaseFile::WriteString(const char*) {}
void BaseFile::Reserved10(uint32_t) {}
unsigned char* BaseFile::Read(int) { return nullptr; }

void BaseFile::SetPosition(int64_t pos) {
  constexpr int64_t lo = std::numeric_limits<int>::min();
  constexpr int64_t hi = std::numeric_limits<int>::max();
  // Clamps instead of wrapping: a relative seek of +1 from INT_MAX stays at INT_MAX.
  m_iPosition = static_cast<int>(pos < lo ? lo : pos > hi ? hi : pos);
}

// whence 0, 1 and 2 count from the start, the current position and the end. Other values, or a
// file without data, leave the position unchanged, and the result may lie outside the data.
void BaseFile::Seek(int offset, int whence) {
  if (!m_pData) return;
  switch (whence) {
    case 0: SetPosition(offset); break;
    case 1: SetPosition(int64_t{m_iPosition} + offset); break;
    case 2: SetPosition(int64_t{m_iSize} + offset); break;
    default: break;
  }
}

unsigned char BaseFile::ByteAt(int64_t pos) const {
  return (pos >= 0 && pos < m_iSize) ? m_pData[pos] : 0;
}

unsigned char BaseFile::ReadByte() {
  if (!m_pData) return 0;
  unsigned char b = ByteAt(m_iPosition);
  // The position moves on even past the end, so a loop that waits for a zero byte stops there.
  SetPosition(int64_t{m_iPosition} + 1);
  return b;
}

uint16_t BaseFile::ReadU16() {
  if (!m_pData) return 0;
  const int64_t p = m_iPosition;
  // Little-endian: the bytes 0x34, 0x12 give 0x1234.
  uint16_t v = static_cast<uint16_t>(ByteAt(p) | (ByteAt(p + 1) << 8));
  SetPosition(p + 2);
  return v;
}

int32_t BaseFile::ReadInt32() {
  if (!m_pData) return 0;
  const int64_t p = m_iPosition;
  uint32_t v = uint32_t{ByteAt(p)} | uint32_t{ByteAt(p + 1)} << 8 | uint32_t{ByteAt(p + 2)} << 16 |
               uint32_t{ByteAt(p + 3)} << 24;
  SetPosition(p + 4);
  return static_cast<int32_t>(v);
}

float BaseFile::ReadFloat() {
  if (!m_pData) return 0.0f;
  uint32_t bits = static_cast<uint32_t>(ReadInt32());
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Every byte up to the zero is consumed, but only capacity - 1 are kept. The zero-filled buffer
// keeps the text terminated, and the caller frees it with delete[].
char* BaseFile::ReadTerminated(int capacity) {
  char* text = new char[capacity]();
  int n = 0;
  for (;;) {
    unsigned char b = ReadByte();
    if (b == 0) break;
    if (n < capacity - 1) text[n++] = static_cast<char>(b);
  }
  return text;
}

char* BaseFile::ReadString() {
  if (!m_pData) return nullptr;
  return ReadTerminated(256);
}
