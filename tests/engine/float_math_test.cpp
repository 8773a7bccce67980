#include "hop/float_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

std::uint32_t bits(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Values every platform must give bit for bit: plain angles, a large one, the tiny range, and
// angles next to multiples of pi/2 where a multiply and an add rounded apart give another last bit.
TEST(FloatMath, PinnedValues) {
  const struct {
    float x, sin, cos;
  } trig[] = {{0.0f, 0.0f, 1.0f},
              {0x1p-13f, 0x1p-13f, 1.0f},
              {0.5f, 0x1.eaee88p-2f, 0x1.c1528p-1f},
              {1.5707964f, 1.0f, -0x1.777a5cp-25f},
              {-3.0f, -0x1.210386p-3f, -0x1.fae04cp-1f},
              {0x1.1475b6p+4f, -1.0f, -0x1.69eeep-16f},
              {-0x1.ab6152p+5f, 0x1.fa1152p-7f, -0x1.fff05ep-1f},
              {-0x1.46b80ep+6f, 0x1.b54768p-10f, 0x1.ffffd2p-1f},
              {1000.0f, 0x1.a75cc2p-1f, 0x1.1ff026p-1f}};
  for (const auto& c : trig) {
    float s = 0, k = 0;
    hop::sineCosine(c.x, s, k);
    EXPECT_EQ(bits(hop::sine(c.x)), bits(c.sin)) << std::hexfloat << c.x;
    EXPECT_EQ(bits(s), bits(c.sin)) << std::hexfloat << c.x;
    EXPECT_EQ(bits(hop::cosine(c.x)), bits(c.cos)) << std::hexfloat << c.x;
    EXPECT_EQ(bits(k), bits(c.cos)) << std::hexfloat << c.x;
  }
  EXPECT_EQ(hop::powerOfTwo(0.0f), 1.0f);
  EXPECT_EQ(hop::powerOfTwo(-10.0f), 0x1p-10f);
  EXPECT_EQ(bits(hop::powerOfTwo(-3.3f)), bits(0x1.9fdf8cp-4f));
  EXPECT_EQ(hop::powerOfTwo(200.0f), INFINITY);
  EXPECT_EQ(hop::powerOfTwo(-200.0f), 0.0f);
  EXPECT_TRUE(std::isnan(hop::sine(INFINITY)));
  EXPECT_TRUE(std::isnan(hop::cosine(NAN)));
}

#if defined(__GLIBC__) && (defined(__x86_64__) || defined(__i386__))
// The recorded seeded runs were made with glibc's float functions on a processor with fused
// multiply-add (glibc picks its implementation by the processor); ours must give exactly the
// same everywhere. Every float was compared once (4.3e9 of them, a minute); this samples them
// with a step that lands in every binade, plus the neighbourhoods of multiples of pi/2.
TEST(FloatMath, SameBitsAsGlibcWithFusedMultiplyAdd) {
  if (!__builtin_cpu_supports("fma") || !__builtin_cpu_supports("avx2"))
    GTEST_SKIP() << "glibc takes other float functions on a processor without FMA";
  int wrong = 0;
  auto check = [&](float x) {
    float s, c;
    hop::sineCosine(x, s, c);
    const bool ok = bits(hop::sine(x)) == bits(std::sin(x)) && bits(hop::cosine(x)) == bits(std::cos(x)) &&
                    bits(s) == bits(std::sin(x)) && bits(c) == bits(std::cos(x)) &&
                    (!(x > -151 && x < 129) || bits(hop::powerOfTwo(x)) == bits(std::pow(2.0f, x)));
    if (!ok && ++wrong <= 5) ADD_FAILURE() << "differs at " << std::hexfloat << x;
  };
  for (std::uint32_t u = 0; u < 0x7f800000u; u += 1021) {
    float x;
    std::memcpy(&x, &u, sizeof x);
    check(x);
    check(-x);
  }
  for (int k = -4000; k <= 4000; ++k) {
    float x = static_cast<float>(k * 1.5707963267948966);
    for (int i = 0; i < 64; ++i) {
      check(x);
      x = std::nextafter(x, INFINITY);
    }
  }
  EXPECT_EQ(wrong, 0);
}
#endif

}  // namespace
