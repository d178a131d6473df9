// A channel's load replaces its keys: the list it keeps and the key it
// takes over must end up exactly as a new list of new keys would.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "kernel/Channel.h"
#include "kernel/Keyframe.h"
#include "kernel/NamedList.h"
#include "tests/support/RecordingFileIO.h"

namespace {

// Writes a channel's items in the order Load reads them: key count, keys in group, min, max, then
// one keyframe element per key. Each field is derived from the index so keys differ; for example,
// key 2 has time 1, value 0, flags 35 and bias 0.25.
void WriteKeys(RecordingFileIO& io, int count) {
  io.WriteDataInteger(count, "numkeys");
  io.WriteDataByte(2, "keysingroup");
  io.WriteDataFloat(-4.0f, "min");
  io.WriteDataFloat(8.0f, "max");
  io.OpenElement("keyframes");
  for (int i = 0; i < count; ++i) {
    io.OpenElement("keyframe");
    io.WriteDataFloat(0.5f * i, "time");
    io.WriteDataFloat(i - 2.0f, "value");
    io.WriteDataInteger(33 + i, "flags");
    io.WriteDataFloat(0.25f, "tension");
    io.WriteDataFloat(-0.5f, "continuity");
    io.WriteDataFloat(0.125f * i, "bias");
    io.CloseElement();
  }
  io.CloseElement();
}

// The loaded keys and list belong to the test, so each key and then the list is deleted, and the
// pointer is cleared.
void FreeKeys(Channel& ch) {
  for (int i = 0; i < ch.KeyCount(); ++i) delete ch.m_pKeys->Nth<Keyframe>(i);
  delete ch.m_pKeys;
  ch.m_pKeys = nullptr;
}

// Compares against a fresh list of fresh keys: list name, capacity of count + 1 and the loaded
// range. Each key must be exactly a Keyframe with the default name, no kernel and the window 0..5.
void ExpectStoredKeys(Channel& ch, int count) {
  EXPECT_STREQ(ch.m_pKeys->m_szName, "keyframes");
  EXPECT_EQ(ch.m_pKeys->m_iCount, count);
  EXPECT_EQ(ch.m_pKeys->m_iCapacity, count + 1) << "the unnamed growth rule from a new list";
  EXPECT_EQ(ch.m_iKeysInGroup, 2);
  EXPECT_EQ(ch.m_fMin, -4.0f);
  EXPECT_EQ(ch.m_fMax, 8.0f);
  ASSERT_EQ(ch.KeyCount(), count);
  for (int i = 0; i < count; ++i) {
    const Keyframe* k = ch.m_pKeys->Nth<Keyframe>(i);
    EXPECT_EQ(typeid(*k), typeid(Keyframe));
    EXPECT_STREQ(k->m_szName, "Keyframe");
    EXPECT_EQ(k->m_pKernel, nullptr);
    EXPECT_EQ(k->m_fFrom, 0.0f);
    EXPECT_EQ(k->m_fTo, 5.0f);
    EXPECT_EQ(k->m_fTime, 0.5f * i);
    EXPECT_EQ(k->m_fValue, i - 2.0f);
    EXPECT_EQ(k->m_iFlags, 33 + i);
    EXPECT_EQ(k->m_fTension, 0.25f);
    EXPECT_EQ(k->m_fContinuity, -0.5f);
    EXPECT_EQ(k->m_fBias, 0.125f * i);
  }
}

// A Keyframe subclass; typeid shows whether Load kept it or replaced it.
struct MarkedKey : Keyframe {
  int mark = 3;
};

TEST(ChannelReload, OldKeysLeaveNoTraceInTheNewOnes) {
  Channel ch("c", 1.0f, 0.0f, 2.0f);
  // The key the load may take over, changed in every field a key has.
  Keyframe* first = ch.m_pKeys->Nth<Keyframe>(0);
  first->SetName("worn");
  // Any non-null pointer serves here; the check is only that the load clears it.
  first->m_pKernel = reinterpret_cast<Kernel*>(&ch);
  first->m_fFrom = 9.0f;
  first->m_fTo = -1.0f;
  first->m_iFlags = 99;
  // Twelve extra named keys must vanish, names included.
  for (int i = 0; i < 12; ++i) ch.m_pKeys->AddNamed(new Keyframe(), "named");
  RecordingFileIO io;
  WriteKeys(io, 3);
  EXPECT_TRUE(ch.Load(nullptr, &io));
  ExpectStoredKeys(ch, 3);
  EXPECT_EQ(ch.m_pKeys->FindByName("named"), nullptr);
  FreeKeys(ch);
}

TEST(ChannelReload, AKeyOfAnotherClassIsReplacedNotTakenOver) {
  Channel ch("c");
  delete ch.m_pKeys->Nth<Keyframe>(0);
  delete ch.m_pKeys;
  // A list of another name holding a MarkedKey; both the name and the key must be replaced.
  ch.m_pKeys = new NamedList("own");
  ch.m_pKeys->AddUnnamed(new MarkedKey());
  RecordingFileIO io;
  WriteKeys(io, 2);
  ch.Load(nullptr, &io);
  ExpectStoredKeys(ch, 2);
  FreeKeys(ch);
}

struct CountCase {
  int keys;
};
class ChannelReloadCount : public testing::TestWithParam<CountCase> {};

TEST_P(ChannelReloadCount, LoadsEveryCountTwiceOver) {
  // No key, a few, past the list's own slots, past what a load reserves.
  Channel ch("c");
  for (int round = 0; round < 2; ++round) {
    RecordingFileIO io;
    // The second round loads one key more into the same channel, so each load must replace the
    // previous one.
    WriteKeys(io, GetParam().keys + round);
    ch.Load(nullptr, &io);
    // The cursor at the end shows that Load consumed every item written.
    EXPECT_EQ(io.cursor, io.tokens.size());
    ExpectStoredKeys(ch, GetParam().keys + round);
  }
  FreeKeys(ch);
}

INSTANTIATE_TEST_SUITE_P(Counts, ChannelReloadCount,
                         testing::Values(CountCase{0}, CountCase{1}, CountCase{7}, CountCase{8},
                                         CountCase{40}, CountCase{300}));

TEST(NamedListStorage, ResetGivesANewListKeepingNothing) {
  int items[3];
  NamedList list("old");
  list.AddNamed(&items[0], "a");
  list.AddUnnamed(nullptr);
  list.AddUnnamed(&items[1]);
  list.Reset("fresh");
  EXPECT_STREQ(list.m_szName, "fresh");
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.m_iCount, 0);
  // Capacity follows the count + 1 rule: 1 when empty, 2 after one add.
  EXPECT_EQ(list.m_iCapacity, 1);
  EXPECT_EQ(list.GetNth(0), nullptr);
  EXPECT_EQ(list.FindByName("a"), nullptr);
  EXPECT_EQ(list.AddUnnamed(&items[2]), 1);
  EXPECT_EQ(list.m_iCapacity, 2);
  EXPECT_EQ(list.GetNth(0), &items[2]);
}

TEST(NamedListStorage, ReserveAndGrowthKeepItemsNamesAndTheCapacityRule) {
  int items[40];
  NamedList list("many");
  list.Reserve(3);
  list.Reserve(100);
  EXPECT_EQ(list.m_iCapacity, 1) << "reserving is not adding";
  for (int i = 0; i < 40; ++i) list.AddNamed(&items[i], std::to_string(i).c_str());
  // Forty adds give a capacity of 41 by the count + 1 rule, whatever was reserved.
  EXPECT_EQ(list.m_iCapacity, 41);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(list.GetNth(i), &items[i]);
    EXPECT_EQ(list.FindByName(std::to_string(i).c_str()), &items[i]);
  }
  EXPECT_STREQ(list.m_ppszItemNames[39], "39");
}

}  // namespace
