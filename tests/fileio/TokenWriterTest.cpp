// Exact lines of every token writer.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "tests/fileio/DocumentKit.h"
#include "fileio/FXML_FileIO.h"

namespace {

struct WriteCase {
  const char* label;
  int depth;
  std::function<void(FXML_FileIO&)> write;
  std::string expected;
};
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.label; }

// Sets the depth straight into m_iDepth instead of opening elements, so a case starts at its own
// indentation with nothing on the element stack. Returns everything written.
std::string Written(int depth, const std::function<void(FXML_FileIO&)>& write) {
  CaptureFile file;
  FXML_FileIO io;
  io.SetStream(&file);
  io.m_iDepth = depth;
  write(io);
  return file.text;
}

// Bytes that need escaping, around a plain 'A'.
const unsigned char kBytes00_41_FF[] = {0x00, 0x41, 0xFF};

// Parameter values escape the underscore, quote, angle brackets, line feed, ampersand and minus,
// and high bytes such as 0xE9 and 0x80, each as &#x with two upper-case hex digits read unsigned.
// String data escapes the zero and 0xFF but leaves 'A'. Integer and float data are written
// unescaped, floats with 8 decimals against the parameters' 6. Bytes keep their low 8 bits, so 300
// gives 44 and -1 gives 255.
const WriteCase kWriteCases[] = {
    {"open at depth 0", 0, [](FXML_FileIO& io) { io.OpenElement("channels"); }, "<channels>\n"},
    {"parameter at depth 2", 2, [](FXML_FileIO& io) { io.WriteParameter("name", "Position"); },
     "\t\t<parameter name=\"name\" value=\"Position\"/>\n"},
    {"plain bytes unchanged", 0,
     [](FXML_FileIO& io) { io.WriteParameter("v", "az AZ 09,./"); },
     "<parameter name=\"v\" value=\"az AZ 09,./\"/>\n"},
    {"underscore escaped", 0, [](FXML_FileIO& io) { io.WriteParameter("v", "x_y"); },
     "<parameter name=\"v\" value=\"x&#x5F;y\"/>\n"},
    {"high byte as two unsigned digits", 0,
     [](FXML_FileIO& io) { io.WriteParameter("v", "\xE9\x80"); },
     "<parameter name=\"v\" value=\"&#xE9;&#x80;\"/>\n"},
    {"quotes, angles and line feed escaped", 1,
     [](FXML_FileIO& io) { io.WriteParameter("v", "\"<>\n&"); },
     "\t<parameter name=\"v\" value=\"&#x22;&#x3C;&#x3E;&#x0A;&#x26;\"/>\n"},
    {"null value as empty", 0, [](FXML_FileIO& io) { io.WriteParameter("music", nullptr); },
     "<parameter name=\"music\" value=\"\"/>\n"},
    {"float parameter, six decimals", 0,
     [](FXML_FileIO& io) { io.WriteParameterFloat("width", 80.0f); },
     "<parameter name=\"width\" value=\"80.000000\"/>\n"},
    {"negative parameter number escaped", 0,
     [](FXML_FileIO& io) { io.WriteParameterFloat("from", -1.5f); },
     "<parameter name=\"from\" value=\"&#x2D;1.500000\"/>\n"},
    {"int parameter", 3, [](FXML_FileIO& io) { io.WriteParameterInt("numchildren", 0); },
     "\t\t\t<parameter name=\"numchildren\" value=\"0\"/>\n"},
    {"custom data pair", 1,
     [](FXML_FileIO& io) {
       // Custom data opens and closes at the current depth, one tab each here.
       io.BeginCustomData();
       io.EndCustomData();
     },
     "\t<customdata>\n\t</customdata>\n"},
    {"byte keeps low 8 bits", 0, [](FXML_FileIO& io) { io.WriteDataByte(300, "type"); },
     "<data type=\"byte\" name=\"type\" value=\"44\"/>\n"},
    {"negative byte", 0, [](FXML_FileIO& io) { io.WriteDataByte(-1, "b"); },
     "<data type=\"byte\" name=\"b\" value=\"255\"/>\n"},
    {"string of any bytes", 0,
     [](FXML_FileIO& io) { io.WriteDataString(kBytes00_41_FF, 3, "data"); },
     "<data type=\"string\" name=\"data\" value=\"&#x00;A&#xFF;\"/>\n"},
    {"empty string item", 0, [](FXML_FileIO& io) { io.WriteDataString(nullptr, 0, "data"); },
     "<data type=\"string\" name=\"data\" value=\"\"/>\n"},
    {"integer not escaped", 0, [](FXML_FileIO& io) { io.WriteDataInteger(-42, "length"); },
     "<data type=\"integer\" name=\"length\" value=\"-42\"/>\n"},
    {"float, eight decimals, not escaped", 0,
     [](FXML_FileIO& io) { io.WriteDataFloat(-1e8f, "min"); },
     "<data type=\"float\" name=\"min\" value=\"-100000000.00000000\"/>\n"},
    {"nested elements indent and close by name", 0,
     [](FXML_FileIO& io) {
       // Each open adds a tab for the lines inside it, and each close writes the name its open
       // pushed, one tab less.
       io.OpenElement("a");
       io.OpenElement("b");
       io.WriteDataInteger(1, "n");
       io.CloseElement();
       io.CloseElement();
     },
     "<a>\n\t<b>\n\t\t<data type=\"integer\" name=\"n\" value=\"1\"/>\n\t</b>\n</a>\n"},
    {"close with nothing open writes nothing", 0, [](FXML_FileIO& io) { io.CloseElement(); }, ""},
};

class TokenWriter : public testing::TestWithParam<WriteCase> {};

TEST_P(TokenWriter, WritesExactLine) {
  const WriteCase& c = GetParam();
  EXPECT_EQ(Written(c.depth, c.write), c.expected) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Lines, TokenWriter, testing::ValuesIn(kWriteCases));

// Opens past kStackDepth leave the depth at kStackDepth. After the same number of closes the depth
// is back at 0, and the outermost close is the last line written.
TEST(TokenWriterLimits, ElementsPastTheStackAreNotWrittenAndCloseInStep) {
  CaptureFile file;
  FXML_FileIO io;
  io.SetStream(&file);
  for (int i = 0; i < FXML_FileIO::kStackDepth + 5; ++i) io.OpenElement("e");
  EXPECT_EQ(io.m_iDepth, FXML_FileIO::kStackDepth);
  for (int i = 0; i < FXML_FileIO::kStackDepth + 5; ++i) io.CloseElement();
  EXPECT_EQ(io.m_iDepth, 0);
  // The last line is the outermost close, at depth 0.
  EXPECT_EQ(file.text.substr(file.text.size() - 6), "\n</e>\n");
}

TEST(TokenWriterLimits, LongElementNameIsCutTheSameOnOpenAndClose) {
  const std::string name(150, 'n');
  std::string text = Written(0, [&](FXML_FileIO& io) {
    io.OpenElement(name.c_str());
    io.CloseElement();
  });
  // A name is stored in kStackNameSize bytes including its terminator, so the 150 bytes become
  // kStackNameSize - 1 on both lines.
  const std::string cut(FXML_FileIO::kStackNameSize - 1, 'n');
  EXPECT_EQ(text, "<" + cut + ">\n</" + cut + ">\n");
}

}  // namespace
