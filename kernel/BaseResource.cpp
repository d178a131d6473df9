/*
 * Implements the byte-block resource. Its bytes are one new[] buffer the resource owns, replaced
 * through ReplaceData and stored as a type byte, a length and the bytes. They are exposed through
 * a file reader over the same memory.
 */
#include "kernel/BaseResource.h"

#include <cstring>
#include <new>

#include "kernel/BaseFile.h"
#include "kernel/DebugLog.h"
#include "kernel/FileIO.h"
#include "kernel/Text.h"

// Resources carry no channels, so the standard ones are never made.
BaseResource::BaseResource(const char* name)
    : BasePlugin(name, NoStandardChannels{}), m_iType(0), m_iLength(0), m_pData(nullptr) {}

// Takes ownership of data and frees the old buffer; every caller here passes a length of 0 with
// null data.
void BaseResource::ReplaceData(unsigned char* data, int length) {
  delete[] m_pData;
  m_pData = data;
  m_iLength = length;
}

bool BaseResource::Deinit() {
  delete[] m_pData;
  m_pData = nullptr;  // the length stays, as callers may still ask for it
  return true;
}

ClassCode BaseResource::ClassId() { return StringToId("rsrc"); }
int BaseResource::Kind() { return KindResource; }
BasePlugin* BaseResource::Create(const char* name) { return new (std::nothrow) BaseResource(name); }

bool BaseResource::Load(Kernel*, FileIO* io) {
  Deinit();
  m_iType = io->ReadDataByte();
  int length = io->ReadDataInteger();
  if (length < 0) length = 0;  // never written; read as empty
  unsigned char* data = io->ReadDataString(length);
  // A failed read leaves an empty resource, not a length without bytes.
  ReplaceData(data, data ? length : 0);
  return true;
}

bool BaseResource::Save(Kernel*, FileIO* io) {
  // Data released by Deinit is saved as empty rather than read from null.
  const int length = m_pData ? m_iLength : 0;
  io->WriteDataByte(m_iType, "type");
  io->WriteDataInteger(length, "length");
  io->WriteDataString(m_pData, length, "data");
  return true;
}

bool BaseResource::SetData(const void* data, int length) {
  // Null data or a negative length gives an empty resource. The bytes are copied, so the caller
  // keeps its buffer.
  if (!data || length < 0) length = 0;
  unsigned char* copy = nullptr;
  if (length > 0) {
    copy = new unsigned char[length];
    std::memcpy(copy, data, static_cast<size_t>(length));
  }
  ReplaceData(copy, length);
  return false;
}

bool BaseResource::ImportFromFile(BaseFile* file) {
  if (!file) return false;
  int length = file->GetSize();
  // Reads GetSize bytes into a new buffer this resource then owns. An empty file or a null read
  // leaves the resource empty, and a null file keeps the old data.
  unsigned char* data = length > 0 ? file->Read(length) : nullptr;
  ReplaceData(data, data ? length : 0);
  DebugLog("BaseResource imported data from file, %d bytes at %X.\n", m_iLength,
           AddressBits(m_pData));
  return false;
}

bool BaseResource::ExportToFile(BaseFile* file) {
  if (file && m_pData) file->Write(m_pData, m_iLength);
  return false;
}

int BaseResource::GetSize() { return m_iLength; }
const unsigned char* BaseResource::GetData() { return m_pData; }

BaseFile* BaseResource::GetFileReader() {
  DebugLog("BaseResource getting filereader, %d bytes at %X.\n", m_iLength, AddressBits(m_pData));
  // The reader views the resource's buffer without copying it; without data it is an empty reader.
  return new BaseFile(m_pData, m_pData ? m_iLength : 0);
}
