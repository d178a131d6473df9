// Reading back each written line, the scanner's tolerances, and its bounds
// at the end of the data.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "tests/fileio/DocumentKit.h"
#include "fileio/FXML_FileIO.h"
#include "fileio/MemoryFile.h"

namespace {

// A reader over text, through a memory file (the direct string path) or a
// guarded plain file (byte by byte).
struct Reader {
  // The file points into the Reader's own copy of the text: the memory file at its zero-terminated
  // c_str, the guarded file at its bytes with the size and no terminator. The file therefore must
  // not outlive the Reader.
  explicit Reader(const std::string& t, bool guarded = false) : text(t) {
    if (guarded)
      file = new GuardedFile(text.data(), static_cast<int>(text.size()));
    else
      file = new MemoryFile(nullptr, text.c_str());
    // Every read call on io takes its bytes from this file.
    io.SetStream(file);
  }
  ~Reader() { delete file; }
  // Counts the reads the guarded file saw outside the data; a memory file counts none.
  int Outside() const {
    auto* g = dynamic_cast<GuardedFile*>(file);
    return g ? g->readsOutside : 0;
  }
  std::string text;
  BaseFile* file;
  FXML_FileIO io;
};

// ReadParameter returns a new array that the caller frees. The tests pass "x" for lines with any
// parameter name, and Param copies the value into a string before freeing it.
std::string Param(FXML_FileIO& io) {
  char* v = io.ReadParameter("x");
  std::string s(v);
  delete[] v;
  return s;
}

TEST(TokenReader, ReadsBackWhatTheWriterWrote) {
  // The same document is read through both file kinds, and each must give the same values and
  // positions.
  for (bool guarded : {false, true}) {
    CaptureFile out;
    FXML_FileIO w;
    w.SetStream(&out);
    const unsigned char bytes[] = {0x00, 'A', 0xFF, '"', '&', '\n'};
    w.OpenElement("demo");
    // The value holds a blank, an underscore, a high byte, a quote and angle brackets, all of
    // which must come back unchanged after escaping.
    w.WriteParameter("name", "x_y \xE9\"<>");
    w.WriteParameterFloat("width", -640.5f);
    w.WriteParameterInt("count", -123456);
    w.WriteDataByte(300, "type");
    w.WriteDataString(bytes, 6, "data");
    w.WriteDataInteger(2147483647, "length");
    w.WriteDataFloat(-1e8f, "min");
    w.WriteDataFloat(0.125f, "time");
    w.WriteDataString(nullptr, 0, "empty");
    w.CloseElement();

    Reader r(out.text, guarded);
    r.io.ReadOpenElement("demo");
    EXPECT_EQ(Param(r.io), "x_y \xE9\"<>");
    EXPECT_EQ(r.io.ReadParameterFloat("width"), -640.5f);
    EXPECT_EQ(r.io.ReadParameterInt("count"), -123456);
    // The writer kept only the low 8 bits of 300: 300 - 256 = 44.
    EXPECT_EQ(r.io.ReadDataByte(), 44);
    unsigned char* s = r.io.ReadDataString(6);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::memcmp(s, bytes, 6), 0);
    delete[] s;
    EXPECT_EQ(r.io.ReadDataInteger(), 2147483647);
    EXPECT_EQ(r.io.ReadDataFloat(), -1e8f);
    EXPECT_EQ(r.io.ReadDataFloat(), 0.125f);
    // An empty string item reads back as null, not as an empty array.
    EXPECT_EQ(r.io.ReadDataString(0), nullptr);
    r.io.ReadCloseElement();
    // Reading the last line whole does not count as reaching the end of the data.
    EXPECT_FALSE(r.io.AtEnd()) << "guarded " << guarded;
    EXPECT_EQ(r.file->Tell(), static_cast<int>(out.text.size()));
    EXPECT_EQ(r.Outside(), 0);
  }
}

struct ToleranceCase {
  const char* label;
  std::string text;
  // Reads and checks; returns the position expected afterwards, or -1 for
  // the start of the line after it (marked by an X).
  int (*run)(FXML_FileIO& io);
};
void PrintTo(const ToleranceCase& c, std::ostream* os) { *os << c.label; }

