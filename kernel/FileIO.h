#pragma once
#include "kernel/BasePlugin.h"

// Sequential writer and reader of document tokens: elements, named
// parameters and typed data items. A Load calls the readers matching, one
// for one and in order, the writers its Save called; readers consume the
// next item and compare no names.
//
// Binary contract: the operations follow BasePlugin's in the virtual table
// in this order (AtEnd, ours, last); plug-in file formats and every Load and
// Save in a plug-in library rely on it. Append only.
class FileIO : public BasePlugin {
 public:
  FileIO() : BasePlugin() {}

  virtual void OpenElement(const char* name) = 0;
  virtual void CloseElement() = 0;
  virtual void WriteParameter(const char* name, const char* value) = 0;
  virtual void WriteParameterFloat(const char* name, float value) = 0;
  virtual void WriteParameterInt(const char* name, int value) = 0;
  virtual void BeginCustomData() = 0;
  virtual void EndCustomData() = 0;
  virtual void WriteDataByte(int value, const char* name) = 0;
  // Exactly length bytes of any value; data may be null when length is 0.
  virtual void WriteDataString(const void* data, int length, const char* name) = 0;
  virtual void WriteDataInteger(int value, const char* name) = 0;
  virtual void WriteDataFloat(float value, const char* name) = 0;
  virtual void ReadOpenElement(const char* name) = 0;
  virtual void ReadCloseElement() = 0;
  virtual void ReadBeginCustomData() = 0;
  virtual void ReadEndCustomData() = 0;
  // New text (new[]) owned by the caller.
  virtual char* ReadParameter(const char* name) = 0;
  virtual float ReadParameterFloat(const char* name) = 0;
  virtual int ReadParameterInt(const char* name) = 0;
  virtual unsigned char ReadDataByte() = 0;
  // New buffer (new[]) of exactly length bytes, zero-filled where the stored
  // item is shorter; null for length 0, and null (ending the read) when the
  // stream cannot hold that many bytes.
  virtual unsigned char* ReadDataString(int length) = 0;
  virtual int ReadDataInteger() = 0;
  virtual float ReadDataFloat() = 0;

  // True once the stream has nothing more to read (or reading failed), so
  // counts taken from a damaged document cannot run past its end.
  virtual bool AtEnd() { return false; }
};
