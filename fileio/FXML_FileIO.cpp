#include "fileio/FXML_FileIO.h"

#include <cstring>
#include <new>
#include <typeinfo>

#include "fileio/MemoryFile.h"
#include "kernel/BaseFile.h"
#include "kernel/Kernel.h"

FXML_FileIO::FXML_FileIO()
    : FileIO(), m_pStream(nullptr), m_pCurrentKernel(nullptr), m_iDepth(0), m_bFailed(false),
      m_pInPlaceStream(nullptr), m_iIndentGuess(0), m_iRefusedOpen(0), m_bWriteOverflow(false) {
  std::memset(m_szElementStack, 0, sizeof m_szElementStack);
}

ClassCode FXML_FileIO::ClassId() { return StringToId("fXML"); }
int FXML_FileIO::Kind() { return KindFileFormat; }
const char* FXML_FileIO::Description() { return "XML File (*.xml)|*.xml"; }
BasePlugin* FXML_FileIO::Create(const char*) { return new (std::nothrow) FXML_FileIO(); }

void FXML_FileIO::SetStream(BaseFile* stream) {
  m_pStream = stream;
  m_bFailed = false;
  // Only these two classes are known to keep BaseFile's own reads, seeks
  // and size, so only their bytes are read in place; any other class gets
  // one ReadByte call per byte.
  const bool inPlace = stream && (typeid(*stream) == typeid(MemoryFile) ||
                                 typeid(*stream) == typeid(BaseFile));
  m_pInPlaceStream = inPlace ? stream : nullptr;
}

extern "C" void CreateClass_fXML(void* kernel) {
  if (kernel) static_cast<Kernel*>(kernel)->RegisterPluginClass(new FXML_FileIO());
}
