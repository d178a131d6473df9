// The embedded production as a document: the committed file is what the
// production tool builds from the committed soundtrack, it loads in full
// with the player's classes, and it holds every part of the player.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fileio/EmbeddedDocument.h"
#include "fileio/FXML_FileIO.h"
#include "fileio/MemoryFileSystem.h"
#include "flash/movie/Character.h"
#include "flash/swf/SwfParser.h"
#include "kernel/BaseFile.h"
#include "kernel/BaseParameter.h"
#include "kernel/BaseResource.h"
#include "kernel/Channel.h"
#include "kernel/DemoSettings.h"
#include "kernel/Kernel.h"
#include "kernel/Keyframe.h"
#include "kernel/NamedList.h"
#include "player/StaticClasses.h"
#include "tests/support/DefaultChannels.h"
#include "tests/support/KernelTeardown.h"
#include "tools/production/Assets.h"
#include "tools/production/Authoring.h"
#include "tools/production/Production.h"
#include "tools/production/Score.h"

namespace {

// Copies exactly EmbeddedDocumentLength() bytes, so comparisons against this string cover the
// whole document and do not stop at the first zero byte.
std::string Embedded() {
  return std::string(static_cast<const char*>(EmbeddedDocument()),
                     static_cast<size_t>(EmbeddedDocumentLength()));
}

// Reads the file named by PRODUCTION_SOUNDTRACK in 64 KiB chunks until fread returns 0. A file
// that cannot be opened gives an empty vector, which the size check in the first test then
// reports.
std::vector<uint8_t> Soundtrack() {
  std::vector<uint8_t> bytes;
  if (std::FILE* f = std::fopen(PRODUCTION_SOUNDTRACK, "rb")) {
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
  }
  return bytes;
}

// Gives a node's class id as text, as compared below with names such as "oSCN". IdToString hands
// back a new[] array, which is freed here after the copy.
std::string Id(BasePlugin* node) {
  char* id = IdToString(node->ClassId());
  std::string s = id;
  delete[] id;
  return s;
}

// The embedded document loaded as the entry point loads it.
class Loaded : public ::testing::Test {
 protected:
  // The player's classes are registered before Load, so the reader can make nodes of every kind
  // the document names.
  void SetUp() override {
    RegisterStaticClasses(kernel.get());
    MemoryFileSystem files;
    BaseFile* file = files.Open(EmbeddedDocument());
    FXML_FileIO reader;
    reader.SetStream(file);
    loaded = reader.Load(kernel.get(), nullptr);
    // Records whether the reader used up the whole stream. It must be read before the file is
    // deleted.
    endsOnLastByte = file->Tell() == file->GetSize();
    delete file;
  }
  // Pre-order, depth-first walk. visit gets each node with its parent (null for the start node),
  // then the children follow in list order. A node whose child list is null counts as a leaf.
  void Walk(BasePlugin* node, const std::function<void(BasePlugin*, BasePlugin*)>& visit,
            BasePlugin* parent = nullptr) {
    visit(node, parent);
    for (int i = 0; node->m_pChildren && i < node->m_pChildren->Count(); ++i)
      Walk(node->m_pChildren->Nth<BasePlugin>(i), visit, node);
  }
  ScopedTestKernel kernel;
  bool loaded = false;
  bool endsOnLastByte = false;
};

// The embedded text must equal, byte for byte, what the production tool makes from the committed
// MP3. The size floor catches an empty or cut-short read, since Soundtrack returns an empty vector
// when the open fails.
TEST(ProductionDocument, IsWhatTheToolBuildsFromTheCommittedSoundtrack) {
  const std::vector<uint8_t> mp3 = Soundtrack();
  ASSERT_GT(mp3.size(), 100000u) << PRODUCTION_SOUNDTRACK;
  EXPECT_TRUE(production::ProductionDocument(mp3) == Embedded())
      << "remake fileio/document.fxml with tools/production/make-document.sh";
}

// strlen equals the full length only if the first zero byte comes after the text. So the document
// holds no zero byte and can be handled as a C string.
TEST(ProductionDocument, StaysUnderTenMegabytesAndHoldsNoZeroByte) {
  const std::string text = Embedded();
  EXPECT_LT(text.size(), 10u * 1000 * 1000);
  EXPECT_EQ(std::strlen(static_cast<const char*>(EmbeddedDocument())), text.size());
}

TEST_F(Loaded, LoadsInFullAndSavesBackTheSameText) {
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(endsOnLastByte);
  const DemoSettings& s = *kernel->m_pSettings;
  EXPECT_EQ(s.m_fLength, 64.0f);
  EXPECT_STREQ(s.m_szMusic, production::kSoundtrackName);
  // The classes give every node its full set of channels; without the
  // ones at their defaults the tree writes the embedded text again.
  DropDefaultChannels(kernel.get(), kernel->m_pRootNode);
  FXML_FileIO writer;
  // A BaseFile that appends every written byte and string to s, so the saved document can be
  // compared with the embedded text. Tell reports how much has been written so far.
  struct Text : BaseFile {
    Text() : BaseFile(nullptr, "text") {}
    void WriteByte(uint32_t v) override { s.push_back(static_cast<char>(v)); }
    void WriteString(const char* t) override { s += t; }
    int Tell() override { return static_cast<int>(s.size()); }
    std::string s;
  } out;
  writer.SetStream(&out);
  writer.Save(kernel.get(), nullptr);
  EXPECT_TRUE(out.s == Embedded());
}

TEST_F(Loaded, ScenesAreCutOnTheScoresSections) {
  ASSERT_TRUE(loaded);
  BasePlugin* root = kernel->m_pRootNode;
  std::vector<std::string> order;
  // Collects root's direct children as "classid name" in stored order. The expected list fixes the
  // order, with the clear node first and the two xGRN nodes after the scenes.
  for (int i = 0; i < root->m_pChildren->Count(); ++i) {
    BasePlugin* child = root->m_pChildren->Nth<BasePlugin>(i);
    order.push_back(Id(child) + " " + child->m_szName);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"oCLS clear", "oSCN title", "oSCN tunnel", "oSCN forest",
                                             "oSCN chrome", "oSCN broadcast", "oSCN outro", "oSCN lens",
                                             "xGRN cut glitch", "xGRN television"}));
  // For each scene span of the score, a child of that name must exist, carry the span's from and
  // to exactly, and start on a whole number of sections. For example, a from of 2 * kSection gives
  // sections 2.0 and passes, while 1.5 sections fails.
  for (const production::SceneSpan& span : production::kScenes) {
    bool found = false;
    for (int i = 0; i < root->m_pChildren->Count(); ++i) {
      BasePlugin* scene = root->m_pChildren->Nth<BasePlugin>(i);
      if (std::strcmp(scene->m_szName, span.name) != 0) continue;
      found = true;
      EXPECT_EQ(scene->m_fFrom, span.from) << span.name;
      EXPECT_EQ(scene->m_fTo, span.to) << span.name;
      const double sections = span.from / score::kSection;
      EXPECT_EQ(sections, static_cast<int>(sections)) << span.name << " starts on a section";
    }
    EXPECT_TRUE(found) << span.name;
  }
}

