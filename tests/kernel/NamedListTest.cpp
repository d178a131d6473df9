/*
 * Checks NamedList, a growable array of item pointers with names. The tests cover how its capacity
 * grows for each kind of add, how null adds are counted, indexed access with and without clamping,
 * lookup without regard to case, and the cut of a long list name. They also check how a
 * four-character class id is packed. Items are addresses inside g_items, so each one is distinct
 * and needs no freeing.
 */
#include <gtest/gtest.h>

#include "kernel/ClassId.h"
#include "kernel/NamedList.h"

namespace {

int g_items[64];
void* Item(int i) { return &g_items[i]; }

struct GrowthCase {
  bool named;
  int adds;
  int capacity;
};

class NamedListGrowth : public testing::TestWithParam<GrowthCase> {};

// Every add returns the count so far, one higher each time.
TEST_P(NamedListGrowth, CapacityFollowsTheAddRule) {
  const GrowthCase c = GetParam();
  NamedList list("growth");
  for (int i = 0; i < c.adds; ++i) {
    int count = c.named ? list.AddNamed(Item(i), "n") : list.AddUnnamed(Item(i));
    EXPECT_EQ(count, i + 1);
  }
  EXPECT_EQ(list.m_iCapacity, c.capacity);
  EXPECT_EQ(list.m_iCount, c.adds);
  EXPECT_EQ(list.Count(), c.adds);
  for (int i = 0; i < c.adds; ++i) EXPECT_EQ(list.GetNth(i), Item(i));
}

// Named adds grow the array by ten slots whenever an add would fill it, so a spare slot always
// remains. From 1 slot, the first add gives 11, the 11th gives 21 and the 21st gives 31. Unnamed
// adds grow by one slot each, ending at adds + 1.
INSTANTIATE_TEST_SUITE_P(Table, NamedListGrowth,
                         testing::Values(GrowthCase{true, 0, 1}, GrowthCase{true, 1, 11},
                                         GrowthCase{true, 10, 11}, GrowthCase{true, 11, 21},
                                         GrowthCase{true, 25, 31}, GrowthCase{false, 1, 2},
                                         GrowthCase{false, 5, 6}, GrowthCase{false, 40, 41}));

TEST(NamedList, NewListIsEmpty) {
  NamedList list("empty");
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.GetNth(0), nullptr);
  EXPECT_EQ(list.GetNthClamped(3), nullptr);
  EXPECT_EQ(list.FindByName("anything"), nullptr);
  EXPECT_EQ(list.FindByName(nullptr), nullptr);
}

// A null add raises the returned count but not Count. The next add is stored in slot 0, so the
// null leaves no gap.
TEST(NamedList, NullAddCountsButLeavesItsSlotForTheNextAdd) {
  NamedList list("nulls");
  EXPECT_EQ(list.AddUnnamed(nullptr), 1);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.AddNamed(Item(1), "one"), 2);
  EXPECT_EQ(list.m_ppItems[0], Item(1));
  EXPECT_EQ(list.AddUnnamed(Item(2)), 3);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetNth(0), Item(1));
  EXPECT_EQ(list.GetNth(1), Item(2));
  EXPECT_EQ(list.GetNth(2), nullptr);
  EXPECT_EQ(list.GetNthClamped(9), Item(2));
}

TEST(NamedList, NthAndClampedNth) {
  NamedList list("three");
  for (int i = 0; i < 3; ++i) list.AddUnnamed(Item(i));
  // GetNth gives null outside 0 to count - 1. GetNthClamped moves a negative index to the first
  // item and any index past the end to the last.
  struct { int n; void* nth; void* clamped; } cases[] = {
      {-1, nullptr, Item(0)}, {0, Item(0), Item(0)}, {2, Item(2), Item(2)},
      {3, nullptr, Item(2)}, {1000, nullptr, Item(2)}};
  for (auto& c : cases) {
    EXPECT_EQ(list.GetNth(c.n), c.nth) << c.n;
    EXPECT_EQ(list.GetNthClamped(c.n), c.clamped) << c.n;
  }
}

TEST(NamedList, FindByNameIgnoresAsciiCaseAndTakesTheFirst) {
  NamedList list("names");
  list.AddNamed(Item(1), "Kernel-RootNode");
  list.AddNamed(Item(2), "kernel-rootnode");
  list.AddNamed(Item(3), "Other");
  EXPECT_EQ(list.FindByName("KERNEL-ROOTNODE"), Item(1));
  EXPECT_EQ(list.FindByName("other"), Item(3));
  EXPECT_EQ(list.FindByName("Othe"), nullptr);
  // Unnamed items are listed under the name -Unnamed-, which is found in any case, but only once
  // such an item exists.
  EXPECT_EQ(list.FindByName("-Unnamed-"), nullptr);
  list.AddUnnamed(Item(4));
  EXPECT_EQ(list.FindByName("-unnamed-"), Item(4));
}

TEST(NamedList, LongListNameIsCut) {
  std::string longName(100, 'x');
  NamedList list(longName.c_str());
  // A 100-character name is kept as its first 63 characters.
  EXPECT_EQ(std::string(list.m_szName), std::string(63, 'x'));
}

TEST(ClassId, PacksFirstCharacterHighest) {
  // The first character goes in the highest byte. A text shorter than four characters fills the
  // rest with zero bytes, and a longer one uses only its first four.
  EXPECT_EQ(StringToId("base"), 0x62617365u);
  char* text = IdToString(StringToId("oSCN"));
  EXPECT_STREQ(text, "oSCN");
  // IdToString returns an array allocated with new[], which the caller frees.
  delete[] text;
  EXPECT_EQ(StringToId("ab"), 0x61620000u);  // short text: zero-padded, no overread
  EXPECT_EQ(StringToId("fXMLextra"), StringToId("fXML"));
}

}  // namespace
