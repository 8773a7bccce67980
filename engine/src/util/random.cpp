#include "hop/random.h"

#include <cmath>
#include <utility>

namespace hop {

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
  return std::uniform_int_distribution<int>(lo, hi)(gen_);
}

float Random::uniformReal(float lo, float hi) {
  if (lo > hi) std::swap(lo, hi);
  if (!(lo < hi)) return lo;  // equal bounds (or NaN)
  const double u = std::generate_canonical<double, 32>(gen_);
  float r = static_cast<float>(lo + (static_cast<double>(hi) - lo) * u);
  // Rounding to float may land on hi; the range is half-open.
  if (r >= hi) r = std::nextafter(hi, lo);
  return r;
}

Random Random::makeStream() { return Random(seed_, streams_++, true); }

}  // namespace hop
