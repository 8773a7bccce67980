#pragma once
// Seedable random draws on std::mt19937. The Engine owns the shared one; effects take a stream of
// their own from it so that they never shift the game's draws. The engine's sequence is the same
// on every C++ library; the draws made from it are our own (the std distributions differ between
// libraries), so a seeded run gives the same numbers everywhere.
#include <cstdint>
#include <random>

namespace hop {

// A uniform integer in [lo, hi] (lo <= hi) from g: the numbers GCC's std::uniform_int_distribution
// gives on this engine (Lemire's multiply and reject), on any library.
int uniformIntOf(std::mt19937& g, int lo, int hi);
// A uniform double in [0, 1) from one draw of g: std::generate_canonical<double, 32> as GCC has it.
double canonicalOf(std::mt19937& g);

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

  // The underlying engine. Draw from it with the functions above: the std distributions give
  // other numbers on other C++ libraries.
  std::mt19937& engine() { return gen_; }

 private:
  Random(std::uint32_t seed, std::uint32_t streamNo, bool);

  std::mt19937 gen_;
  std::uint32_t seed_;
  std::uint32_t streams_ = 0;
};

}  // namespace hop
