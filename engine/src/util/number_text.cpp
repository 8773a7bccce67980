#include "hop/number_text.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "util/big_number.h"

namespace hop {

using detail::BigNumber;

namespace {

// ---------------------------------------------------------------------------------------------
// Shortest digits. The value and the two ends of the interval of reals that read back as it are
// made exact decimal integers; digits are then taken off the end while the ends still differ,
// keeping what is needed to round the value's own digits at the end (as Ryu does, but with exact
// integers instead of tables).

struct Binary {
  std::uint64_t mantissa;  // with the hidden bit
  int exponent;            // value = mantissa * 2^exponent
  bool closerBelow;        // the next value below is half as far as the next above
};

template <class Float>
Binary split(Float value) {
  using Bits = std::conditional_t<sizeof(Float) == 8, std::uint64_t, std::uint32_t>;
  constexpr int kMantBits = std::numeric_limits<Float>::digits - 1;
  constexpr int kExpBits = sizeof(Float) * 8 - 1 - kMantBits;
  constexpr int kBias = (1 << (kExpBits - 1)) - 1;
  Bits bits;
  std::memcpy(&bits, &value, sizeof bits);
  const std::uint64_t fraction = bits & ((Bits{1} << kMantBits) - 1);
  const int field = static_cast<int>((bits >> kMantBits) & ((Bits{1} << kExpBits) - 1));
  if (field == 0) return {fraction, 1 - kBias - kMantBits, false};
  return {fraction | (std::uint64_t{1} << kMantBits), field - kBias - kMantBits, fraction == 0 && field > 1};
}

DecimalValue shortestOf(const Binary& b) {
  const bool acceptBounds = b.mantissa % 2 == 0;
  // In quarters of the value's own unit: the value, and the ends of its interval.
  const std::uint64_t mv = 4 * b.mantissa, mp = mv + 2, mm = mv - (b.closerBelow ? 1 : 2);
  const int e2 = b.exponent - 2;
  BigNumber vr(mv), vp(mp), vm(mm);
  int exponent = 0;
  if (e2 >= 0) {
    vr.shiftLeft(e2);
    vp.shiftLeft(e2);
    vm.shiftLeft(e2);
  } else {
    vr.mulPow5(-e2);
    vp.mulPow5(-e2);
    vm.mulPow5(-e2);
    exponent = e2;
  }
  // The ends belong to the interval only when the mantissa is even (reading rounds ties to even).
  if (!acceptBounds) vp.decrement();
  bool vmZeros = acceptBounds, vrZeros = true;
  unsigned last = 0;

  // Nine digits at a time while the numbers are long.
  while (!vp.fits64()) {
    BigNumber p = vp, m = vm;
    p.divSmall(1000000000u);
    const std::uint32_t rm = m.divSmall(1000000000u);
    if (compare(p, m) <= 0) break;
    vmZeros = vmZeros && rm == 0;
    vm = m;
    const std::uint32_t r = vr.divSmall(1000000000u);
    vrZeros = vrZeros && last == 0 && r % 100000000u == 0;
    last = r / 100000000u;
    vp = p;
    exponent += 9;
  }
  while (!vp.fits64()) {
    BigNumber p = vp, m = vm;
    p.divSmall(10);
    const std::uint32_t rm = m.divSmall(10);
    if (compare(p, m) <= 0) break;
    vmZeros = vmZeros && rm == 0;
    vm = m;
    vrZeros = vrZeros && last == 0;
    last = vr.divSmall(10);
    vp = p;
    ++exponent;
  }
  // The shortest digits have at most 17 figures, so the rest is plain arithmetic.
  std::uint64_t r = vr.low64(), p = vp.low64(), m = vm.low64();
  while (p / 10 > m / 10) {
    vmZeros = vmZeros && m % 10 == 0;
    vrZeros = vrZeros && last == 0;
    last = static_cast<unsigned>(r % 10);
    r /= 10;
    p /= 10;
    m /= 10;
    ++exponent;
  }
  if (vmZeros) {
    while (m % 10 == 0) {
      vrZeros = vrZeros && last == 0;
      last = static_cast<unsigned>(r % 10);
      r /= 10;
      p /= 10;
      m /= 10;
      ++exponent;
    }
  }
  if (vrZeros && last == 5 && r % 2 == 0) last = 4;  // exactly half way: to even
  r += ((r == m && (!acceptBounds || !vmZeros)) || last >= 5) ? 1 : 0;
  // The digits may still end in zeros (a value that is an integer, say); they go into the exponent.
  while (r != 0 && r % 10 == 0) {
    r /= 10;
    ++exponent;
  }
  return {r, exponent};
}

// ---------------------------------------------------------------------------------------------
// Text as std::to_chars writes it.

char* writeDigits(char* out, std::uint64_t v) {
  char tmp[24];
  int n = 0;
  do {
    tmp[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v);
  while (n > 0) *out++ = tmp[--n];
  return out;
}

int digitCount(std::uint64_t v) {
  int n = 1;
  while (v >= 10) {
    v /= 10;
    ++n;
  }
  return n;
}

// The exact decimal digits of the integer mantissa * 2^exponent.
char* writeExactInteger(char* out, const Binary& b) {
  BigNumber n(b.mantissa);
  if (b.exponent >= 0) {
    n.shiftLeft(b.exponent);
  } else {
    for (int i = 0; i < -b.exponent; ++i) n.shiftRight1();
  }
  std::uint32_t groups[16];
  int count = 0;
  while (!n.isZero()) groups[count++] = n.divSmall(1000000000u);
  if (count == 0) return writeDigits(out, 0);
  out = writeDigits(out, groups[count - 1]);
  for (int i = count - 2; i >= 0; --i) {
    char g[9];
    std::uint32_t v = groups[i];
    for (int k = 8; k >= 0; --k) {
      g[k] = static_cast<char>('0' + v % 10);
      v /= 10;
    }
    std::memcpy(out, g, 9);
    out += 9;
  }
  return out;
}

template <class Float>
char* writeShortestOf(char* out, Float value) {
  if (std::signbit(value)) *out++ = '-';
  if (std::isnan(value)) {
    std::memcpy(out, "nan", 3);
    return out + 3;
  }
  if (std::isinf(value)) {
    std::memcpy(out, "inf", 3);
    return out + 3;
  }
  if (value == 0) {
    *out++ = '0';
    return out;
  }
  const Binary b = split(std::fabs(value));
  const DecimalValue d = shortestOf(b);
  const int n = digitCount(d.digits);
  const int sciExp = d.exponent + n - 1;  // the exponent of the first digit
  const int absExp = sciExp < 0 ? -sciExp : sciExp;
  const int sciLength = n + (n > 1 ? 1 : 0) + 2 + (absExp >= 100 ? 3 : 2);
  int fixedLength;
  if (d.exponent >= 0) {
    fixedLength = n + d.exponent;
  } else if (sciExp >= 0) {
    fixedLength = n + 1;
  } else {
    fixedLength = 2 + (-sciExp - 1) + n;
  }
  char digits[24];
  writeDigits(digits, d.digits);
  if (fixedLength <= sciLength) {
    if (d.exponent > 0) return writeExactInteger(out, b);  // an integer: its own digits, not zeros
    if (d.exponent == 0) {
      std::memcpy(out, digits, n);
      return out + n;
    }
    if (sciExp >= 0) {
      const int whole = sciExp + 1;
      std::memcpy(out, digits, whole);
      out += whole;
      *out++ = '.';
      std::memcpy(out, digits + whole, n - whole);
      return out + (n - whole);
    }
    *out++ = '0';
    *out++ = '.';
    for (int i = 0; i < -sciExp - 1; ++i) *out++ = '0';
    std::memcpy(out, digits, n);
    return out + n;
  }
  *out++ = digits[0];
  if (n > 1) {
    *out++ = '.';
    std::memcpy(out, digits + 1, n - 1);
    out += n - 1;
  }
  *out++ = 'e';
  *out++ = sciExp < 0 ? '-' : '+';
  if (absExp < 10) *out++ = '0';
  return writeDigits(out, static_cast<std::uint64_t>(absExp));
}

// ---------------------------------------------------------------------------------------------
// Reading.

// The double nearest to (mantissa + a little when sticky) * 2^exponent, mantissa > 0.
double roundToDouble(std::uint64_t mantissa, int exponent, bool sticky) {
  while (!(mantissa >> 63)) {
    mantissa <<= 1;
    --exponent;
  }
  const int top = exponent + 63;  // the power of two of the leading bit
  int shift = 11;                 // 64 bits down to 53
  if (top < -1022) shift += -1022 - top;
  std::uint64_t kept = 0, rest = mantissa, half = 0;
  if (shift < 64) {
    kept = mantissa >> shift;
    rest = mantissa & ((std::uint64_t{1} << shift) - 1);
    half = std::uint64_t{1} << (shift - 1);
  } else if (shift == 64) {
    half = std::uint64_t{1} << 63;
  } else {
    return 0.0;  // below half the smallest step
  }
  if (shift <= 64 && (rest > half || (rest == half && (sticky || (kept & 1))))) ++kept;
  std::uint64_t bits;
  if (top < -1022) {
    bits = kept;  // subnormal (or the smallest normal, when rounding carried into bit 52)
  } else {
    int e = top;
    if (kept >> 53) {
      kept >>= 1;
      ++e;
    }
    if (e > 1023) return std::numeric_limits<double>::infinity();
    bits = (static_cast<std::uint64_t>(e + 1023) << 52) | (kept & ((std::uint64_t{1} << 52) - 1));
  }
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// digits * 10^exponent for a decimal kept as a big integer, exactly rounded.
double bigToDouble(BigNumber digits, int exponent) {
  if (digits.isZero()) return 0.0;
  // Far past the range whatever the digits (they hold at most 1,300 figures).
  if (exponent > 400) return std::numeric_limits<double>::infinity();
  if (exponent < -2000) return 0.0;
  const int length = digits.bitLength();
  // Past the range on either side (10^exponent bounds read from the bit length: 2^3.32 > 10).
  if (exponent > 0 && length + exponent * 3 > 1100) return std::numeric_limits<double>::infinity();
  if (exponent < 0 && length + exponent * 3 < -1200) return 0.0;
  if (exponent >= 0) {
    digits.mulPow10(exponent);
    const int bits = digits.bitLength();
    if (bits > 1100) return std::numeric_limits<double>::infinity();
    if (bits <= 64) return roundToDouble(digits.low64(), 0, false);
    return roundToDouble(digits.bitsFrom(bits - 64), bits - 64, digits.anyBelow(bits - 64));
  }
  // digits / 10^k = (digits / 5^k) * 2^-k; the quotient is taken to 63 or 64 bits.
  const int k = -exponent;
  BigNumber divisor(1);
  divisor.mulPow5(k);
  const int shift = divisor.bitLength() + 63 - digits.bitLength();
  if (shift > 0) {
    digits.shiftLeft(shift);
  } else {
    divisor.shiftLeft(-shift);
  }
  // Long division, one quotient bit at a time: digits < divisor * 2^64.
  BigNumber step = divisor;
  step.shiftLeft(63);
  std::uint64_t q = 0;
  for (int i = 63; i >= 0; --i) {
    if (compare(digits, step) >= 0) {
      digits.subtract(step);
      q |= std::uint64_t{1} << i;
    }
    step.shiftRight1();
  }
  return roundToDouble(q, -k - shift, !digits.isZero());
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Matches `word` (lower case) at the front of s in any case.
bool startsWithWord(std::string_view s, std::string_view word) {
  if (s.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (lower(s[i]) != word[i]) return false;
  return true;
}

}  // namespace

DecimalValue shortestDecimal(double value) { return shortestOf(split(value)); }
DecimalValue shortestDecimal(float value) { return shortestOf(split(value)); }

char* writeShortest(char* out, double value) { return writeShortestOf(out, value); }
char* writeShortest(char* out, float value) { return writeShortestOf(out, value); }

std::string shortestText(double value) {
  char buf[kShortestTextMax];
  return std::string(buf, writeShortest(buf, value));
}

std::string shortestText(float value) {
  char buf[kShortestTextMax];
  return std::string(buf, writeShortest(buf, value));
}

double decimalToDouble(std::uint64_t digits, int exponent) {
  if (digits == 0) return 0.0;
  // One correctly rounded operation on exact operands is the nearest double.
  if (digits < (std::uint64_t{1} << 53)) {
    const double d = static_cast<double>(digits);
    if (exponent >= 0 && exponent <= 22) return d * kExactPowers[exponent];
    if (exponent < 0 && exponent >= -22) return d / kExactPowers[-exponent];
  }
  return bigToDouble(BigNumber(digits), exponent);
}

NumberRead readNumber(std::string_view text, double& out) {
  std::size_t i = 0;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  std::string_view rest = text.substr(i);
  if (startsWithWord(rest, "inf")) {
    const std::size_t used = startsWithWord(rest, "infinity") ? 8 : 3;
    if (used != rest.size()) return NumberRead::invalid;
    out = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return NumberRead::ok;
  }
  if (startsWithWord(rest, "nan")) {
    std::size_t used = 3;
    if (used < rest.size() && rest[used] == '(') {
      std::size_t j = used + 1;
      while (j < rest.size() && (isDigit(rest[j]) || (lower(rest[j]) >= 'a' && lower(rest[j]) <= 'z') || rest[j] == '_'))
        ++j;
      if (j < rest.size() && rest[j] == ')') used = j + 1;
    }
    if (used != rest.size()) return NumberRead::invalid;
    out = negative ? -std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::quiet_NaN();
    return NumberRead::ok;
  }

  // Enough significant digits to decide every rounding (a half-way point between two doubles
  // has at most 767); those past them only tell whether anything follows.
  constexpr int kKept = 800;
  BigNumber digits;
  std::uint64_t small = 0;  // the digits while they fit, the common case
  int kept = 0, exponent = 0;
  bool any = false, sticky = false, point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!isDigit(c)) break;
    any = true;
    if (kept == 0 && c == '0') {
      if (point) --exponent;  // a leading zero after the point
      continue;
    }
    if (kept < kKept) {
      if (kept < 19) {
        small = small * 10 + static_cast<unsigned>(c - '0');
      } else {
        if (kept == 19) digits.set(small);
        digits.mulSmall(10);
        digits.addSmall(static_cast<unsigned>(c - '0'));
      }
      ++kept;
      if (point) --exponent;
    } else {
      if (c != '0') sticky = true;
      if (!point) ++exponent;
    }
  }
  if (!any) return NumberRead::invalid;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    bool minus = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) minus = text[j++] == '-';
    if (j < text.size() && isDigit(text[j])) {
      long long e = 0;
      for (; j < text.size() && isDigit(text[j]); ++j)
        if (e < 100000000) e = e * 10 + (text[j] - '0');
      exponent += static_cast<int>(minus ? -e : e);
      i = j;
    }
  }
  if (i != text.size()) return NumberRead::invalid;

  double value = 0.0;
  if (kept > 0) {
    // Beyond these the value is past the range whatever the digits (kept digits: 10^(kept-1) <=
    // digits < 10^kept).
    if (exponent + kept > 310) return NumberRead::outOfRange;
    if (exponent + kept < -324) return NumberRead::outOfRange;
    if (kept <= 19) {
      digits.set(small);
    }
    if (sticky) {
      digits.mulSmall(10);
      digits.addSmall(1);
      --exponent;
    }
    value = (kept <= 19 && !sticky) ? decimalToDouble(small, exponent) : bigToDouble(digits, exponent);
    if (value == 0.0 || std::isinf(value)) return NumberRead::outOfRange;
  }
  out = negative ? -value : value;
  return NumberRead::ok;
}

}  // namespace hop
