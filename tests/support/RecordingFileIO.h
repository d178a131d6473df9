#pragma once
// A FileIO that records the tokens written to it and replays them to the
// readers, in order, for save and load tests. Readers consume the next
// token whatever its kind, as the real reader does.
#include <string>
#include <vector>

#include "kernel/FileIO.h"

struct RecordedToken {
  enum Kind { Open, Close, Param, BeginCustom, EndCustom, Byte, String, Int, Float };
  Kind kind;
  std::string name;
  std::string text;  // parameter value or string bytes
  int i = 0;
  float f = 0.0f;
};

class RecordingFileIO : public FileIO {
 public:
  int Kind() override { return KindFileFormat; }

  void OpenElement(const char* name) override;
  void CloseElement() override;
  void WriteParameter(const char* name, const char* value) override;
  void WriteParameterFloat(const char* name, float value) override;
  void WriteParameterInt(const char* name, int value) override;
  void BeginCustomData() override;
  void EndCustomData() override;
  void WriteDataByte(int value, const char* name) override;
  void WriteDataString(const void* data, int length, const char* name) override;
  void WriteDataInteger(int value, const char* name) override;
  void WriteDataFloat(float value, const char* name) override;
  void ReadOpenElement(const char* name) override;
  void ReadCloseElement() override;
  void ReadBeginCustomData() override;
  void ReadEndCustomData() override;
  char* ReadParameter(const char* name) override;
  float ReadParameterFloat(const char* name) override;
  int ReadParameterInt(const char* name) override;
  unsigned char ReadDataByte() override;
  unsigned char* ReadDataString(int length) override;
  int ReadDataInteger() override;
  float ReadDataFloat() override;
  bool AtEnd() override { return cursor >= tokens.size(); }

  // One line per token: "open keyframes", "close", "byte type 3",
  // "int numkeys 1", "float min -1e+08", "string data 'abc'", "param width 640".
  std::string Dump() const;
  // Replays from the first token again.
  void Rewind() { cursor = 0; }

  std::vector<RecordedToken> tokens;
  size_t cursor = 0;
  int readsPastEnd = 0;

 private:
  const RecordedToken* Next();
  void Push(RecordedToken::Kind kind, const char* name);
};