TEST_F(Loaded, UsesEveryObjectKindBlendTypeAndKeyKind) {
  ASSERT_TRUE(loaded);
  std::map<std::string, int> kinds;
  std::set<int> blends, keyFlags;
  bool billboarded = false, flat = false, treeWithChildren = false, mapped3ds = false;
  bool flashOnKeyedPlane = false, cameraAnimated = false, dolly = false, target = false, offset = false;
  std::set<std::string> textures;
  Walk(kernel->m_pRootNode, [&](BasePlugin* node, BasePlugin*) {
    const std::string id = Id(node);
    ++kinds[id];
    // Every key value on the blend-type channel counts as a blend mode in use. The set must come
    // out as exactly {0, 1, 2, 3}.
    if (Channel* c = node->m_pChannels[ChBlendType])
      for (int i = 0; i < c->KeyCount(); ++i) blends.insert(static_cast<int>(c->Key(i)->m_fValue));
    for (Channel* c : node->m_pChannels)
      for (int i = 0; c && i < c->KeyCount(); ++i) {
        const Keyframe* k = c->Key(i);
        // Only bits 2 and 4 of the key flags are kept. As the messages below say, 2 marks linear
        // keys and 4 held keys. A key with neither bit and tension 1 is also recorded as -1,
        // eased.
        keyFlags.insert(k->m_iFlags & 6);
        if ((k->m_iFlags & 6) == 0 && k->m_fTension == 1.0f) keyFlags.insert(-1);  // eased
      }
    // For planes and tunnels, parameter 32 holds a texture file name. Its last three characters
    // are taken as the type, so "sky.jpg" adds "jpg".
    if (id == "oPLA" || id == "oTU1") {
      const char* t = node->m_pParameters[32]->Text();
      if (t && *t) textures.insert(std::string(t).substr(std::strlen(t) - 3));
    }
    if (id == "oPLA") {
      // A plane whose channel 54 is 1 or more at time 0 counts as billboarded, and any other plane
      // as flat. Both must occur.
      const float b = node->m_pChannels[54]->GetValue(0.0f);
      (b >= 1.0f ? billboarded : flat) = true;
      const char* t = node->m_pParameters[32]->Text();
      // A plane counts here only if its texture name contains ".swf" and its channel 55 has at
      // least two keys.
      if (t && std::strstr(t, ".swf") && node->m_pChannels[55]->KeyCount() >= 2) flashOnKeyedPlane = true;
    }
    if (id == "oTRE" && node->m_pChildren->Count() > 0) treeWithChildren = true;
    if (id == "o3DS") {
      const char* diffuse = node->m_pParameters[50]->Text();
      const char* reflection = node->m_pParameters[51]->Text();
      // This is plain assignment, so the o3DS node visited last decides. It needs both parameter
      // 50 and parameter 51 non-empty.
      mapped3ds = diffuse && *diffuse && reflection && *reflection;
    }
    if (id == "oCAM") {
      // One camera must have two or more keys on both channel 48 and position Z. target needs more
      // than two keys across channels 16 and 17 together, so 2 + 1 passes and 1 + 1 fails.
      cameraAnimated |= node->m_pChannels[48]->KeyCount() >= 2 && node->m_pChannels[ChPositionZ]->KeyCount() >= 2;
      dolly |= node->m_pChannels[49]->KeyCount() >= 2;
      target |= node->m_pChannels[16]->KeyCount() + node->m_pChannels[17]->KeyCount() > 2;
    }
    if (id == "oSCN") offset |= node->m_pChannels[48]->KeyCount() >= 2;
  });
  // kinds is read with operator[], so a kind never seen reads as 0 and fails here.
  for (const char* kind : {"oCLS", "oSCN", "oCAM", "oPLA", "oTU1", "oTRE", "o3DS", "xGRN"})
    EXPECT_GT(kinds[kind], 0) << kind;
  EXPECT_EQ(blends, (std::set<int>{0, 1, 2, 3}));
  EXPECT_TRUE(keyFlags.count(2)) << "linear keys";
  EXPECT_TRUE(keyFlags.count(4)) << "held keys";
  EXPECT_TRUE(keyFlags.count(-1)) << "eased keys";
  EXPECT_TRUE(billboarded && flat);
  EXPECT_TRUE(treeWithChildren);
  EXPECT_TRUE(mapped3ds);
  EXPECT_TRUE(flashOnKeyedPlane);
  EXPECT_TRUE(cameraAnimated && dolly && target && offset);
  EXPECT_EQ(textures, (std::set<std::string>{"gif", "jpg", "swf"}));
}

