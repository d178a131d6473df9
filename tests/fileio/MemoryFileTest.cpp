/*
 * Tests a file that reads in place from a zero-terminated block in memory, the file system that
 * hands such files out, and the identity of the file system and the XML reader class. A table of
 * cases runs against the same four-byte block twice: once opened by looking for its zero, once
 * opened with the zero's position already given. In both, the file must keep its owner and point
 * at the caller's block, and every case must give the same results. Further tests cover an unknown
 * length, a null block, separate positions for two files and the cap on string reads.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <typeinfo>

#include "fileio/FXML_FileIO.h"
#include "fileio/MemoryFile.h"
#include "fileio/MemoryFileSystem.h"

namespace {

// The zero at index 2 ends the file, so its size is 2 and the 'z' after it is never read as data.
const char kBlock[] = {'a', 'b', 0, 'z'};

struct FileCase {
  const char* label;
  std::function<void(BaseFile&)> run;
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.label; }

const FileCase kCases[] = {
    {"size counts bytes before the zero",
     [](BaseFile& f) {
       EXPECT_EQ(f.GetSize(), 2);
       EXPECT_STREQ(f.GetName(), "apa");
       EXPECT_EQ(f.Tell(), 0);
     }},
    {"bytes, then zero at the end",
     [](BaseFile& f) {
       EXPECT_EQ(f.ReadByte(), 'a');
       EXPECT_EQ(f.ReadByte(), 'b');
       EXPECT_EQ(f.ReadByte(), 0);
       EXPECT_EQ(f.Tell(), 3);
       // Position 3 lies past the terminator, and the read gives 0 there instead of kBlock[3], the
       // 'z'.
       EXPECT_EQ(f.ReadByte(), 0) << "the byte after the terminator is not part of the file";
     }},
    {"seek whence 2 counts back from the end",
     [](BaseFile& f) {
       // Whence 2 sets the position to size minus offset: 2 - 1 = 1.
       f.Seek(1, 2);
       EXPECT_EQ(f.Tell(), 1);
       EXPECT_EQ(f.ReadByte(), 'b');
     }},
    {"seek whence 0, 1 and others",
     [](BaseFile& f) {
       f.Seek(1, 0);
       f.Seek(1, 1);
       EXPECT_EQ(f.Tell(), 2);
       // A whence other than 0, 1 or 2 leaves the position unchanged.
       f.Seek(0, 7);
       EXPECT_EQ(f.Tell(), 2);
     }},
    {"write stores nothing and reports the length",
     [](BaseFile& f) {
       EXPECT_EQ(f.Write("12345", 5), 5);
       EXPECT_EQ(f.GetSize(), 2);
       EXPECT_EQ(f.Tell(), 0);
       EXPECT_EQ(f.ReadByte(), 'a');
     }},
    {"read copies, zeros past the end",
     [](BaseFile& f) {
       f.Seek(1, 0);
       // Read returns a new array of 3 bytes that the caller frees with delete[]: position 1 gives
       // 'b', position 2 the terminator, and position 3 is past the size and reads 0. The position
       // still advances by 3.
       unsigned char* c = f.Read(3);
       ASSERT_NE(c, nullptr);
       EXPECT_EQ(c[0], 'b');
       EXPECT_EQ(c[1], 0);
       EXPECT_EQ(c[2], 0);
       c[0] = 'X';
       EXPECT_EQ(kBlock[1], 'b');
       delete[] c;
       EXPECT_EQ(f.Tell(), 4);
     }},
    {"read from before the data copies only the overlap",
     [](BaseFile& f) {
       // The 4 bytes cover positions -3 to 0, and only position 0 holds data, so the result is
       // three zeros then 'a', with the position ending at 1.
       f.Seek(5, 2);  // position -3
       unsigned char* c = f.Read(4);
       EXPECT_EQ(std::memcmp(c, "\0\0\0a", 4), 0);
       delete[] c;
       EXPECT_EQ(f.Tell(), 1);
     }},
    {"negative read length gives nothing",
     [](BaseFile& f) {
       EXPECT_EQ(f.Read(-1), nullptr);
       EXPECT_EQ(f.Tell(), 0);
     }},
    {"typed reads at a negative position read zeros",
     [](BaseFile& f) {
       // The first 16-bit read covers positions -2 and -1, so it is all zeros; the second covers 0
       // and 1 with the first byte low, giving 'a' | 'b' << 8.
       f.Seek(4, 2);  // position -2
       EXPECT_EQ(f.ReadU16(), 0);
       EXPECT_EQ(f.ReadU16(), 'a' | 'b' << 8);
     }},
    {"read string up to the zero",
     [](BaseFile& f) {
       // ReadString copies the bytes up to the zero into a new array and moves past the zero, to
       // position 3.
       char* s = f.ReadString();
       EXPECT_STREQ(s, "ab");
       delete[] s;
       EXPECT_EQ(f.Tell(), 3);
     }},
};

class MemoryFileOps : public testing::TestWithParam<FileCase> {};

TEST_P(MemoryFileOps, Behaves) {
  MemoryFileSystem fs;
  BaseFile* f = fs.Open(kBlock);
  EXPECT_EQ(f->m_pOwner, &fs);
  // The file reads the caller's block in place, so kBlock must outlive it.
  EXPECT_EQ(f->m_pData, reinterpret_cast<const unsigned char*>(kBlock)) << "no copy";
  GetParam().run(*f);
  delete f;
}

// Opened with the length at which its zero is known to lie, the file is the
// same file.
TEST_P(MemoryFileOps, BehavesTheSameOpenedWithItsKnownLength) {
  MemoryFileSystem fs;
  BaseFile* f = fs.OpenText(kBlock, 2);
  EXPECT_EQ(typeid(*f), typeid(MemoryFile));
  EXPECT_EQ(f->m_pOwner, &fs);
  EXPECT_EQ(f->m_pData, reinterpret_cast<const unsigned char*>(kBlock)) << "no copy";
  GetParam().run(*f);
  delete f;
}

INSTANTIATE_TEST_SUITE_P(Block, MemoryFileOps, testing::ValuesIn(kCases));

TEST(MemoryFile, AnUnknownLengthIsLookedFor) {
  MemoryFileSystem fs;
  // A length of -1 makes the file look for the zero itself, which it finds at 2.
  BaseFile* f = fs.OpenText(kBlock, -1);
  EXPECT_EQ(f->GetSize(), 2);
  delete f;
  MemoryFile none(nullptr, nullptr, 5);
  EXPECT_EQ(none.GetSize(), 0) << "no block, no data, whatever the length";
}

TEST(MemoryFile, BaseFileCountsSeekFromTheEndForward) {
  // Unlike the memory file, the plain base file counts whence 2 forward: 2 + 1 = 3.
  BaseFile plain(kBlock, 2);
  plain.Seek(1, 2);
  EXPECT_EQ(plain.Tell(), 3);
}

TEST(MemoryFile, TwoFilesKeepTheirOwnPositions) {
  MemoryFileSystem fs;
  BaseFile* a = fs.Open(kBlock);
  // Reserved12 also opens the block, as a second file with its own position.
  BaseFile* b = fs.Reserved12(kBlock);
  EXPECT_EQ(a->ReadByte(), 'a');
  EXPECT_EQ(b->ReadByte(), 'a');
  EXPECT_EQ(a->ReadByte(), 'b');
  EXPECT_EQ(b->Tell(), 1);
  delete a;
  delete b;
}

TEST(MemoryFile, LongStringStopsAfter999Bytes) {
  const std::string text(1500, 'x');
  MemoryFile f(nullptr, text.c_str());
  char* s = f.ReadString();
  // Of the 1500 bytes only 999 are copied, and the position stops there with no terminator
  // consumed.
  EXPECT_EQ(std::strlen(s), 999u);
  EXPECT_EQ(f.Tell(), 999);
  delete[] s;
}

TEST(MemoryFile, NullBlockIsAnEmptyFile) {
  MemoryFile f(nullptr, nullptr);
  EXPECT_EQ(f.GetSize(), 0);
  EXPECT_EQ(f.ReadByte(), 0);
  EXPECT_EQ(f.ReadString(), nullptr);
  EXPECT_EQ(f.Read(2), nullptr);
  f.Seek(3, 0);
  EXPECT_EQ(f.Tell(), 0);
}

TEST(MemoryFileSystem, Identity) {
  MemoryFileSystem fs;
  EXPECT_EQ(fs.ClassId(), StringToId("fsME"));
  EXPECT_EQ(fs.Kind(), 5);
  EXPECT_STREQ(fs.Description(), "Memory FileSystem");
  EXPECT_FALSE(fs.Load(nullptr, nullptr));
  EXPECT_FALSE(fs.Save(nullptr, nullptr));
  EXPECT_EQ(fs.Reserved13(1), nullptr);
  EXPECT_EQ(fs.Reserved17(1, 2), 0u);
  EXPECT_EQ(fs.Reserved18(), 0u);
  // Create makes a fresh object of the same class; its argument does not become the new object's
  // name.
  BasePlugin* made = fs.Create("ignored");
  EXPECT_EQ(made->ClassId(), StringToId("fsME"));
  EXPECT_STREQ(made->m_szName, "");
  delete made;
}

TEST(FXML_FileIO, Identity) {
  FXML_FileIO io;
  EXPECT_EQ(io.ClassId(), StringToId("fXML"));
  EXPECT_EQ(io.Kind(), 6);
  EXPECT_STREQ(io.Description(), "XML File (*.xml)|*.xml");
  BasePlugin* made = io.Create("xmlreader");
  EXPECT_EQ(made->ClassId(), StringToId("fXML"));
  EXPECT_STREQ(made->m_szName, "");
  delete made;
}

}  // namespace
