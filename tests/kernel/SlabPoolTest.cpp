// The pool behind keys and channels: blocks in order, slabs back to the
// heap with their last block, foreign pointers refused.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <typeinfo>
#include <vector>

#include "kernel/Channel.h"
#include "kernel/Keyframe.h"
#include "kernel/NamedList.h"
#include "kernel/SlabPool.h"

namespace {

TEST(SlabPool, BlocksComeInOrderAlignedAndWithoutOverlap) {
  SlabPool pool(100);
  EXPECT_EQ(pool.BlockSize() % alignof(std::max_align_t), 0u);
  EXPECT_GE(pool.BlockSize(), 100u);
  const int perSlab = static_cast<int>(SlabPool::kSlabBytes / pool.BlockSize());
  std::vector<char*> blocks;
  for (int i = 0; i < perSlab + 3; ++i) blocks.push_back(static_cast<char*>(pool.Take()));
  for (int i = 1; i < perSlab; ++i) EXPECT_EQ(blocks[i] - blocks[i - 1], static_cast<ptrdiff_t>(pool.BlockSize()));
  for (char* b : blocks) EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % alignof(std::max_align_t), 0u);
  EXPECT_EQ(pool.Slabs(), 2);
  EXPECT_EQ(pool.BlocksInUse(), perSlab + 3);
  for (char* b : blocks) EXPECT_TRUE(pool.Give(b));
  EXPECT_EQ(pool.Slabs(), 0) << "every slab goes back with its last block";
  EXPECT_EQ(pool.BlocksInUse(), 0);
}

TEST(SlabPool, ASlabStaysWhileAnyOfItsBlocksLives) {
  SlabPool pool(64);
  void* first = pool.Take();
  void* second = pool.Take();
  EXPECT_TRUE(pool.Give(first));
  EXPECT_EQ(pool.Slabs(), 1);
  // A given-back block is not handed out again while its slab lives.
  void* third = pool.Take();
  EXPECT_NE(third, first);
  EXPECT_TRUE(pool.Give(second));
  EXPECT_TRUE(pool.Give(third));
  EXPECT_EQ(pool.Slabs(), 0);
}

TEST(SlabPool, RefusesPointersItDidNotHandOut) {
  SlabPool pool(64);
  void* mine = pool.Take();
  int local = 0;
  void* heap = ::operator new(64);
  EXPECT_FALSE(pool.Give(&local));
  EXPECT_FALSE(pool.Give(heap));
  EXPECT_EQ(pool.BlocksInUse(), 1);
  ::operator delete(heap);
  EXPECT_TRUE(pool.Give(mine));
}

// Keys made by a document load come from the pool in release builds; a
// class derived from Keyframe with fields of its own does not, and both
// are released the same way.
struct MarkedKey : Keyframe {
  int mark = 7;
};

TEST(SlabPool, KeysOfEverySizeAreMadeAndReleasedThroughTheirClass) {
  Keyframe* plain = new Keyframe(1.0f, 2.0f);
  Keyframe* nothrow = new (std::nothrow) Keyframe();
  Keyframe* derived = new MarkedKey();
  Channel* channel = new Channel("c", 1.0f, 0.0f, 2.0f);
  ASSERT_NE(nothrow, nullptr);
  EXPECT_EQ(plain->m_fValue, 2.0f);
  EXPECT_EQ(static_cast<MarkedKey*>(derived)->mark, 7);
  EXPECT_EQ(channel->KeyCount(), 1);
  delete plain;
  delete nothrow;
  delete derived;
  delete channel->m_pKeys->Nth<Keyframe>(0);
  delete channel->m_pKeys;
  delete channel;
}

}  // namespace
