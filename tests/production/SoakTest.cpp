// The whole production rendered twice over, coarsely stepped, through the
// real renderer: a player runs for minutes, so whatever a frame allocates
// it must give back. After a first pass that makes what lasts (textures,
// meshes, the graphics driver's caches and pools, which settle only once
// every scene has been drawn twice), the heap after the second measured
// pass is no larger than after the first, within 4 KB: the driver's worker
// threads allocate from arenas of their own, so the count moves a little
// from run to run, while a leak of even 16 bytes a frame is 4 KB a pass.
// Under the sanitizers the same run ends with the leak check on, as every
// test there does.
#include <gtest/gtest.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define PRODUCTION_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PRODUCTION_ASAN 1
#endif
#endif
#ifdef PRODUCTION_ASAN
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

#include "tests/support/FakePlatform.h"
#include "tests/support/KeepLibrariesMapped.h"
#include "tools/production/Score.h"
#include "tools/production/Stage.h"

namespace {

size_t HeapInUse() {
#ifdef PRODUCTION_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

TEST(Soak, TwoPassesOverTheWholeProductionHoldNoMoreHeapThanOne) {
  FakeClock clock(1000, 7);  // the grain reseeds from a clock that moves
  ASSERT_TRUE(production::OpenStage(&clock)) << "no window on this display";
  KeepLibrariesMapped();
  {
    production::Stage stage(production::EmbeddedProduction());
    ASSERT_TRUE(stage.Loaded());
    const float step = 0.25f;
    const int frames = static_cast<int>(score::kLength / step);
    size_t after[3];
    for (int pass = 0; pass < 3; ++pass) {
      for (int f = 0; f < frames; ++f) stage.Render(f * step);
      stage.Read();  // waits for the graphics work to finish
      after[pass] = HeapInUse();
    }
    EXPECT_LE(after[2], after[1] + 4096) << "the second pass kept " << (after[2] - after[1]) << " bytes more";
  }
  production::CloseStage();
}

}  // namespace
