// Damaged documents: every truncated prefix of a small valid document and a
// few mutations. Every load must end inside the data and report false; the
// whole document loads true. Run under the sanitizers in the asan build.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "tests/fileio/DocumentKit.h"
#include "fileio/FXML_FileIO.h"
#include "kernel/Kernel.h"

namespace {

struct Outcome {
  bool result;
  int readsOutside;
};

// One kernel for all loads, emptied after each.
Kernel* SharedKernel() {
  static Kernel* kernel = [] {
    Kernel* k = NewTestKernel();
    RegisterTestClasses(k, true);
    return k;
  }();
  return kernel;
}

// Loads through a guarded file over exactly `size` bytes (no terminator).
Outcome GuardedLoad(const std::string& text, size_t size) {
  Kernel* k = SharedKernel();
  GuardedFile file(text.data(), static_cast<int>(size));
  FXML_FileIO io;
  io.SetStream(&file);
  Outcome out{io.Load(k, nullptr), file.readsOutside};
  ResetKernel(k);
  return out;
}

TEST(DocumentRobustness, EveryTruncatedPrefixEndsFalseWithinTheData) {
  const std::string text = SmallDocumentText();
  ASSERT_LT(text.size(), 12000u) << "keep the fixture small: every prefix is loaded";
  const Outcome full = GuardedLoad(text, text.size());
  EXPECT_TRUE(full.result);
  EXPECT_EQ(full.readsOutside, 0);
  for (size_t n = 0; n < text.size(); ++n) {
    const Outcome cut = GuardedLoad(text, n);
    ASSERT_FALSE(cut.result) << "prefix of " << n << " bytes";
    ASSERT_EQ(cut.readsOutside, 0) << "prefix of " << n << " bytes";
  }
}

TEST(DocumentRobustness, TruncatedMemoryFileDocumentsEndFalse) {
  // The player's path: a memory file over a zero-terminated block.
  const std::string text = SmallDocumentText();
  Kernel* k = SharedKernel();
  for (size_t n = 0; n < text.size(); n += 7) {
    ASSERT_FALSE(LoadDocument(k, text.substr(0, n))) << n;
    ResetKernel(k);
  }
}

struct Mutation {
  const char* label;
  std::function<std::string(std::string)> apply;
};
void PrintTo(const Mutation& c, std::ostream* os) { *os << c.label; }

std::string Replace(std::string t, const std::string& from, const std::string& to) {
  size_t at = t.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) t.replace(at, from.size(), to);
  return t;
}

const Mutation kMutations[] = {
    {"closing quote of a string item removed",
     [](std::string t) { return Replace(t, "logo&#x5F;a.gif\"/>", "logo&#x5F;a.gif/>"); }},
    {"closing quote of the last resource's data removed",
     [](std::string t) { return Replace(t, "&#xFF;\"/>", "&#xFF;/>"); }},
    {"huge child count",
     [](std::string t) {
       return Replace(t, "\"numchildren\" value=\"2\"", "\"numchildren\" value=\"999999999\"");
     }},
    {"huge key count",
     [](std::string t) {
       return Replace(t, "\"numkeys\" value=\"2\"", "\"numkeys\" value=\"999999999\"");
     }},
    {"huge resource count",
     [](std::string t) {
       return Replace(t, "\"numresources\" value=\"2\"", "\"numresources\" value=\"999999999\"");
     }},
    {"huge channel count",
     [](std::string t) {
       return Replace(t, "\"numchannels\" value=\"1\"", "\"numchannels\" value=\"999999999\"");
     }},
    {"negative string length",
     [](std::string t) { return Replace(t, "\"length\" value=\"10\"", "\"length\" value=\"-1\""); }},
    {"string length at the int limit",
     [](std::string t) {
       return Replace(t, "\"length\" value=\"16\"", "\"length\" value=\"2147483647\"");
     }},
    {"string length one short",
     [](std::string t) { return Replace(t, "\"length\" value=\"16\"", "\"length\" value=\"15\""); }},
    {"escape cut at the very end",
     [](std::string t) { return t.substr(0, t.rfind("&#xFF;") + 3); }},
    {"document ends after the last line feed but one", [](std::string t) {
       return t.substr(0, t.size() - 1);
     }},
};

class DocumentMutation : public testing::TestWithParam<Mutation> {};

TEST_P(DocumentMutation, EndsFalseWithinTheData) {
  const std::string text = GetParam().apply(SmallDocumentText());
  const Outcome out = GuardedLoad(text, text.size());
  EXPECT_FALSE(out.result) << GetParam().label;
  EXPECT_EQ(out.readsOutside, 0) << GetParam().label;
}

INSTANTIATE_TEST_SUITE_P(Damage, DocumentMutation, testing::ValuesIn(kMutations));

TEST(DocumentRobustness, EveryByteFlippedEndsWithinTheData) {
  // Not every single-byte change is detectable damage, but none may read
  // outside the data, run without end or trip the sanitizers.
  const std::string text = SmallDocumentText();
  for (size_t i = 0; i < text.size(); i += 5) {
    std::string t = text;
    t[i] = static_cast<char>(t[i] ^ 0x5A);
    ASSERT_EQ(GuardedLoad(t, t.size()).readsOutside, 0) << i;
  }
}

}  // namespace
