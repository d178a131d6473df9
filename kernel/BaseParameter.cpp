/*
 * Constructs parameters and stores each as a type byte followed by that type's payload. Type 2
 * carries an integer value, types 1, 3 and 4 carry a length and that many text bytes, and any
 * other type carries nothing.
 */
#include "kernel/BaseParameter.h"

#include <cstring>
#include <new>

#include "kernel/DebugLog.h"
#include "kernel/FileIO.h"
#include "kernel/Text.h"

BaseParameter::BaseParameter(const char* name)
    : BasePlugin(name), m_iType(ParamNone), m_pData(nullptr), m_iValue(0) {}

BaseParameter::BaseParameter(const char* name, int type, int value)
    : BasePlugin(name), m_iType(type), m_pData(nullptr), m_iValue(value) {}

// Uses the light base constructor, so a text parameter gets no children list or standard channels,
// unlike the other two constructors.
BaseParameter::BaseParameter(const char* name, int type, const char* text)
    : BasePlugin(), m_iType(type), m_pData(DuplicateText(text)), m_iValue(0) {
  SetName(name);
}

ClassCode BaseParameter::ClassId() { return StringToId("para"); }
int BaseParameter::Kind() { return KindParameter; }
BasePlugin* BaseParameter::Create(const char* name) { return new (std::nothrow) BaseParameter(name); }

bool BaseParameter::Save(Kernel*, FileIO* io) {
  DebugLog("BaseParameter::Save( type %d )\n", m_iType);
  io->WriteDataByte(m_iType, "type");
  // The payload is chosen from the low 8 bits only, so a type of 0x103 still saves its text.
  const int type = m_iType & 0xFF;
  if (type == ParamResourceName || type == ParamText || type == ParamString) {
    const int n = m_pData ? static_cast<int>(std::strlen(m_pData)) : 0;
    io->WriteDataInteger(n, "length");
    // No terminator is written; Load adds one.
    io->WriteDataString(m_pData, n, "data");
  } else if (type == ParamInteger) {
    io->WriteDataInteger(m_iValue, "value");
  }
  return true;
}

bool BaseParameter::Load(Kernel*, FileIO* io) {
  m_iType = io->ReadDataByte();
  if (m_iType == ParamInteger) {
    m_iValue = io->ReadDataInteger();
  } else if (HasText()) {
    int n = io->ReadDataInteger();
    if (n < 0) n = 0;  // the writer never stores one; read it as empty
    unsigned char* bytes = io->ReadDataString(n);
    if (!bytes) n = 0;
    // Zero-filled with 5 spare bytes, so the text ends in a zero byte even when the stored bytes
    // carry none, and a failed read gives an empty text.
    char* text = new char[static_cast<size_t>(n) + 5]();
    if (bytes) std::memcpy(text, bytes, static_cast<size_t>(n));
    delete[] bytes;
    delete[] m_pData;
    m_pData = text;
  }
  return true;
}
