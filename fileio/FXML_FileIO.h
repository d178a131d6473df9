#pragma once
#include <cstddef>
#include <string>

#include "kernel/FileIO.h"

class BaseFile;
class BaseResource;

// The project document's text form: one token per line, tab-indented,
// LF-terminated. The writer emits the exact layout; the reader is a
// sequential scanner over that layout that consumes one line per call and
// compares no names.
//
// The document is outside input. The reader never reads outside the
// stream's data: the first read that would is refused and marks the reader
// failed; from then on every reader returns 0, an empty text or null at once
// and AtEnd() answers true, so Load ends with false.
class FXML_FileIO : public FileIO {
 public:
  static constexpr int kStackDepth = 100;       // elements the writer can keep open
  static constexpr int kStackNameSize = 100;    // bytes per remembered element name
  // Node levels Load accepts (the root is level 1): as deep as Save can
  // write back within the writer's element stack.
  static constexpr int kMaxNodeLevels = 47;
  // Bytes of the text ReadParameter returns: at most 511 decoded bytes.
  static constexpr int kParameterSize = 512;
  static constexpr char kFirstLine[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

  FXML_FileIO();

  ClassCode ClassId() override;
  int Kind() override;
  const char* Description() override;
  bool Load(Kernel* kernel, FileIO* io) override;
  bool Save(Kernel* kernel, FileIO* io) override;
  BasePlugin* Create(const char* name) override;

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
  // New 512-byte text; values of more than 511 decoded bytes are cut there
  // and the rest of the value is consumed.
  char* ReadParameter(const char* name) override;
  float ReadParameterFloat(const char* name) override;
  int ReadParameterInt(const char* name) override;
  unsigned char ReadDataByte() override;
  unsigned char* ReadDataString(int length) override;
  int ReadDataInteger() override;
  float ReadDataFloat() override;
  // True once a read ran into the end of the data or the document was found
  // damaged (a string item whose length does not match its text).
  bool AtEnd() override;

  // Not owned; clears the failed state.
  void SetStream(BaseFile* stream);

  BaseFile* m_pStream;
  Kernel* m_pCurrentKernel;
  int m_iDepth;
  char m_szElementStack[kStackDepth][kStackNameSize];

 private:
  // ---- writer ----
  // Indentation, then the text and its line feed (appended to it).
  void WriteLine(std::string& text);
  void WriteDataLine(const char* type, const char* name, const char* value, size_t length);

  // ---- scanner ----
  // Runs one reader call: op(bytes) with a byte source over the stream
  // from its position, or `failed` at once without a stream or once the
  // reader has failed. The source reads the bytes in place when the
  // stream's class is known to serve them as stored, else through one
  // ReadByte call per byte; both give the same results.
  template <class R, class Op>
  R Scan(R failed, Op op);
  // The document's first line; false without a stream.
  bool ReadFirstLine();
  // ReadParameter into the caller's buffer of kParameterSize bytes.
  void ReadParameterInto(char* out);

  // ---- document ----
  bool LoadNode(BasePlugin* node, BasePlugin* parent, int level);
  template <class Slot, int N>
  bool LoadEntries(Slot* (&slots)[N], const char* countName);
  bool LoadChannelEntries(BasePlugin* owner);
  bool LoadParameterEntries(BasePlugin* owner);
  bool LoadResource(BaseResource* resource);
  void SaveNode(BasePlugin* node);
  void SaveChannelEntries(BasePlugin* owner);
  void SaveParameterEntries(BasePlugin* owner);
  void SaveResource(BaseResource* resource);

  bool m_bFailed;
  BaseFile* m_pInPlaceStream;  // the stream when its class serves bytes as stored
  int m_iIndentGuess;          // the in-place reader's: the last line's tabs
  int m_iRefusedOpen;  // elements opened beyond the stack, not written
  bool m_bWriteOverflow;
};

extern "C" void CreateClass_fXML(void* kernel);
