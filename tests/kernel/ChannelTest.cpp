/*
 * Tests the keyframed channel. GetValue interpolates between keys using per-key tension,
 * continuity and bias; flags make a segment linear or hold it, and the result is clamped to the
 * channel's range. A table of cases builds channels from plain key lists and compares values.
 * Other tests cover construction defaults, editing keys by time, option labels, construction over
 * dirty memory, and Save and Load through a recording file interface whose dump lists each written
 * item.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <new>

#include "kernel/Channel.h"
#include "kernel/Keyframe.h"
#include "kernel/NamedList.h"
#include "tests/support/KernelTeardown.h"
#include "tests/support/RecordingFileIO.h"

namespace {

// Fields run time, value, tension, flags, continuity, bias, so {0, 0, 1, 3} is tension 1 with
// flags 3, and a sixth number is the bias.
struct Key {
  float time, value, tension = 1.0f;
  int flags = 1;
  float continuity = 0.0f, bias = 0.0f;
};

// Drops the constructor's default key and list, then adds the given keys in the given order; the
// range comes from min and max.
Owned<Channel> MakeChannel(const std::vector<Key>& keys, float min = -1e8f, float max = 1e8f) {
  Owned<Channel> ch(new Channel("test", 0.0f, min, max));
  FreeObject(ch->Key(0));
  delete ch->m_pKeys;
  ch->m_pKeys = new NamedList("keys");
  for (const Key& k : keys) {
    Keyframe* kf = new Keyframe(k.time, k.value, k.tension, k.continuity, k.bias);
    kf->m_iFlags = k.flags;
    ch->m_pKeys->AddUnnamed(kf);
  }
  return ch;
}

struct ValueCase {
  const char* what;
  std::vector<Key> keys;
  float min, max;
  float time;
  float expected;
};

// Names each parameterized case by its label in test output.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.what; }

class ChannelValue : public testing::TestWithParam<ValueCase> {};

TEST_P(ChannelValue, EvaluatesTheCurve) {
  const ValueCase& c = GetParam();
  Owned<Channel> ch = MakeChannel(c.keys, c.min, c.max);
  EXPECT_NEAR(ch->GetValue(c.time), c.expected, 1e-5f) << c.what;
}

// Tension 1 on both ends eases the segment: at 0.25 the value is 10*(3*0.25^2 - 2*0.25^3) =
// 1.5625.
const std::vector<Key> kDefault = {{0, 0}, {1, 10}};
const std::vector<Key> kCatmull = {{0, 0, 0}, {1, 10, 0}};
// Flags 3 on both keys give a straight line. Flags 5 on the end key hold the end value across the
// whole segment, even at time 0.
const std::vector<Key> kLinear = {{0, 0, 1, 3}, {1, 10, 1, 3}};
const std::vector<Key> kHold = {{0, 0}, {1, 10, 1, 5}};
const std::vector<Key> kSingle = {{2, 7}};
// Two keys share time 1. At exactly 1 the earlier segment ends at 5; just after it the later key's
// 9 applies.
const std::vector<Key> kShared = {{0, 0}, {1, 5}, {1, 9}, {2, 9}};

// Four keys at uneven times around the segment from 1 to 3, with the given
// keys at its two ends: both neighbours, both tangent denominators (3 and
// 3, against a length of 2) and every tension, continuity and bias factor
// of the two end keys reach the value. Times 1.5 and 2 weigh the two
// tangents unequally.
std::vector<Key> Interior(Key start, Key end) { return {{0, 0, 0}, start, end, {4, 8}}; }
// The start key has tension 0, continuity 0.5 and bias -0.5; the end key has tension 0.5,
// continuity 0 and bias 0.25; both have flags 1.
const std::vector<Key> kAllFactors = Interior({1, 10, 0, 1, 0.5f, -0.5f}, {3, 4, 0.5f, 1, 0, 0.25f});

// Example, interior tension 0 at time 1.5: s = 0.25, and the tangents are (4 - 0)/3*2 = 8/3 and (8
// - 10)/3*2 = -4/3. The Hermite sum 10*0.84375 + 8/3*0.140625 + 4*0.15625 + (-4/3)*(-0.046875)
// gives 9.5. A range of -1e8..1e8 leaves values unclamped, and with no keys the value is 0 even
// below min 3.
INSTANTIATE_TEST_SUITE_P(
    Table, ChannelValue,
    testing::Values(
        ValueCase{"default eases, middle", kDefault, -1e8f, 1e8f, 0.5f, 5.0f},
        ValueCase{"default eases, quarter", kDefault, -1e8f, 1e8f, 0.25f, 1.5625f},
        ValueCase{"tension 0 is a straight line here", kCatmull, -1e8f, 1e8f, 0.5f, 5.0f},
        ValueCase{"tension 0 quarter", kCatmull, -1e8f, 1e8f, 0.25f, 2.5f},
        ValueCase{"linear on both keys", kLinear, -1e8f, 1e8f, 0.25f, 2.5f},
        ValueCase{"hold on end key", kHold, -1e8f, 1e8f, 0.25f, 10.0f},
        ValueCase{"hold at the first key's own time", kHold, -1e8f, 1e8f, 0.0f, 10.0f},
        ValueCase{"before the first key", kHold, -1e8f, 1e8f, -0.5f, 0.0f},
        ValueCase{"single key before", kSingle, -1e8f, 1e8f, 1.0f, 7.0f},
        ValueCase{"single key at", kSingle, -1e8f, 1e8f, 2.0f, 7.0f},
        ValueCase{"single key after", kSingle, -1e8f, 1e8f, 3.0f, 7.0f},
        ValueCase{"shared time ends the earlier segment", kShared, -1e8f, 1e8f, 1.0f, 5.0f},
        ValueCase{"just after a shared time", kShared, -1e8f, 1e8f, 1.0001f, 9.0f},
        ValueCase{"clamped to max", kDefault, 0.0f, 5.0f, 0.75f, 5.0f},
        ValueCase{"clamped to min", kDefault, 6.0f, 9.0f, 0.25f, 6.0f},
        ValueCase{"after the last key", kDefault, -1e8f, 1e8f, 7.0f, 10.0f},
        ValueCase{"no keys is 0 unclamped", {}, 3.0f, 5.0f, 1.0f, 0.0f},
        // Interior segments, values from the Hermite form by hand.
        ValueCase{"all factors, middle", kAllFactors, -1e8f, 1e8f, 2.0f, 7.4375f},
        ValueCase{"all factors, quarter", kAllFactors, -1e8f, 1e8f, 1.5f, 9.4140625f},
        ValueCase{"interior, tension 0", Interior({1, 10, 0}, {3, 4, 0}), -1e8f, 1e8f, 1.5f, 9.5f},
        ValueCase{"start continuity", Interior({1, 10, 0, 1, 0.5f, 0}, {3, 4, 0}), -1e8f, 1e8f,
                  1.5f, 10.25f},
        ValueCase{"start bias", Interior({1, 10, 0, 1, 0, -0.5f}, {3, 4, 0}), -1e8f, 1e8f, 1.5f,
                  8.75f},
        ValueCase{"start tension", Interior({1, 10, 0.5f}, {3, 4, 0}), -1e8f, 1e8f, 1.5f, 9.3125f},
        ValueCase{"end continuity", Interior({1, 10, 0}, {3, 4, 0, 1, 0.5f, 0}), -1e8f, 1e8f, 1.5f,
                  9.34375f},
        ValueCase{"end bias", Interior({1, 10, 0}, {3, 4, 0, 1, 0, 0.25f}), -1e8f, 1e8f, 1.5f,
                  9.578125f},
        ValueCase{"end tension", Interior({1, 10, 0}, {3, 4, 0.5f}), -1e8f, 1e8f, 1.5f, 9.46875f}));

TEST(Channel, ConstructedWithOneDefaultKey) {
  // The value 100 becomes the only key, at time 0 with tension and flags 1, so the channel reads
  // 100 at any time.
  Scoped<Channel> ch("Opacity", 100.0f, 0.0f, 400.0f, 1);
  EXPECT_STREQ(ch.m_szName, "Opacity");
  // The key list is named after the channel in quotes.
  EXPECT_STREQ(ch.m_pKeys->m_szName, "channel keys 'Opacity'");
  ASSERT_EQ(ch.KeyCount(), 1);
  Keyframe* k = ch.Key(0);
  EXPECT_EQ(k->m_fTime, 0.0f);
  EXPECT_EQ(k->m_fValue, 100.0f);
  EXPECT_EQ(k->m_fTension, 1.0f);
  EXPECT_EQ(k->m_iFlags, 1);
  EXPECT_EQ(ch.GetValue(3.0f), 100.0f);
  EXPECT_EQ(ch.Kind(), KindChannel);
  EXPECT_EQ(ch.ClassId(), StringToId("chan"));
  EXPECT_STREQ(Keyframe().m_szName, "Keyframe");
  EXPECT_EQ(Keyframe().ClassId(), StringToId("keyf"));
}

TEST(Channel, LongNameStaysInBounds) {
  std::string name(200, 'n');
  Scoped<Channel> ch(name.c_str());
  // Both the name and the key list's derived name are cut to 63 characters.
  EXPECT_EQ(std::strlen(ch.m_szName), 63u);
  EXPECT_EQ(std::strlen(ch.m_pKeys->m_szName), 63u);
}

TEST(Channel, LowestAndHighestKeyValues) {
  Owned<Channel> ch = MakeChannel({{0, 3}, {1, -2}, {2, 8}});
  EXPECT_EQ(ch->GetLowestKeyValue(), -2.0f);
  EXPECT_EQ(ch->GetHighestKeyValue(), 8.0f);
  Owned<Channel> empty = MakeChannel({});
  // With no keys, both extremes report 0.
  EXPECT_EQ(empty->GetLowestKeyValue(), 0.0f);
  EXPECT_EQ(empty->GetHighestKeyValue(), 0.0f);
}

TEST(Channel, SetKeyUpdatesAnExactTimeOrAppends) {
  Owned<Channel> ch = MakeChannel({{0, 0}, {1, 5, 1, 33}});
  ch->SetKey(1.0f, 7.0f, 0.5f, 0.25f, 0.125f);
  ASSERT_EQ(ch->KeyCount(), 2);
  Keyframe* k = ch->m_pKeys->Nth<Keyframe>(1);
  EXPECT_EQ(k->m_fValue, 7.0f);
  EXPECT_EQ(k->m_fTension, 0.5f);
  EXPECT_EQ(k->m_fContinuity, 0.25f);
  EXPECT_EQ(k->m_fBias, 0.125f);
  // An update at an existing time keeps the key's flags, 33.
  EXPECT_EQ(k->m_iFlags, 33);
  ch->SetKey(2.0f, 1.0f, 1.0f, 0.0f, 0.0f);
  // A new time appends a key instead.
  EXPECT_EQ(ch->KeyCount(), 3);
}

TEST(Channel, SetKeyOnASharedTimeUpdatesTheLastMatch) {
  Owned<Channel> ch = MakeChannel({{0, 0}, {1, 5}, {1, 9, 1, 33}, {2, 9}});
  ch->SetKey(1.0f, 7.0f, 0.5f, 0.25f, 0.125f);
  ASSERT_EQ(ch->KeyCount(), 4);
  // Of the two keys at time 1, only the later one, index 2, is updated.
  EXPECT_EQ(ch->Key(1)->m_fValue, 5.0f);
  EXPECT_EQ(ch->Key(1)->m_fTension, 1.0f);
  EXPECT_EQ(ch->Key(2)->m_fValue, 7.0f);
  EXPECT_EQ(ch->Key(2)->m_fTension, 0.5f);
  EXPECT_EQ(ch->Key(2)->m_iFlags, 33);
}

TEST(Channel, OptionLabelIndexIsClamped) {
  Scoped<Channel> ch("c");
  ch.SetOptionLabel(40, "high");
  ch.SetOptionLabel(-3, "low");
  // Indexes outside 0..31 clamp to the nearest end.
  EXPECT_STREQ(ch.m_szOptionLabels[31], "high");
  EXPECT_STREQ(ch.m_szOptionLabels[0], "low");
  std::string longLabel(100, 'l');
  ch.SetOptionLabel(5, longLabel.c_str());
  EXPECT_EQ(std::strlen(ch.m_szOptionLabels[5]), 63u);
}

// Channels and keys are made by the thousand in memory that held earlier
// ones; what construction leaves unwritten must not show.
TEST(Channel, MadeOverUsedMemoryItReadsAsNew) {
  alignas(Channel) unsigned char memory[sizeof(Channel)];
  // Filling with 'x' makes any field the constructor skips show up as a non-empty label or a
  // non-null pointer.
  std::memset(memory, 'x', sizeof memory);
  Channel* ch = ::new (memory) Channel("used", 2.0f, 0.0f, 8.0f, 3);
  for (int i = 0; i < 32; ++i) EXPECT_STREQ(ch->m_szOptionLabels[i], "") << "label " << i;
  for (Channel* slot : ch->m_pChannels) EXPECT_EQ(slot, nullptr);
  for (BaseParameter* slot : ch->m_pParameters) EXPECT_EQ(slot, nullptr);
  EXPECT_STREQ(ch->m_szName, "used");
  EXPECT_EQ(ch->m_pChildren, nullptr);
  EXPECT_EQ(ch->m_pKernel, nullptr);
  // The object lives in a stack buffer, so the test releases its contents and calls the destructor
  // itself.
  FreeContents(ch);
  ch->~Channel();
}

TEST(Keyframe, MadeOverUsedMemoryItReadsAsNew) {
  alignas(Keyframe) unsigned char memory[sizeof(Keyframe)];
  std::memset(memory, 'x', sizeof memory);
  // The two-argument form defaults tension and flags to 1.
  Keyframe* k = ::new (memory) Keyframe(1.5f, -2.0f);
  EXPECT_STREQ(k->m_szName, "Keyframe");
  for (Channel* slot : k->m_pChannels) EXPECT_EQ(slot, nullptr);
  for (BaseParameter* slot : k->m_pParameters) EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(k->m_pChildren, nullptr);
  EXPECT_EQ(k->m_fFrom, 0.0f);
  EXPECT_EQ(k->m_fTo, 5.0f);
  EXPECT_EQ(k->m_fTime, 1.5f);
  EXPECT_EQ(k->m_fValue, -2.0f);
  EXPECT_EQ(k->m_fTension, 1.0f);
  EXPECT_EQ(k->m_iFlags, 1);
  k->~Keyframe();
}

TEST(Channel, SaveWritesTheItemsInOrder) {
  Owned<Channel> ch = MakeChannel({{0, 1}, {2.5f, -3, 0, 34}});
  ch->m_iKeysInGroup = 3;
  RecordingFileIO io;
  EXPECT_TRUE(ch->Save(nullptr, &io));
  // Each line is item type, name and value. The second key, given as {2.5, -3, 0, 34}, has tension
  // 0 and flags 34.
  EXPECT_EQ(io.Dump(),
            "int numkeys 2\nbyte keysingroup 3\nfloat min -1e+08\nfloat max 1e+08\n"
            "open keyframes\n"
            "open keyframe\nfloat time 0\nfloat value 1\nint flags 1\nfloat tension 1\n"
            "float continuity 0\nfloat bias 0\nclose\n"
            "open keyframe\nfloat time 2.5\nfloat value -3\nint flags 34\nfloat tension 0\n"
            "float continuity 0\nfloat bias 0\nclose\n"
            "close\n");
}

TEST(Channel, LoadReproducesWhatSaveWrote) {
  Owned<Channel> src = MakeChannel({{0, 1, 0.5f, 33}, {1, 2, 1, 34}, {4, -1, 0, 7}}, -5.0f, 9.0f);
  src->m_pKeys->Nth<Keyframe>(1)->m_fContinuity = 0.25f;
  src->m_pKeys->Nth<Keyframe>(1)->m_fBias = -0.75f;
  src->m_iKeysInGroup = 4;
  RecordingFileIO io;
  src->Save(nullptr, &io);
  // The destination starts with its own default key, which the load must replace.
  Scoped<Channel> dst("other");
  EXPECT_TRUE(dst.Load(nullptr, &io));
  // Load reads exactly the items Save wrote, no more and no fewer.
  EXPECT_EQ(io.cursor, io.tokens.size());
  EXPECT_STREQ(dst.m_pKeys->m_szName, "keyframes");
  EXPECT_EQ(dst.m_iKeysInGroup, 4);
  EXPECT_EQ(dst.m_fMin, -5.0f);
  EXPECT_EQ(dst.m_fMax, 9.0f);
  ASSERT_EQ(dst.KeyCount(), 3);
  for (int i = 0; i < 3; ++i) {
    Keyframe* a = src->m_pKeys->Nth<Keyframe>(i);
    Keyframe* b = dst.m_pKeys->Nth<Keyframe>(i);
    EXPECT_EQ(a->m_fTime, b->m_fTime);
    EXPECT_EQ(a->m_fValue, b->m_fValue);
    EXPECT_EQ(a->m_iFlags, b->m_iFlags);
    EXPECT_EQ(a->m_fTension, b->m_fTension);
    EXPECT_EQ(a->m_fContinuity, b->m_fContinuity);
    EXPECT_EQ(a->m_fBias, b->m_fBias);
  }
}

// The items a channel's data starts with, up to its opened key list.
void WriteChannelHead(RecordingFileIO& io, int numKeys, float min, float max) {
  io.WriteDataInteger(numKeys, "numkeys");
  io.WriteDataByte(1, "keysingroup");
  io.WriteDataFloat(min, "min");
  io.WriteDataFloat(max, "max");
  // The key list is left open so each test decides what follows.
  io.OpenElement("keyframes");
}

TEST(Channel, LoadOfZeroKeysGivesZeroEverywhere) {
  RecordingFileIO io;
  WriteChannelHead(io, 0, 3.0f, 5.0f);
  io.CloseElement();
  Scoped<Channel> ch("c", 4.0f, 3.0f, 5.0f);
  ch.Load(nullptr, &io);
  EXPECT_EQ(ch.KeyCount(), 0);
  // Zero keys read as 0, even though 0 is below min 3.
  EXPECT_EQ(ch.GetValue(1.0f), 0.0f);
}

TEST(Channel, DamagedKeyCountStopsAtTheEndOfTheStream) {
  RecordingFileIO io;
  // The head claims the largest int count, but the stream holds no key and no close, so the loaded
  // channel has no keys.
  WriteChannelHead(io, 0x7FFFFFFF, 0.0f, 1.0f);
  Scoped<Channel> ch("c");
  ch.Load(nullptr, &io);
  EXPECT_EQ(ch.KeyCount(), 0);
}

}  // namespace
