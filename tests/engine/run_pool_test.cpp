#include "hop/run_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace {

// Blocks of every size, small and past the pooled ones, made and given back in a shuffled order:
// each is aligned, holds what was written into it until it is given back, and a given-back block
// is the next one handed out of its size.
TEST(RunPool, BlocksAreAlignedApartAndReused) {
  hop::detail::RunPool pool;
  std::mt19937 g(3);
  struct Block {
    unsigned char* p;
    std::size_t bytes;
    unsigned char fill;
  };
  std::vector<Block> live;
  for (int round = 0; round < 20000; ++round) {
    if (live.empty() || g() % 3 != 0) {
      const std::size_t bytes = g() % 8 == 0 ? 4000 + g() % 9000 : 1 + g() % 700;
      auto* p = static_cast<unsigned char*>(pool.allocate(bytes));
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % hop::detail::RunPool::kAlign, 0u);
      const auto fill = static_cast<unsigned char>(round);
      std::memset(p, fill, bytes);
      live.push_back({p, bytes, fill});
    } else {
      const std::size_t i = g() % live.size();
      const Block b = live[i];
      for (std::size_t k = 0; k < b.bytes; ++k) ASSERT_EQ(b.p[k], b.fill) << "a block was overwritten";
      pool.deallocate(b.p, b.bytes);
      live[i] = live.back();
      live.pop_back();
      if (b.bytes <= 700) {  // and straight back
        EXPECT_EQ(pool.allocate(b.bytes), b.p);
        pool.deallocate(b.p, b.bytes);
      }
    }
  }
  for (const Block& b : live) {
    for (std::size_t k = 0; k < b.bytes; ++k) ASSERT_EQ(b.p[k], b.fill) << "a block was overwritten";
    pool.deallocate(b.p, b.bytes);
  }
}

}  // namespace
