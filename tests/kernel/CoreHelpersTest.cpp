/*
 * Checks the kernel's small helpers one at a time: the seeded pseudo-random sequence, float and
 * double truncation to int with its out-of-range answer, bounded text copies with ASCII case
 * folding, and the debug log sink. Capture appends every text it receives to g_logged, so the sink
 * test expects everything written while the sink was set.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "kernel/DebugLog.h"
#include "kernel/Random.h"
#include "kernel/Text.h"

namespace {

TEST(RuntimeRand, FollowsTheRuntimeSequence) {
  // Seed 1 must give exactly these five values, and seeding again with the same value repeats the
  // sequence from its start.
  RuntimeSrand(1);
  const int first[] = {41, 18467, 6334, 26500, 19169};
  for (int v : first) EXPECT_EQ(RuntimeRand(), v);
  RuntimeSrand(12345);
  int a = RuntimeRand();
  RuntimeSrand(12345);
  EXPECT_EQ(RuntimeRand(), a);
  // A thousand draws check the range from 0 to kRuntimeRandMax inclusive.
  for (int i = 0; i < 1000; ++i) {
    int v = RuntimeRand();
    EXPECT_GE(v, 0);
    EXPECT_LE(v, kRuntimeRandMax);
  }
}

TEST(TruncToInt, TruncatesTowardZeroAndSaturatesToIntMin) {
  // 2147483520 is the largest float below 2^31, so it still converts exactly. 2^31 itself, NaN and
  // infinity have no int value and all come back as INT_MIN, the same as the exact -2^31 case.
  struct { float in; int out; } cases[] = {
      {2.9f, 2}, {-2.9f, -2}, {0.0f, 0}, {-0.5f, 0}, {2147483520.0f, 2147483520},
      {2147483648.0f, INT_MIN}, {-2147483648.0f, INT_MIN}, {NAN, INT_MIN}, {INFINITY, INT_MIN}};
  for (auto& c : cases) EXPECT_EQ(TruncToInt(c.in), c.out) << c.in;
}

TEST(TruncDoubleToInt, TruncatesTowardZeroAndSaturatesToIntMin) {
  // Truncation goes toward zero before the range check. So -2147483648.9 becomes -2147483648 and
  // is kept, while -2147483649.0 stays out of range and gives INT_MIN.
  struct { double in; int out; } cases[] = {
      {2.9, 2}, {-2.9, -2}, {-0.5, 0}, {4.999999888241291, 4}, {2147483647.9, 2147483647},
      {-2147483648.9, -2147483648}, {2147483648.0, INT_MIN}, {-2147483649.0, INT_MIN},
      {NAN, INT_MIN}, {-INFINITY, INT_MIN}};
  for (auto& c : cases) EXPECT_EQ(TruncDoubleToInt(c.in), c.out) << c.in;
}

TEST(Text, BoundedCopiesAndCaseFolding) {
  char small[4];
  // With a 4-byte destination only three characters fit beside the terminator, so abcdef becomes
  // abc. A null source then leaves an empty string.
  CopyText(small, sizeof small, "abcdef");
  EXPECT_STREQ(small, "abc");
  CopyText(small, sizeof small, nullptr);
  EXPECT_STREQ(small, "");
  EXPECT_TRUE(EqualsIgnoreCase("Kernel-RootNode", "KERNEL-ROOTNODE"));
  EXPECT_FALSE(EqualsIgnoreCase("abc", "abd"));
  // A prefix is no match, because the lengths must agree as well.
  EXPECT_FALSE(EqualsIgnoreCase("abc", "ab"));
  EXPECT_FALSE(EqualsIgnoreCase("\xE4", "\xC4"));  // ASCII only
  EXPECT_FALSE(EqualsIgnoreCase(nullptr, "a"));
}

std::string g_logged;
void Capture(const char* text) { g_logged += text; }

// The sink itself; the components' own texts are checked where they are
// passed (the kernel's in the lifecycle tests).
TEST(DebugLog, FormatsOnlyWhileASinkIsSet) {
  // No sink is set yet, so this call writes nothing; the same holds for the last call, made after
  // the sink is cleared.
  DebugLog("nobody sees %d\n", 1);
  SetDebugLogSink(&Capture);
  DebugLog("%d of %s at %.2f\n", 3, "five", 0.25);
  DebugLog("plain");
  SetDebugLogSink(nullptr);
  DebugLog("gone");
  EXPECT_EQ(g_logged, "3 of five at 0.25\nplain");
}

}  // namespace
