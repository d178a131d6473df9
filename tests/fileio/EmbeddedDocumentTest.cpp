// The document compiled into the executable: text ending in one zero byte.
// What it holds, the production, is tested in tests/production.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/fileio/DocumentKit.h"
#include "fileio/EmbeddedDocument.h"
#include "fileio/FXML_FileIO.h"
#include "kernel/Kernel.h"
#include "fileio/MemoryFileSystem.h"
#include "kernel/NamedList.h"

namespace {

// Builds a string of exactly the reported length, leaving out the trailing zero, so the text
// checks below see only the text.
std::string Embedded() {
  return std::string(static_cast<const char*>(EmbeddedDocument()),
                     static_cast<size_t>(EmbeddedDocumentLength()));
}

TEST(EmbeddedDocument, IsTheTextFollowedByOneZeroByte) {
  const char* block = static_cast<const char*>(EmbeddedDocument());
  const int n = EmbeddedDocumentLength();
  ASSERT_GT(n, 0);
  // strlen stops at the first zero byte, so equality with n means the first zero is at index n and
  // none lies inside the text.
  EXPECT_EQ(std::strlen(block), static_cast<size_t>(n)) << "no zero byte inside the text";
  EXPECT_EQ(block[n], '\0');
  const std::string text = Embedded();
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u);
  // The closing tag and its line feed are the last 8 bytes of the text.
  EXPECT_EQ(text.substr(text.size() - 8), "</demo>\n");
  EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST(EmbeddedDocument, FactoriesRegisterTheirClasses) {
  Kernel* kernel = NewTestKernel();
  // Both factories run before CreateObject so that it can make objects of their classes by their
  // id strings.
  CreateClass_fsME(kernel);
  CreateClass_fXML(kernel);
  BasePlugin* fs = kernel->CreateObject("fsME", "files");
  ASSERT_NE(fs, nullptr);
  EXPECT_EQ(fs->ClassId(), StringToId("fsME"));
  EXPECT_EQ(fs->Kind(), 5);
  BasePlugin* reader = kernel->CreateObject("fXML", "reader");
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->ClassId(), StringToId("fXML"));
  EXPECT_EQ(reader->Kind(), 6);
  // The file system it makes opens the block it is given.
  BaseFile* file = static_cast<MemoryFileSystem*>(fs)->Open("abc");
  // Size 3 counts the bytes of "abc" before the literal's terminating zero.
  EXPECT_EQ(file->GetSize(), 3);
  EXPECT_EQ(file->ReadByte(), 'a');
  delete file;
  delete reader;
  delete fs;
  DiscardKernel(kernel);
}

}  // namespace
