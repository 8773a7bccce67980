/*
 * Checks a seeded generator by comparing sequences of draws: equal seeds must repeat, integer and
 * real ranges must hold at their ends, and streams made from a generator must leave its own
 * sequence alone. The draws helper advances the generator it is given, so each later comparison
 * depends on how many values were taken before it. The seeds are fixed, which makes the coverage
 * checks repeatable from run to run.
 */
#include "hop/random.h"

#include <gtest/gtest.h>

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
  // Three draws first, so that the streams are made in the middle of the sequence.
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

}  // namespace
