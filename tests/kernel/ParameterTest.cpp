/*
 * Checks how BaseParameter writes and reads itself through RecordingFileIO, and how it is
 * constructed. RecordingFileIO keeps each written item as a token that a later read consumes in
 * order. Each saved parameter is loaded back from the same recording and must consume every token,
 * so Save and Load agree on the item sequence for each type tested.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "kernel/BaseParameter.h"
#include "tests/support/KernelTeardown.h"
#include "tests/support/RecordingFileIO.h"

namespace {

// A parameter, its description, and the exact dump its Save must produce.
struct SaveCase {
  const char* what;
  Owned<BaseParameter> param;
  const char* tokens;
};

TEST(BaseParameter, SaveTable) {
  // The text types 1, 3 and 4 write a type byte, a length and the characters, and an integer
  // writes its value. Type 0 and the unknown type 7 write only the type byte. A null resource name
  // is saved as length 0 with empty data.
  const SaveCase cases[] = {
      {"text", Owned<BaseParameter>(new BaseParameter("p", ParamText, "abc")),
       "byte type 3\nint length 3\nstring data 'abc'\n"},
      {"resource name without text",
       Owned<BaseParameter>(new BaseParameter("p", ParamResourceName, static_cast<const char*>(nullptr))),
       "byte type 1\nint length 0\nstring data ''\n"},
      {"integer", Owned<BaseParameter>(new BaseParameter("p", ParamInteger, 256)),
       "byte type 2\nint value 256\n"},
      {"none", Owned<BaseParameter>(new BaseParameter("p")), "byte type 0\n"},
      {"unknown type", Owned<BaseParameter>(new BaseParameter("p", 7, 99)), "byte type 7\n"},
      {"string", Owned<BaseParameter>(new BaseParameter("p", ParamString, "x y")),
       "byte type 4\nint length 3\nstring data 'x y'\n"},
  };
  for (const SaveCase& c : cases) {
    RecordingFileIO io;
    EXPECT_TRUE(c.param->Save(nullptr, &io)) << c.what;
    EXPECT_EQ(io.Dump(), c.tokens) << c.what;
    // Loading reads exactly what was written.
    Scoped<BaseParameter> loaded("q");
    EXPECT_TRUE(loaded.Load(nullptr, &io));
    EXPECT_EQ(io.cursor, io.tokens.size()) << c.what;
    EXPECT_EQ(loaded.m_iType, c.param->m_iType) << c.what;
  }
}

TEST(BaseParameter, TextIsLoadedIntoABufferFiveBytesLonger) {
  Scoped<BaseParameter> src("p", ParamText, "abc");
  RecordingFileIO io;
  src.Save(nullptr, &io);
  Scoped<BaseParameter> dst("q");
  dst.Load(nullptr, &io);
  ASSERT_NE(dst.m_pData, nullptr);
  // The three text bytes are followed by five zero bytes, so the loaded text is terminated and
  // padded.
  EXPECT_EQ(std::memcmp(dst.m_pData, "abc\0\0\0\0\0", 8), 0);
}

TEST(BaseParameter, MissingTextLoadsAsEmptyText) {
  Scoped<BaseParameter> src("p", ParamResourceName, static_cast<const char*>(nullptr));
  // Clearing m_pData makes Save write a missing text. Load must still give a readable empty
  // string, not null.
  delete[] src.m_pData;
  src.m_pData = nullptr;
  RecordingFileIO io;
  src.Save(nullptr, &io);
  Scoped<BaseParameter> dst("q");
  dst.Load(nullptr, &io);
  ASSERT_NE(dst.Text(), nullptr);
  EXPECT_STREQ(dst.Text(), "");
}

// A length of -7 yields empty text, yet the data item is still read, so the next integer, 5, comes
// next.
TEST(BaseParameter, NegativeStoredLengthReadsAsEmptyAndKeepsStep) {
  RecordingFileIO io;
  io.WriteDataByte(3, "type");
  io.WriteDataInteger(-7, "length");
  io.WriteDataString("ignored", 7, "data");
  io.WriteDataInteger(5, "next");
  Scoped<BaseParameter> p("p");
  p.Load(nullptr, &io);
  EXPECT_STREQ(p.Text(), "");
  EXPECT_EQ(io.ReadDataInteger(), 5);
}

TEST(BaseParameter, Identity) {
  Scoped<BaseParameter> p("p");
  EXPECT_EQ(p.ClassId(), StringToId("para"));
  EXPECT_EQ(p.Kind(), KindParameter);
  EXPECT_NE(p.m_pChildren, nullptr);  // named constructor
  Scoped<BaseParameter> t("t", ParamText, "x");
  EXPECT_EQ(t.m_pChildren, nullptr);  // light constructor
  EXPECT_STREQ(t.m_szName, "t");
  // Create makes a fresh parameter of the same kind that carries only the given name.
  Owned<BasePlugin> made(p.Create("m"));
  EXPECT_STREQ(made->m_szName, "m");
  EXPECT_EQ(made->Kind(), KindParameter);
}

}  // namespace