// Each case holds one line followed by an X. Most cases must consume exactly that line, despite
// text that the reader does not check.
const ToleranceCase kTolerance[] = {
    {"element name not compared", "<rootnode>\nX",
     [](FXML_FileIO& io) {
       io.ReadOpenElement("demo");
       return -1;
     }},
    {"close element consumes any close line", "\t\t</whatever>\nX",
     [](FXML_FileIO& io) {
       io.ReadCloseElement();
       return -1;
     }},
    {"empty string item consumes the line", "<data type=\"string\" name=\"data\" value=\"\"/>\nX",
     [](FXML_FileIO& io) {
       EXPECT_EQ(io.ReadDataString(0), nullptr);
       return -1;
     }},
    {"integer reader on a float line", "<data type=\"float\" name=\"time\" value=\"2.50000000\"/>\nX",
     [](FXML_FileIO& io) {
       // The float text 2.5 is read by the integer reader and gives 2.
       EXPECT_EQ(io.ReadDataInteger(), 2);
       return -1;
     }},
    {"float reader on a byte line", "<data type=\"byte\" name=\"t\" value=\"7\"/>\nX",
     [](FXML_FileIO& io) {
       EXPECT_EQ(io.ReadDataFloat(), 7.0f);
       return -1;
     }},
    {"non-hex escape digit counts as 0", "<parameter name=\"v\" value=\"&#xZ1;&#x4a;\"/>\nX",
     [](FXML_FileIO& io) {
       // Z is not a hex digit and counts as 0, so &#xZ1; gives 0x01. Lower-case hex digits are
       // read, so &#x4a; gives 'J'.
       EXPECT_EQ(Param(io), "\x01J");
       return -1;
     }},
    {"unreadable number gives 0", "<parameter name=\"n\" value=\"abc\"/>\nX",
     [](FXML_FileIO& io) {
       EXPECT_EQ(io.ReadParameterInt("n"), 0);
       return -1;
     }},
    {"out-of-range integer saturates", "<data type=\"integer\" name=\"n\" value=\"99999999999\"/>\nX",
     [](FXML_FileIO& io) {
       // 99999999999 is past the int range and is clamped to 2147483647.
       EXPECT_EQ(io.ReadDataInteger(), 2147483647);
       return -1;
     }},
    {"unescaped minus in a parameter is read", "<parameter name=\"f\" value=\"-2\"/>\nX",
     [](FXML_FileIO& io) {
       // The writer escapes a minus in parameters, but a plain minus is read as well.
       EXPECT_EQ(io.ReadParameterFloat("f"), -2.0f);
       return -1;
     }},
    {"string data takes a raw quote as data", "<data type=\"string\" name=\"d\" value=\"a\"b\"/>\nX",
     [](FXML_FileIO& io) {
       // With a length of 3, the reader takes the raw quote as the second byte and the b after it,
       // then still consumes the rest of the line up to the X.
       unsigned char* s = io.ReadDataString(3);
       EXPECT_EQ(std::string(reinterpret_cast<char*>(s), 3), "a\"b");
       delete[] s;
       EXPECT_FALSE(io.AtEnd());
       return -1;
     }},
    {"element line of 300 bytes stops after 250", "<" + std::string(300, 'q'),
     [](FXML_FileIO& io) {
       // The line is '<' followed by 300 name bytes and no line end. The reader takes 250 of them
       // and stops at position 251, neither reaching the end nor reporting it.
       io.ReadOpenElement("x");
       EXPECT_FALSE(io.AtEnd());
       return 251;
     }},
};

class TokenTolerance : public testing::TestWithParam<ToleranceCase> {};

TEST_P(TokenTolerance, ConsumesOneLine) {
  const ToleranceCase& c = GetParam();
  for (bool guarded : {false, true}) {
    Reader r(c.text, guarded);
    int expected = c.run(r.io);
    // A case returning -1 means the position of the X, the first byte of the next line.
    if (expected < 0) expected = static_cast<int>(c.text.rfind('X'));
    EXPECT_EQ(r.file->Tell(), expected) << c.label;
    // Neither file kind was read outside the text.
    EXPECT_EQ(r.Outside(), 0) << c.label;
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, TokenTolerance, testing::ValuesIn(kTolerance));

// The reader takes each line's indentation to be the last one's until the
// bytes say otherwise: every change of depth, blanks mixed and runs past
// sixteen tabs must still be skipped exactly, up to the short last line.
// Names of 230 bytes leave no room for a blank left over: the name would
// no longer end within the 250 bytes a name may take.
TEST(TokenReader, LinesOfChangingIndentationAreEachReadWhole) {
  const std::string name(230, 'n');
  // The depth goes up, down and to none, with blanks both before and after tabs, and with runs of
  // 17, 16 and 15 tabs around sixteen. Each line is checked against its own end position.
  const std::string indents[] = {"\t\t\t", "\t\t\t", "\t\t\t\t\t", "\t\t", "", "\t\t ",
                                 " \t\t", std::string(17, '\t'), std::string(17, '\t'),
                                 std::string(16, '\t'), std::string(15, '\t'), "  ", "\t",
                                 std::string(15, '\t') + " ", "\t"};
  std::string text;
  std::vector<int> lineEnds;
  int n = 0;
  for (const std::string& indent : indents) {
    // Each line's value is its index, so a misaligned read shows up as a wrong number.
    text += indent + "<data type=\"integer\" name=\"" + name + "\" value=\"" + std::to_string(n++) +
            "\"/>\n";
    lineEnds.push_back(static_cast<int>(text.size()));
  }
  // A short element line comes last; read whole, it leaves the position at the text's size.
  text += "\t\t<x>\n";
  for (bool guarded : {false, true}) {
    Reader r(text, guarded);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(r.io.ReadDataInteger(), i) << "line " << i << (guarded ? " by calls" : "");
      EXPECT_EQ(r.file->Tell(), lineEnds[i]) << "line " << i << (guarded ? " by calls" : "");
    }
    r.io.ReadOpenElement("x");
    EXPECT_EQ(r.file->Tell(), static_cast<int>(text.size()));
    EXPECT_FALSE(r.io.AtEnd());
    EXPECT_EQ(r.Outside(), 0);
  }
}

