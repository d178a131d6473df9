// Whole documents: the exact text of a fresh kernel, save/load round trips,
// and what Load does with each kind of entry.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "kernel/BaseParameter.h"
#include "kernel/BasePlugin.h"
#include "kernel/BaseResource.h"
#include "kernel/Channel.h"
#include "kernel/DemoSettings.h"
#include "tests/fileio/DocumentKit.h"
#include "fileio/FXML_FileIO.h"
#include "kernel/Kernel.h"
#include "kernel/Keyframe.h"
#include "kernel/NamedList.h"
#include "tests/support/FakeMedia.h"
#include "tests/support/FakePlatform.h"

namespace {

// Builds one line of expected text: `depth` tabs, the text, then a line feed. For example, L(2,
// "<node>") gives "\t\t<node>\n". P and D build on it.
std::string L(int depth, const std::string& text) { return std::string(depth, '\t') + text + "\n"; }
// The value is pasted in as the saved text shows it, so callers pass the escaped form, such as
// "Kernel&#x2D;RootNode" for a name Load gives back as "Kernel-RootNode".
std::string P(int depth, const char* name, const std::string& value) {
  return L(depth, std::string("<parameter name=\"") + name + "\" value=\"" + value + "\"/>");
}
// Builds the typed data line that fills customdata blocks: channel ranges and keys, parameter
// contents and resource bytes.
std::string D(int depth, const char* type, const char* name, const std::string& value) {
  return L(depth, std::string("<data type=\"") + type + "\" name=\"" + name + "\" value=\"" + value +
                      "\"/>");
}

// One expected channel entry of a fresh root node: slot index, name, keysingroup, range, and the
// value of its single key at time 0. Every field is text so it splices straight into the expected
// document.
struct StandardChannel {
  int slot;
  const char* name;
  const char* group;
  const char* min;
  const char* max;
  const char* value;
};

// Range text of the position, rotation and scale slots. The colour, stencil and render slots below
// carry their own narrower ranges.
const char kWideMin[] = "-100000000.00000000";
const char kWideMax[] = "100000000.00000000";
// Nineteen rows in ascending slot order, matching the "numchannels" value of 19 below. Slots not
// listed, such as 11 to 20, 25 and 29, must not appear in the text at all.
const StandardChannel kStandard[] = {
    {1, "Position", "3", kWideMin, kWideMax, "0.00000000"},
    {2, "Y", "1", kWideMin, kWideMax, "0.00000000"},
    {3, "Z", "1", kWideMin, kWideMax, "0.00000000"},
    {4, "Quaternion Rotation", "4", kWideMin, kWideMax, "0.00000000"},
    {5, "Y", "1", kWideMin, kWideMax, "0.00000000"},
    {6, "Z", "1", kWideMin, kWideMax, "1.00000000"},
    {7, "Angle", "1", kWideMin, kWideMax, "0.00000000"},
    {8, "Scale", "3", kWideMin, kWideMax, "100.00000000"},
    {9, "Y", "1", kWideMin, kWideMax, "100.00000000"},
    {10, "Z", "1", kWideMin, kWideMax, "100.00000000"},
    {21, "Color", "3", "0.00000000", "400.00000000", "100.00000000"},
    {22, "G", "1", "0.00000000", "400.00000000", "100.00000000"},
    {23, "B", "1", "0.00000000", "400.00000000", "100.00000000"},
    {24, "Opacity", "1", "0.00000000", "400.00000000", "100.00000000"},
    {26, "Stencil Operator", "3", "0.00000000", "6.00000000", "0.00000000"},
    {27, "Stencil Mask", "1", "0.00000000", "8.00000000", "0.00000000"},
    {28, "Stencil Value", "1", "0.00000000", "16.00000000", "0.00000000"},
    {30, "RenderType", "1", "0.00000000", "3.00000000", "0.00000000"},
    {31, "BlendType", "1", "0.00000000", "4.00000000", "0.00000000"},
};

// Compares the whole text byte for byte, so any change to indentation, escaping, entry order or
// number format fails here.
TEST(DocumentSave, FreshKernelGivesTheExactText) {
  std::string want = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  want += L(0, "<demo>");
  // Settings and node times are written with six decimals, while channel data below is written
  // with eight.
  want += P(1, "width", "640.000000") + P(1, "height", "480.000000") + P(1, "length", "0.000000");
  want += P(1, "numresources", "0") + P(1, "music", "");
  want += L(1, "<rootnode>") + L(2, "<node>");
  want += P(3, "name", "Kernel&#x2D;RootNode") + P(3, "type", "base");
  want += P(3, "from", "0.000000") + P(3, "to", "5.000000");
  // The count line comes before the entries it counts, as it does for parameters, children and
  // resources.
  want += L(3, "<channels>") + P(4, "numchannels", "19");
  for (const StandardChannel& c : kStandard) {
    want += L(4, "<node>") + P(5, "name", c.name) + P(5, "index", std::to_string(c.slot));
    want += L(5, "<customdata>");
    // Each channel entry holds numkeys, keysingroup, min and max, then its keyframes. A fresh
    // channel holds one key at time 0 with flags 1, tension 1, continuity 0 and bias 0.
    want += D(6, "integer", "numkeys", "1") + D(6, "byte", "keysingroup", c.group);
    want += D(6, "float", "min", c.min) + D(6, "float", "max", c.max);
    want += L(6, "<keyframes>") + L(7, "<keyframe>");
    want += D(8, "float", "time", "0.00000000") + D(8, "float", "value", c.value);
    want += D(8, "integer", "flags", "1") + D(8, "float", "tension", "1.00000000");
    want += D(8, "float", "continuity", "0.00000000") + D(8, "float", "bias", "0.00000000");
    want += L(7, "</keyframe>") + L(6, "</keyframes>") + L(5, "</customdata>") + L(4, "</node>");
  }
  want += L(3, "</channels>");
  want += L(3, "<parameters>") + P(4, "numparameters", "0") + L(3, "</parameters>");
  // A base node writes an empty customdata block, but the block is still present.
  want += L(3, "<customdata>") + L(3, "</customdata>");
  want += L(3, "<children>") + P(4, "numchildren", "0") + L(3, "</children>");
  want += L(2, "</node>") + L(1, "</rootnode>");
  // With no resources the list is written empty, with no count line inside it. The count stays in
  // the settings block as numresources.
  want += L(1, "<resources>") + L(1, "</resources>") + L(0, "</demo>");

  // No test classes are registered, so the kernel holds only its root.
  Kernel* k = NewTestKernel();
  EXPECT_EQ(SaveDocument(k), want);
  DiscardKernel(k);
}

// Checks the layout of a text parameter, an integer parameter and a resource by searching for each
// block as a substring of the saved text.
TEST(DocumentSave, ResourceAndParameterEntriesHaveTheirLayout) {
  Kernel* k = NewTestKernel();
  RegisterTestClasses(k);
  BasePlugin* n = k->CreateObject("oTST", "n");
  const int none[] = {-1};
  // A list holding only the -1 terminator empties every channel slot, which keeps the saved node
  // short.
  KeepChannels(n, none);
  // The parameter's buffer is replaced with delete[] and a new 9-byte block: eight characters of
  // "logo.gif" plus the terminator. The saved length is 8, not 9.
  delete[] n->m_pParameters[0]->m_pData;
  n->m_pParameters[0]->m_pData = new char[9];
  std::strcpy(n->m_pParameters[0]->m_pData, "logo.gif");
  k->m_pRootNode->m_pChildren->AddUnnamed(n);
  // The three bytes are a zero, a printable 'A' and 0xFF. The expected data shows the two end
  // bytes escaped and the middle one written plain.
  const unsigned char bytes[] = {0x00, 0x41, 0xFF};
  AddResource(k, "logo.gif", bytes, 3);
  const std::string text = SaveDocument(k);

  // A text parameter is written as type 1, length, then data. The integer parameter below is
  // written as type 2, then value.
  const std::string param = L(6, "<node>") + P(7, "name", "Texture") + P(7, "index", "0") +
                            L(7, "<customdata>") + D(8, "byte", "type", "1") +
                            D(8, "integer", "length", "8") + D(8, "string", "data", "logo.gif") +
                            L(7, "</customdata>") + L(6, "</node>");
  const std::string integer = L(6, "<node>") + P(7, "name", "Resolution") + P(7, "index", "5") +
                              L(7, "<customdata>") + D(8, "byte", "type", "2") +
                              D(8, "integer", "value", "256") + L(7, "</customdata>") +
                              L(6, "</node>");
  // A resource carries its own parameters block (empty here), then type 0, length and data in its
  // customdata.
  const std::string resource =
      L(2, "<resource>") + P(3, "name", "logo.gif") + P(3, "size", "3") + L(3, "<parameters>") +
      P(4, "numparameters", "0") + L(3, "</parameters>") + L(3, "<customdata>") +
      D(4, "byte", "type", "0") + D(4, "integer", "length", "3") +
      D(4, "string", "data", "&#x00;A&#xFF;") + L(3, "</customdata>") + L(2, "</resource>");
  // The count of 2 is followed directly by slot 0 and then slot 5. Only these two filled slots are
  // written, in slot order.
  EXPECT_NE(text.find(P(5, "numparameters", "2") + param + integer), std::string::npos) << text;
  // The resource entry is the last thing before the closing demo tag.
  EXPECT_NE(text.find(L(1, "<resources>") + resource + L(1, "</resources>") + "</demo>\n"),
            std::string::npos);
  EXPECT_NE(text.find(P(1, "numresources", "1")), std::string::npos);
  DiscardKernel(k);
}

// ---- round trip

Kernel* RichKernel() {
  // fewChannels is false, so every class channel slot stays in the text and the reloaded copy has
  // the same set.
  Kernel* k = NewTestKernel();
  RegisterTestClasses(k);
  BuildSmallDocument(k, false);
  BasePlugin* root = k->m_pRootNode;
  BasePlugin* a = root->m_pChildren->Nth<BasePlugin>(0);
  // Every key field, flags beyond the two evaluated bits, a changed range.
  AddKey(a, ChAngle, 0.5f, 90.0f, 33, 0.25f, -0.5f, 0.75f);
  AddKey(a, ChAngle, 2.25f, -3.0f, 2);
  // Moves channel 40's min and keysingroup away from the class values, so the loader must take
  // them from the text.
  a->m_pChannels[40]->m_fMin = -2.5f;
  a->m_pChannels[40]->m_iKeysInGroup = 7;
  // The first child of "Plane A" is the camera of the small document. The round-trip test checks
  // its kind.
  BasePlugin* grand = a->m_pChildren->Nth<BasePlugin>(0);
  BasePlugin* deeper = k->CreateObject("oTST", "Deeper");
  grand->m_pChildren->AddUnnamed(deeper);
  // After loading, this parameter is expected back as ParamText with empty text.
  deeper->m_pParameters[0]->m_iType = 3;
  // All 256 byte values, so every byte's written form is loaded back and checked one by one.
  unsigned char all[256];
  for (int i = 0; i < 256; ++i) all[i] = static_cast<unsigned char>(i);
  AddResource(k, "all.bin", all, 256);
  return k;
}

// Equal second-save text shows that everything the writer emits is read back unchanged. The copy
// needs the test classes, or loading stops at the first oTST node.
TEST(DocumentRoundTrip, SaveLoadSaveGivesTheSameText) {
  Kernel* source = RichKernel();
  const std::string first = SaveDocument(source);
  Kernel* copy = NewTestKernel();
  RegisterTestClasses(copy);
  ASSERT_TRUE(LoadDocument(copy, first));
  EXPECT_EQ(SaveDocument(copy), first);
  DiscardKernel(source);
  DiscardKernel(copy);
}

// The source kernel is discarded before any check, so every value below comes from the loaded
// kernel alone.
TEST(DocumentRoundTrip, LoadRebuildsTreeChannelsParametersAndResources) {
  Kernel* source = RichKernel();
  Kernel* k = NewTestKernel();
  RegisterTestClasses(k);
  ASSERT_TRUE(LoadDocument(k, SaveDocument(source)));
  DiscardKernel(source);

  // The length 12.5 and the music name are set by BuildSmallDocument.
  EXPECT_EQ(k->m_pSettings->m_fLength, 12.5f);
  EXPECT_STREQ(k->m_pSettings->m_szMusic, "tune_1.mp3");
  BasePlugin* root = k->m_pRootNode;
  ASSERT_EQ(root->m_pChildren->Count(), 2);
  BasePlugin* a = root->m_pChildren->Nth<BasePlugin>(0);
  BasePlugin* b = root->m_pChildren->Nth<BasePlugin>(1);
  EXPECT_STREQ(a->m_szName, "Plane A");
  EXPECT_EQ(a->ClassId(), StringToId("oTST"));
  // A negative start time must survive the round trip.
  EXPECT_EQ(a->m_fFrom, -1.5f);
  EXPECT_EQ(a->m_fTo, 6.0f);
  EXPECT_STREQ(b->m_szName, "B");
  EXPECT_EQ(b->ClassId(), StringToId("oTST"));

  Channel* angle = a->m_pChannels[ChAngle];
  ASSERT_EQ(angle->KeyCount(), 3);
  const Keyframe* k1 = angle->Key(1);
  EXPECT_EQ(k1->m_fTime, 0.5f);
  EXPECT_EQ(k1->m_fValue, 90.0f);
  EXPECT_EQ(k1->m_iFlags, 33);
  EXPECT_EQ(k1->m_fTension, 0.25f);
  EXPECT_EQ(k1->m_fContinuity, -0.5f);
  EXPECT_EQ(k1->m_fBias, 0.75f);
  EXPECT_EQ(a->m_pChannels[40]->m_fMin, -2.5f);
  EXPECT_EQ(a->m_pChannels[40]->m_iKeysInGroup, 7);

  EXPECT_EQ(a->m_pParameters[0]->m_iType, ParamResourceName);
  EXPECT_STREQ(a->m_pParameters[0]->m_pData, "logo_a.gif");
  // A negative integer parameter value must also survive the round trip.
  EXPECT_EQ(a->m_pParameters[5]->m_iValue, -7);

  BasePlugin* cam = a->m_pChildren->Nth<BasePlugin>(0);
  EXPECT_EQ(cam->Kind(), KindCamera);
  ASSERT_EQ(cam->m_pChildren->Count(), 1);
  BasePlugin* deeper = cam->m_pChildren->Nth<BasePlugin>(0);
  EXPECT_STREQ(deeper->m_szName, "Deeper");
  EXPECT_EQ(deeper->m_pParameters[0]->m_iType, ParamText);
  EXPECT_STREQ(deeper->m_pParameters[0]->m_pData, "");

  // Three resources: the two from the small document plus all.bin.
  ASSERT_EQ(k->m_pResources->Count(), 3);
  BaseResource* all = k->FindResourceByName("all.bin");
  ASSERT_NE(all, nullptr);
  ASSERT_EQ(all->GetSize(), 256);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(all->GetData()[i], i);
  BaseResource* empty = k->FindResourceByName("empty");
  ASSERT_NE(empty, nullptr);
  // The empty resource loads with size 0 and no data block at all.
  EXPECT_EQ(empty->GetSize(), 0);
  EXPECT_EQ(empty->GetData(), nullptr);
  DiscardKernel(k);
}

// ---- loading edited documents

// Replaces the first occurrence of `from` (after `after`, when given).
std::string Edit(std::string text, const std::string& from, const std::string& to,
                 const std::string& after = "") {
  // When `after` is missing, start is npos, so the second find also fails. Both expectations then
  // report it and the text comes back unchanged.
  size_t start = after.empty() ? 0 : text.find(after);
  EXPECT_NE(start, std::string::npos) << after;
  size_t at = text.find(from, start);
  EXPECT_NE(at, std::string::npos) << from;
  // Only the first match at or after `start` is replaced. An anchor therefore picks which node an
  // edit hits.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Label, edit applied to the small document text, expected Load result, and an optional check. The
// check runs whatever Load returned, to show what a failed load left in the kernel.
struct LoadCase {
  const char* label;
  std::function<std::string(const std::string&)> edit;
  bool result;
  std::function<void(Kernel*)> check;
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.label; }

// The root is written before its children, so the first match of this is the root's own type line.
const std::string kRootType = "value=\"base\"/>";

const LoadCase kLoadCases[] = {
    {"root keeps its own name, class and times",
     [](const std::string& t) {
       // Both edits hit the root: its type becomes oPLA and its start becomes 3. The check expects
       // the kernel's root unchanged, so the loader does not take the root's name, class or times
       // from the text.
       std::string s = Edit(t, kRootType, "value=\"oPLA\"/>");
       return Edit(s, "name=\"from\" value=\"0.000000\"", "name=\"from\" value=\"3.000000\"");
     },
     true,
     [](Kernel* k) {
       EXPECT_STREQ(k->m_pRootNode->m_szName, "Kernel-RootNode");
       EXPECT_EQ(k->m_pRootNode->ClassId(), StringToId("base"));
       EXPECT_EQ(k->m_pRootNode->m_fFrom, 0.0f);
     }},
    {"resource length comes from its data, not its size",
     [](const std::string& t) {
       // The size line claims 10 while the data holds 16 bytes. The loaded resource takes its
       // length from the data.
       return Edit(t, "name=\"size\" value=\"16\"", "name=\"size\" value=\"10\"");
     },
     true, [](Kernel* k) { EXPECT_EQ(k->FindResourceByName("logo_a.gif")->GetSize(), 16); }},
    {"numresources 0 leaves the list empty",
     [](const std::string& t) {
       std::string s = Edit(t, "name=\"numresources\" value=\"2\"", "name=\"numresources\" value=\"0\"");
       // The 13 skips "\t<resources>\n" itself (one tab, eleven characters, a line feed), so the
       // erase removes only the entries between the opening and closing lines.
       size_t a = s.find("\t<resources>\n") + 13, b = s.find("\t</resources>\n");
       return s.erase(a, b - a);
     },
     true, [](Kernel* k) { EXPECT_EQ(k->m_pResources->Count(), 0); }},
    {"unknown class ends the load, earlier nodes stay",
     [](const std::string& t) { return Edit(t, "value=\"oTST\"/>", "value=\"oXYZ\"/>", "value=\"B\""); },
     false, [](Kernel* k) { EXPECT_EQ(k->m_pRootNode->m_pChildren->Count(), 1); }},
    {"texture class refused as a node",
     [](const std::string& t) { return Edit(t, "value=\"oTST\"/>", "value=\"tTST\"/>", "value=\"B\""); },
     false, [](Kernel* k) { EXPECT_EQ(k->m_pRootNode->m_pChildren->Count(), 1); }},
    {"channel class refused as a node",
     [](const std::string& t) { return Edit(t, "value=\"oTST\"/>", "value=\"chan\"/>", "value=\"B\""); },
     false, [](Kernel* k) { EXPECT_EQ(k->m_pRootNode->m_pChildren->Count(), 1); }},
    {"resource class refused as a node",
     [](const std::string& t) { return Edit(t, "value=\"oTST\"/>", "value=\"rsrc\"/>", "value=\"B\""); },
     false, [](Kernel* k) { EXPECT_EQ(k->m_pRootNode->m_pChildren->Count(), 1); }},
    {"parameter index 64",
     [](const std::string& t) {
       // With this index Load is expected to report false. Only the result is checked.
       return Edit(t, "name=\"index\" value=\"5\"", "name=\"index\" value=\"64\"");
     },
     false, nullptr},
    {"negative parameter index",
     [](const std::string& t) {
       // The minus sign is written escaped, as the writer writes it.
       return Edit(t, "name=\"index\" value=\"5\"", "name=\"index\" value=\"&#x2D;1\"");
     },
     false, nullptr},
    {"channel index 128",
     [](const std::string& t) {
       return Edit(t, "name=\"index\" value=\"40\"", "name=\"index\" value=\"128\"");
     },
     false, nullptr},
    {"channel index naming an empty slot",
     [](const std::string& t) {
       // Slot 41 is empty in oTST, which adds only slot 40 beyond the standard set. The check
       // expects a single child to stay.
       return Edit(t, "name=\"index\" value=\"40\"", "name=\"index\" value=\"41\"");
     },
     false, [](Kernel* k) { EXPECT_EQ(k->m_pRootNode->m_pChildren->Count(), 1); }},
    {"parameter entry in a resource",
     [](const std::string& t) {
       // The anchor makes this hit the first resource's parameter count. The claimed parameter
       // entry is not there, and the check expects no resource kept.
       return Edit(t, "name=\"numparameters\" value=\"0\"", "name=\"numparameters\" value=\"1\"",
                   "<resource>");
     },
     false, [](Kernel* k) { EXPECT_EQ(k->m_pResources->Count(), 0); }},
    {"empty parameter text loads as empty and the rest follows",
     [](const std::string& t) {
       // Both edits follow the Texture anchor: the length 10 (that of "logo_a.gif") becomes 0 and
       // the data becomes empty. The checks show the following parameter and both resources still
       // load.
       std::string s = Edit(t, "value=\"10\"/>", "value=\"0\"/>", "value=\"Texture\"");
       return Edit(s, "value=\"logo&#x5F;a.gif\"/>", "value=\"\"/>", "value=\"Texture\"");
     },
     true,
     [](Kernel* k) {
       BasePlugin* a = k->m_pRootNode->m_pChildren->Nth<BasePlugin>(0);
       EXPECT_STREQ(a->m_pParameters[0]->m_pData, "");
       EXPECT_EQ(a->m_pParameters[5]->m_iValue, -7);
       EXPECT_EQ(k->m_pResources->Count(), 2);
     }},
    {"long names are cut to their fields",
     [](const std::string& t) {
       // The node name is 200 characters and the music name 300. The check expects them cut to 63
       // and 127 characters, each field's size less its terminator.
       std::string s = Edit(t, "value=\"B\"/>", "value=\"" + std::string(200, 'b') + "\"/>");
       return Edit(s, "value=\"tune&#x5F;1.mp3\"", "value=\"" + std::string(300, 'm') + "\"");
     },
     true,
     [](Kernel* k) {
       EXPECT_EQ(std::strlen(k->m_pRootNode->m_pChildren->Nth<BasePlugin>(1)->m_szName), 63u);
       EXPECT_EQ(std::strlen(k->m_pSettings->m_szMusic), 127u);
     }},
};

class DocumentLoad : public testing::TestWithParam<LoadCase> {};

// Each case gets its own kernel, so a failed load cannot leak into the next case.
TEST_P(DocumentLoad, GivesTheResultAndTree) {
  const LoadCase& c = GetParam();
  Kernel* k = NewTestKernel();
  RegisterTestClasses(k);
  EXPECT_EQ(LoadDocument(k, c.edit(SmallDocumentText())), c.result) << c.label;
  if (c.check) c.check(k);
  DiscardKernel(k);
}

INSTANTIATE_TEST_SUITE_P(Edits, DocumentLoad, testing::ValuesIn(kLoadCases));

// A plug-in library that brings a texture class: the object is made, then
// refused as a node.
extern "C" void RegisterPluginTexture(void* kernel) {
  // The fake library hands this function out as its first ordinal, and it registers a texture
  // class named tPLG.
  static_cast<Kernel*>(kernel)->RegisterPluginClass(new FakeTexture("tPLG"));
}

TEST(DocumentLoad, ObjectOfALibrarysOtherKindIsRefusedAsANode) {
  FakePlatform platform;
  // The library name is formed from the class id. The single expected load below shows the loader
  // asks for it once.
  platform.loader.libraries["plug_tPLG.dll"].ordinal1 = reinterpret_cast<void*>(&RegisterPluginTexture);
  Kernel* k = NewTestKernel();
  RegisterTestClasses(k);
  const std::string text = Edit(SmallDocumentText(), "value=\"oTST\"/>", "value=\"tPLG\"/>", "value=\"B\"");
  EXPECT_FALSE(LoadDocument(k, text));
  EXPECT_EQ(platform.loader.loads, std::vector<std::string>{"plug_tPLG.dll"});
  EXPECT_EQ(k->m_pRootNode->m_pChildren->Count(), 1);
  DiscardKernel(k);
}

// Two children, each with one grandchild. The check expects both levels back in the order they
// were added.
TEST(DocumentLoad, ChildrenAreAppendedInDocumentOrderDepthFirst) {
  Kernel* src = NewTestKernel();
  BasePlugin* root = src->m_pRootNode;
  for (const char* name : {"c1", "c2"}) {
    BasePlugin* c = src->CreateObject("base", name);
    root->m_pChildren->AddUnnamed(c);
    BasePlugin* g = src->CreateObject("base", (std::string(name) + "g").c_str());
    c->m_pChildren->AddUnnamed(g);
  }
  Kernel* k = NewTestKernel();
  ASSERT_TRUE(LoadDocument(k, SaveDocument(src)));
  ASSERT_EQ(k->m_pRootNode->m_pChildren->Count(), 2);
  for (int i = 0; i < 2; ++i) {
    BasePlugin* c = k->m_pRootNode->m_pChildren->Nth<BasePlugin>(i);
    EXPECT_STREQ(c->m_szName, i == 0 ? "c1" : "c2");
    ASSERT_EQ(c->m_pChildren->Count(), 1);
    EXPECT_STREQ(c->m_pChildren->Nth<BasePlugin>(0)->m_szName, i == 0 ? "c1g" : "c2g");
  }
  DiscardKernel(src);
  DiscardKernel(k);
}

// A chain of nodes `levels` deep (the root is level 1).
Kernel* ChainKernel(int levels) {
  Kernel* k = NewTestKernel();
  BasePlugin* at = k->m_pRootNode;
  const int none[] = {-1};
  // The root's channels are emptied too, so each level of the saved chain stays small.
  KeepChannels(at, none);
  for (int i = 1; i < levels; ++i) {
    BasePlugin* c = k->CreateObject("base", "n");
    KeepChannels(c, none);
    at->m_pChildren->AddUnnamed(c);
    at = c;
  }
  return k;
}

// The same chain as text, without indentation (the reader skips none anyway).
std::string ChainText(int levels) {
  std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<demo>\n";
  for (const char* p : {"width", "height", "length", "numresources"})
    t += std::string("<parameter name=\"") + p + "\" value=\"0\"/>\n";
  t += "<parameter name=\"music\" value=\"\"/>\n<rootnode>\n";
  for (int i = 0; i < levels; ++i) {
    t += "<node>\n<parameter name=\"name\" value=\"n\"/>\n<parameter name=\"type\" value=\"base\"/>\n"
         "<parameter name=\"from\" value=\"0\"/>\n<parameter name=\"to\" value=\"5\"/>\n"
         "<channels>\n<parameter name=\"numchannels\" value=\"0\"/>\n</channels>\n"
         "<parameters>\n<parameter name=\"numparameters\" value=\"0\"/>\n</parameters>\n"
         "<customdata>\n</customdata>\n<children>\n";
    t += std::string("<parameter name=\"numchildren\" value=\"") + (i + 1 < levels ? "1" : "0") +
         "\"/>\n";
  }
  // All closing tags come after every opening, so the levels nest instead of being siblings.
  for (int i = 0; i < levels; ++i) t += "</children>\n</node>\n";
  return t + "</rootnode>\n<resources>\n</resources>\n</demo>\n";
}

TEST(DocumentLoad, NestingIsBoundedToWhatSaveCanWrite) {
  // A chain of exactly the loader's limit, produced by the writer, must load.
  Kernel* ok = ChainKernel(FXML_FileIO::kMaxNodeLevels);
  Kernel* k = NewTestKernel();
  const std::string text = SaveDocument(ok);
  EXPECT_TRUE(LoadDocument(k, text));
  DiscardKernel(k);
  DiscardKernel(ok);

  // Deeper than that: written by hand, since the writer cannot.
  Kernel* k2 = NewTestKernel();
  EXPECT_FALSE(LoadDocument(k2, ChainText(FXML_FileIO::kMaxNodeLevels + 1)));
  // This load follows the refused one on the same kernel without ResetKernel and is expected to
  // succeed.
  EXPECT_TRUE(LoadDocument(k2, ChainText(FXML_FileIO::kMaxNodeLevels)));
  DiscardKernel(k2);
}

TEST(DocumentSave, TreeTooDeepForTheWriterReportsFalse) {
  // Sixty levels is expected to be more than Save will write, so Save reports false. The capture
  // file keeps whatever text was written before that.
  Kernel* k = ChainKernel(60);
  CaptureFile file;
  FXML_FileIO io;
  io.SetStream(&file);
  EXPECT_FALSE(io.Save(k, nullptr));
  DiscardKernel(k);
}

}  // namespace
