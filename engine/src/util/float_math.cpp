// The functions work in double and round once to float. Sine and cosine reduce the angle by
// multiples of pi/2 (a multiply by 2/pi for small angles, 4/pi to 192 bits for large ones) and
// evaluate short polynomials on what is left; 2^y splits y into k/32 + r, takes 2^(k/32) from a
// table and 2^r from a polynomial. Each step is a plain IEEE operation or a fused multiply-add
// (std::fma, exact on every platform), so nothing is left to the library or the compiler.
#include "hop/float_math.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// On x86 the functions are built twice, once with the processor's fused multiply-add instruction
// and once calling the library's fma, and the loader picks the one the processor can run; the
// helpers are inlined into both.
#if defined(__x86_64__) && defined(__GNUC__) && defined(__ELF__) && !defined(__clang__)
#define HOP_FMA_CLONES __attribute__((target_clones("fma", "default")))
#else
#define HOP_FMA_CLONES
#endif
#define HOP_INLINE [[gnu::always_inline]] inline

namespace hop {
namespace {

HOP_INLINE std::uint32_t bitsOf(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// The exponent and the top three bits of the mantissa: enough to tell the ranges apart.
HOP_INLINE std::uint32_t top12(float f) { return (bitsOf(f) >> 20) & 0x7ff; }

// Polynomial coefficients of sine and cosine on [-pi/4, pi/4]; the second set serves the
// quadrants where cosine's sign turns.
struct Poly {
  double c0, c1, s1, c2, s2, c3, s3, c4;
};
constexpr Poly kPoly[2] = {
    {0x1p0, -0x1.ffffffd0c621cp-2, -0x1.555545995a603p-3, 0x1.55553e1068f19p-5, 0x1.1107605230bc4p-7,
     -0x1.6c087e89a359dp-10, -0x1.994eb3774cf24p-13, 0x1.99343027bf8c3p-16},
    {-0x1p0, 0x1.ffffffd0c621cp-2, -0x1.555545995a603p-3, -0x1.55553e1068f19p-5, 0x1.1107605230bc4p-7,
     0x1.6c087e89a359dp-10, -0x1.994eb3774cf24p-13, -0x1.99343027bf8c3p-16}};
constexpr double kQuadrantSign[4] = {1.0, -1.0, -1.0, 1.0};
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kInvHalfPiScaled = 0x1.45f306dc9c883p+23;  // 2/pi * 2^24
constexpr double kPiOver2To63 = 0x1.921fb54442d18p-62;
// The bits of 2/pi, from the first 8, 16 and 24 on, then 32 at a time a byte further each.
constexpr std::uint32_t kTwoOverPi[24] = {
    0xa2,       0xa2f9,     0xa2f983,   0xa2f9836e, 0xf9836e4e, 0x836e4e44, 0x6e4e4415, 0x4e441529,
    0x441529fc, 0x1529fc27, 0x29fc2757, 0xfc2757d1, 0x2757d1f5, 0x57d1f534, 0xd1f534dd, 0xf534ddc0,
    0x34ddc0db, 0xddc0db62, 0xc0db6295, 0xdb629599, 0x6295993c, 0x95993c43, 0x993c4390, 0x3c439041};

// Sine (n even) or cosine (n odd) of the reduced angle x, x2 = x * x.
HOP_INLINE float sinOrCos(double x, double x2, const Poly& p, int n) {
  if ((n & 1) == 0) {
    const double x3 = x * x2;
    const double s1 = std::fma(x2, p.s3, p.s2);
    const double x5 = x3 * x2;
    const double s = std::fma(x3, p.s1, x);
    return static_cast<float>(std::fma(x5, s1, s));
  }
  const double x4 = x2 * x2;
  const double c2 = std::fma(x2, p.c4, p.c3);
  const double c1 = std::fma(x2, p.c1, p.c0);
  const double x6 = x4 * x2;
  const double c = std::fma(x4, p.c2, c1);
  return static_cast<float>(std::fma(x6, c2, c));
}

// x less the nearest multiple n of pi/2, for |x| < 120.
HOP_INLINE double reduceSmall(double x, int& n) {
  const double r = x * kInvHalfPiScaled;
  n = (static_cast<std::int32_t>(r) + 0x800000) >> 24;
  return std::fma(-static_cast<double>(n), kHalfPi, x);
}

// The same for any finite float, by fixed-point arithmetic on the mantissa and the bits of 2/pi.
HOP_INLINE double reduceLarge(std::uint32_t xi, int& n) {
  const std::uint32_t* bits = &kTwoOverPi[(xi >> 26) & 15];
  const int shift = (xi >> 23) & 7;
  xi = (xi & 0xffffff) | 0x800000;
  xi <<= shift;
  std::uint64_t res0 = static_cast<std::uint64_t>(static_cast<std::uint32_t>(xi * bits[0]));
  const std::uint64_t res1 = static_cast<std::uint64_t>(xi) * bits[4];
  const std::uint64_t res2 = static_cast<std::uint64_t>(xi) * bits[8];
  res0 = (res2 >> 32) | (res0 << 32);
  res0 += res1;
  const std::uint64_t q = (res0 + (std::uint64_t{1} << 61)) >> 62;
  res0 -= q << 62;
  n = static_cast<int>(q);
  return static_cast<double>(static_cast<std::int64_t>(res0)) * kPiOver2To63;
}

// x reduced to [-pi/4, pi/4] with its sign for the quadrant taken in, the quadrant n and the
// coefficients for it; false when y is infinite or not a number.
HOP_INLINE bool reduce(float y, double& x, int& n, const Poly*& p) {
  x = y;
  int quadrant = 0;
  if (top12(y) < top12(120.0f)) {
    x = reduceSmall(x, n);
    quadrant = n;
  } else if (top12(y) < top12(std::numeric_limits<float>::infinity())) {
    const std::uint32_t xi = bitsOf(y);
    x = reduceLarge(xi, n);
    quadrant = n + static_cast<int>(xi >> 31);  // the sign of y, too
  } else {
    return false;
  }
  p = &kPoly[(quadrant & 2) ? 1 : 0];
  x *= kQuadrantSign[quadrant & 3];
  return true;
}

HOP_INLINE bool isSmall(float y) { return top12(y) < top12(0x1.921fb6p-1f); }  // |y| < pi/4, about
HOP_INLINE bool isTiny(float y) { return top12(y) < top12(0x1p-12f); }

// 2^(i/32), less i/32 in the exponent field (so the table adds k/32 back in one integer add).
constexpr std::uint64_t kExp2Table[32] = {
    0x3ff0000000000000, 0x3fefd9b0d3158574, 0x3fefb5586cf9890f, 0x3fef9301d0125b51,
    0x3fef72b83c7d517b, 0x3fef54873168b9aa, 0x3fef387a6e756238, 0x3fef1e9df51fdee1,
    0x3fef06fe0a31b715, 0x3feef1a7373aa9cb, 0x3feedea64c123422, 0x3feece086061892d,
    0x3feebfdad5362a27, 0x3feeb42b569d4f82, 0x3feeab07dd485429, 0x3feea47eb03a5585,
    0x3feea09e667f3bcd, 0x3fee9f75e8ec5f74, 0x3feea11473eb0187, 0x3feea589994cce13,
    0x3feeace5422aa0db, 0x3feeb737b0cdc5e5, 0x3feec49182a3f090, 0x3feed503b23e255d,
    0x3feee89f995ad3ad, 0x3feeff76f2fb5e47, 0x3fef199bdd85529c, 0x3fef3720dcef9069,
    0x3fef5818dcfba487, 0x3fef7c97337b9b5f, 0x3fefa4afa2a490da, 0x3fefd0765b6e4540};

}  // namespace

HOP_FMA_CLONES float sine(float radians) {
  if (isSmall(radians)) {
    if (isTiny(radians)) return radians;
    const double x = radians;
    return sinOrCos(x, x * x, kPoly[0], 0);
  }
  double x;
  int n;
  const Poly* p;
  if (!reduce(radians, x, n, p)) return std::numeric_limits<float>::quiet_NaN();
  return sinOrCos(x, x * x, *p, n);
}

HOP_FMA_CLONES float cosine(float radians) {
  if (isSmall(radians)) {
    if (isTiny(radians)) return 1.0f;
    const double x = radians;
    return sinOrCos(x, x * x, kPoly[0], 1);
  }
  double x;
  int n;
  const Poly* p;
  if (!reduce(radians, x, n, p)) return std::numeric_limits<float>::quiet_NaN();
  return sinOrCos(x, x * x, *p, n ^ 1);
}

HOP_FMA_CLONES void sineCosine(float radians, float& sin, float& cos) {
  if (isSmall(radians)) {
    if (isTiny(radians)) {
      sin = radians;
      cos = 1.0f;
      return;
    }
    const double x = radians;
    sin = sinOrCos(x, x * x, kPoly[0], 0);
    cos = sinOrCos(x, x * x, kPoly[0], 1);
    return;
  }
  double x;
  int n;
  const Poly* p;
  if (!reduce(radians, x, n, p)) {
    sin = cos = std::numeric_limits<float>::quiet_NaN();
    return;
  }
  sin = sinOrCos(x, x * x, *p, n);
  cos = sinOrCos(x, x * x, *p, n ^ 1);
}

HOP_FMA_CLONES float powerOfTwo(float y) {
  if (std::isnan(y)) return y + y;
  const double xd = y;
  if (xd > 0x1.fffffffd1d571p+6) return std::numeric_limits<float>::infinity();
  if (xd <= -150.0) return 0.0f;
  // y = k/32 + r, |r| <= 1/64: adding 1.5 * 2^47 leaves k in the low bits of the sum.
  constexpr double kShift = 0x1.8p+47;
  double kd = xd + kShift;
  std::uint64_t ki;
  std::memcpy(&ki, &kd, sizeof ki);
  kd -= kShift;
  const double r = xd - kd;
  std::uint64_t t = kExp2Table[ki % 32];
  t += ki << 47;
  double s;
  std::memcpy(&s, &t, sizeof s);
  const double z = std::fma(0x1.c6af84b912394p-5, r, 0x1.ebfce50fac4f3p-3);
  const double r2 = r * r;
  double v = std::fma(0x1.62e42ff0c52d6p-1, r, 1.0);
  v = std::fma(z, r2, v);
  return static_cast<float>(v * s);
}

}  // namespace hop
