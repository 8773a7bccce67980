#pragma once
// Seedable random draws on std::mt19937. The Engine owns the shared one; effects take a stream of
// their own from it so that they never shift the game's draws.
#include <cstdint>
#include <random>

namespace hop {

class Random {
 public:
  static constexpr std::uint32_t defaultSeed = 5489u;

  explicit Random(std::uint32_t seed = defaultSeed);

  // Restarts the sequence (and the numbering of streams made from it).
  void seed(std::uint32_t seed);
  std::uint32_t seedValue() const { return seed_; }

  // A uniform integer in [lo, hi], both ends included; the bounds may come in either order.
  int uniformInt(int lo, int hi);
  // A uniform real in [lo, hi) (lo when they are equal); the bounds may come in either order.
  float uniformReal(float lo, float hi);

  // An independent generator seeded from this one's seed and a running stream number. Making a
  // stream draws nothing from this generator, so the shared sequence is unchanged; the same seed
  // and the same order of creation give the same streams.
  Random makeStream();

  // The underlying engine, for std distributions not covered above.
  std::mt19937& engine() { return gen_; }

 private:
  Random(std::uint32_t seed, std::uint32_t streamNo, bool);

  std::mt19937 gen_;
  std::uint32_t seed_;
  std::uint32_t streams_ = 0;
};

}  // namespace hop
