#include "hop/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <set>
#include <vector>

namespace {

std::vector<int> draws(hop::Random& r, int n) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(r.uniformInt(0, 1000000));
  return out;
}

TEST(Random, SameSeedSameSequence) {
  hop::Random a(42), b(42), c(43);
  const auto da = draws(a, 50);
  EXPECT_EQ(da, draws(b, 50));
  EXPECT_NE(da, draws(c, 50));
  // By now a is 50 draws along; seeding again must put it back at the start.
  a.seed(42);
  EXPECT_EQ(da, draws(a, 50));
}

TEST(Random, UniformIntCoversBothEndsInclusive) {
  hop::Random r(7);
  // {5, 5} holds a single value and {3, 1} gives its ends in reverse. The bounds are sorted below,
  // so {-2, 2} expects 2 - (-2) + 1 = 5 distinct values.
  const struct {
    int lo, hi;
  } cases[] = {{0, 2}, {1, 3}, {-2, 2}, {5, 5}, {3, 1}};
  for (const auto& c : cases) {
    const int lo = std::min(c.lo, c.hi), hi = std::max(c.lo, c.hi);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int v = r.uniformInt(c.lo, c.hi);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      seen.insert(v);
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(hi - lo + 1)) << c.lo << ".." << c.hi;
  }
}

TEST(Random, UniformRealStaysInTheHalfOpenRange) {
  hop::Random r(9);
  // Both start outside the range, so the first draw replaces them.
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 20000; ++i) {
    const float v = r.uniformReal(-1.0f, 1.0f);
    ASSERT_GE(v, -1.0f);
    ASSERT_LT(v, 1.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  // The lowest 0.01 of a range 2 wide is 0.5 % of it, about 100 of the 20000 draws.
  EXPECT_LT(lowest, -0.99f);
  EXPECT_GT(highest, 0.99f);
  EXPECT_EQ(r.uniformReal(2.5f, 2.5f), 2.5f);
  const float v = r.uniformReal(10.0f, 0.0f);
  EXPECT_GE(v, 0.0f);
  EXPECT_LT(v, 10.0f);
  // A range so narrow that rounding to float would give the upper end.
  for (int i = 0; i < 1000; ++i) ASSERT_LT(r.uniformReal(1.0f, std::nextafter(1.0f, 2.0f)), std::nextafter(1.0f, 2.0f));
}

TEST(Random, StreamsNeverShiftTheSharedSequence) {
  hop::Random shared(5), reference(5);
  EXPECT_EQ(draws(shared, 3), draws(reference, 3));
  hop::Random s1 = shared.makeStream();
  draws(s1, 100);
  hop::Random s2 = shared.makeStream();
  draws(s2, 100);
  EXPECT_EQ(draws(shared, 50), draws(reference, 50));

  // Streams are reproducible from the seed and the order they were made in, and differ.
  hop::Random again(5);
  hop::Random t1 = again.makeStream(), t2 = again.makeStream();
  hop::Random u1 = hop::Random(5).makeStream();
  const auto d1 = draws(t1, 20);
  EXPECT_EQ(d1, draws(u1, 20));
  EXPECT_NE(d1, draws(t2, 20));
  EXPECT_NE(d1, draws(reference, 20));
  // A stream of a stream is not one of the parent's streams.
  hop::Random p(5);
  hop::Random child = p.makeStream();
  hop::Random grandchild = child.makeStream();
  hop::Random second = p.makeStream();
  EXPECT_NE(draws(grandchild, 20), draws(second, 20));
}

// The draws are our own, so that a seeded run gives the same numbers on every C++ library; on
// GCC's they must be exactly what its std distributions give, which every recorded seeded run was
// made with. Each case also checks that both took as many numbers from the engine.
#ifdef __GLIBCXX__
TEST(Random, DrawsAreGccsStdDistributions) {
  const struct {
    int lo, hi;
  } ranges[] = {{0, 0},       {0, 1},        {2, 9},          {1, 3},         {-5, 5},
                {0, 1000000}, {-1000000000, 1000000000},      {0, INT_MAX},   {INT_MIN, 0},
                {-1, INT_MAX}, {INT_MIN, INT_MAX},            {INT_MIN + 1, INT_MAX}, {0, 0x60000000}};
  for (const std::uint32_t seed : {1u, 7u, 5489u, 0xdeadbeefu}) {
    for (const auto& r : ranges) {
      std::mt19937 ours(seed), theirs(seed);
      for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(hop::uniformIntOf(ours, r.lo, r.hi), std::uniform_int_distribution<int>(r.lo, r.hi)(theirs))
            << "seed " << seed << " range " << r.lo << ".." << r.hi << " draw " << i;
      EXPECT_EQ(ours(), theirs());
    }
    std::mt19937 ours(seed), theirs(seed);
    for (int i = 0; i < 20000; ++i) {
      const double a = hop::canonicalOf(ours), b = std::generate_canonical<double, 32>(theirs);
      ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "seed " << seed << " draw " << i;
    }
    EXPECT_EQ(ours(), theirs());
  }
}
#endif

// The same seed gives these numbers on every library (made with GCC's).
TEST(Random, SeededDrawsArePinned) {
  hop::Random r(7);
  std::vector<int> ints;
  for (int i = 0; i < 6; ++i) ints.push_back(r.uniformInt(2, 9));
  EXPECT_EQ(ints, (std::vector<int>{2, 3, 8, 4, 5, 9}));
  std::vector<float> reals;
  for (int i = 0; i < 3; ++i) reals.push_back(r.uniformReal(-10.0f, 10.0f));
  EXPECT_EQ(reals, (std::vector<float>{4.46930361f, -0.888301849f, 9.55979061f}));
}

}  // namespace
