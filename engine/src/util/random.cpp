#include "hop/random.h"

#include <cmath>
#include <utility>

namespace hop {

int uniformIntOf(std::mt19937& g, int lo, int hi) {
  const std::uint32_t range = static_cast<std::uint32_t>(hi) - static_cast<std::uint32_t>(lo);
  std::uint32_t offset;
  if (range == UINT32_MAX) {
    offset = static_cast<std::uint32_t>(g());  // the whole of int: one draw as it comes
  } else {
    // Scale a 32-bit draw into [0, range] by a 64-bit multiply; draws whose low half falls
    // below 2^32 mod n would make the result uneven and are drawn again.
    const std::uint32_t n = range + 1;
    std::uint64_t product = std::uint64_t{static_cast<std::uint32_t>(g())} * n;
    auto low = static_cast<std::uint32_t>(product);
    if (low < n) {
      const std::uint32_t threshold = (0u - n) % n;
      while (low < threshold) {
        product = std::uint64_t{static_cast<std::uint32_t>(g())} * n;
        low = static_cast<std::uint32_t>(product);
      }
    }
    offset = static_cast<std::uint32_t>(product >> 32);
  }
  return static_cast<int>(static_cast<std::uint32_t>(lo) + offset);
}

double canonicalOf(std::mt19937& g) {
  // Exact: a 32-bit integer over 2^32 is below 1.
  return static_cast<double>(static_cast<std::uint32_t>(g())) / 4294967296.0;
}

Random::Random(std::uint32_t seed) : gen_(seed), seed_(seed) {}

Random::Random(std::uint32_t parentSeed, std::uint32_t streamNo, bool) {
  // Mix the parent's seed with the stream number; the tag keeps stream seeds apart from plain seeds.
  std::seed_seq seq{parentSeed, streamNo, 0x9e3779b9u};
  seq.generate(&seed_, &seed_ + 1);
  gen_.seed(seed_);
}

void Random::seed(std::uint32_t seed) {
  gen_.seed(seed);
  seed_ = seed;
  streams_ = 0;
}

int Random::uniformInt(int lo, int hi) {
  if (lo > hi) std::swap(lo, hi);
  return uniformIntOf(gen_, lo, hi);
}

float Random::uniformReal(float lo, float hi) {
  if (lo > hi) std::swap(lo, hi);
  if (!(lo < hi)) return lo;  // equal bounds (or NaN)
  const double u = canonicalOf(gen_);
  float r = static_cast<float>(lo + (static_cast<double>(hi) - lo) * u);
  // Rounding to float may land on hi; the range is half-open.
  if (r >= hi) r = std::nextafter(hi, lo);
  return r;
}

Random Random::makeStream() { return Random(seed_, streams_++, true); }

}  // namespace hop