TEST(TokenReader, LongParameterValueIsCutAndConsumedToItsQuote) {
  // The reader keeps 511 bytes of the 700-byte value and skips the rest up to the closing quote.
  // Size minus 7 is the start of "<next>\n", so the parameter line is consumed whole and the next
  // line is left alone.
  const std::string value(700, 'v');
  Reader r("<parameter name=\"n\" value=\"" + value + "\"/>\n<next>\n");
  char* text = r.io.ReadParameter("n");
  EXPECT_EQ(std::strlen(text), 511u);
  delete[] text;
  EXPECT_EQ(r.file->Tell(), static_cast<int>(r.text.size()) - 7);
}

// Inputs cut short or damaged: each read ends inside the data, reports the
// end, and every later read returns at once.
struct EndCase {
  const char* label;
  std::string text;
  void (*run)(FXML_FileIO& io);
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.label; }

// Each case's read is expected to run to the end of the text and report it. This includes the
// string cases whose given length does not match the text.
const EndCase kEnds[] = {
    {"value without its closing quote", "<parameter name=\"n\" value=\"abc",
     [](FXML_FileIO& io) { delete[] io.ReadParameter("n"); }},
    {"escape cut short", "<parameter name=\"n\" value=\"&#x4",
     [](FXML_FileIO& io) { delete[] io.ReadParameter("n"); }},
    {"string length past the data", "<data type=\"string\" name=\"d\" value=\"abc\"/>\n",
     [](FXML_FileIO& io) { EXPECT_EQ(io.ReadDataString(2147483647), nullptr); }},
    {"string text shorter than its length", "<data type=\"string\" name=\"d\" value=\"ab\"/>\n<x>\n",
     [](FXML_FileIO& io) { delete[] io.ReadDataString(8); }},
    {"string text longer than its length", "<data type=\"string\" name=\"d\" value=\"abcd\"/>\n",
     [](FXML_FileIO& io) { delete[] io.ReadDataString(2); }},
    {"data line cut in its name", "<data type=\"integer\" name=\"len",
     [](FXML_FileIO& io) { EXPECT_EQ(io.ReadDataInteger(), 0); }},
    {"element without its line end", "<node",
     [](FXML_FileIO& io) { io.ReadOpenElement("node"); }},
    {"nothing at all", "", [](FXML_FileIO& io) { io.ReadCloseElement(); }},
};

class TokenEnd : public testing::TestWithParam<EndCase> {};

TEST_P(TokenEnd, StopsInsideTheDataAndReportsIt) {
  const EndCase& c = GetParam();
  for (bool guarded : {false, true}) {
    Reader r(c.text, guarded);
    c.run(r.io);
    EXPECT_TRUE(r.io.AtEnd()) << c.label;
    EXPECT_LE(r.file->Tell(), static_cast<int>(c.text.size())) << c.label;
    EXPECT_EQ(r.Outside(), 0) << c.label;
    const int at = r.file->Tell();
    // Once the end is reported, an integer read gives 0 and a parameter read gives an empty string
    // that is still freed, and neither read moves the position.
    EXPECT_EQ(r.io.ReadDataInteger(), 0);
    char* p = r.io.ReadParameter("x");
    EXPECT_STREQ(p, "");
    delete[] p;
    EXPECT_EQ(r.file->Tell(), at) << "reads after the end touch nothing: " << c.label;
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, TokenEnd, testing::ValuesIn(kEnds));

// With no stream set, reads give 0 or null and AtEnd is true at once.
TEST(TokenReader, WithoutStreamEveryReadFails) {
  FXML_FileIO io;
  EXPECT_EQ(io.ReadDataInteger(), 0);
  EXPECT_EQ(io.ReadDataString(4), nullptr);
  EXPECT_TRUE(io.AtEnd());
}

}  // namespace
