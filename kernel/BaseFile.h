#pragma once
#include <cstdint>

class FileSystem;

// A byte file over memory it does not own, with little-endian typed reads.
// Bytes outside [0, size) read as 0 and still advance the position.
class BaseFile {
 public:
  BaseFile(FileSystem* owner, const char* name);
  BaseFile(const void* data, int size);
  virtual ~BaseFile() = default;

  virtual const char* GetName();
  virtual void Seek(int offset, int whence);
  virtual int GetSize();
  virtual int Tell();
  virtual void Reserved4();
  virtual int Write(const void* data, int length);
  virtual void WriteByte(uint32_t value);
  virtual void Reserved7(uint32_t);
  virtual void Reserved8(uint32_t);
  virtual void WriteString(const char* text);
  virtual void Reserved10(uint32_t);
  // New buffer (new[]) owned by the caller; null here.
  virtual unsigned char* Read(int length);
  virtual int32_t ReadInt32();
  virtual unsigned char ReadByte();
  virtual float ReadFloat();
  // New text (new[]) owned by the caller, at most 255 characters; the rest
  // of a longer text is consumed up to its zero byte. Null without data.
  virtual char* ReadString();
  virtual uint16_t ReadU16();

  FileSystem* m_pOwner;
  char m_szName[128];
  int m_iSize;
  int m_iPosition;
  const unsigned char* m_pData;

 protected:
  // Byte at pos, or 0 outside the data; pos may be any value.
  unsigned char ByteAt(int64_t pos) const;
  // Sets the position, saturated to the int range.
  void SetPosition(int64_t pos);
  // Reads through ReadByte into a zeroed buffer of capacity bytes.
  char* ReadTerminated(int capacity);
};