TEST(ProductionMovie, ParsesWithEveryCharacterKindTheTaskWants) {
  std::vector<uint8_t> movie = production::TitleMovie();
  swf::SwfParser parser(0);
  parser.parse(nullptr, movie.data(), static_cast<uint32_t>(movie.size()));
  EXPECT_EQ(parser.getFrameCount(), production::kMovieFrames);
  EXPECT_EQ(parser.getMainTimeline()->getLoadedFrames(), production::kMovieFrames);
  EXPECT_EQ(parser.getFrameRate(), production::kMovieRate);
  std::set<int> types;
  // Character ids 1 through 63 are probed. An id with no character gives null and is skipped, so
  // only the types found are collected.
  for (int id = 1; id < 64; ++id)
    if (swf::Character* c = parser.findCharacter(id)) types.insert(c->getType());
  // Shapes, a text, a font, a bitmap, a sprite and a button.
  EXPECT_EQ(types, (std::set<int>{0, 1, 2, 4, 5, 6}));
}

// Each asset generator must return identical bytes on two calls in one run.
TEST(ProductionAssets, AreTheSameBytesEveryTime) {
  EXPECT_EQ(production::TunnelGif(), production::TunnelGif());
  EXPECT_EQ(production::SkyJpeg(), production::SkyJpeg());
  EXPECT_EQ(production::KnotMesh(), production::KnotMesh());
  EXPECT_EQ(production::TitleMovie(), production::TitleMovie());
}

}  // namespace
