#include "fileio/EmbeddedDocument.h"

// Defined by EmbeddedDocument.S around the included data file.
extern "C" const char fxml_embedded_document[];
extern "C" const char fxml_embedded_document_end[];

const void* EmbeddedDocument() { return fxml_embedded_document; }

int EmbeddedDocumentLength() {
  return static_cast<int>(fxml_embedded_document_end - fxml_embedded_document) - 1;
}
