/*
 * Checks that numbers are written as text and read back the same way on every standard library. A
 * fixed table pins the text of chosen doubles and floats, and the result of reading good,
 * out-of-range and malformed strings. Where the library has floating-point to_chars and
 * from_chars, two further tests use them as the reference over random and edge values. Both gather
 * their inputs first, from a generator with a fixed seed so that a failure can be repeated, then
 * compare one by one and give up at the tenth mismatch.
 */
#include "hop/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// What the trace and the readers rely on, the same on every library.
TEST(NumberText, KnownValues) {
  // The text has the fewest digits that still read back to the same value, and takes exponent form
  // only when that is shorter. 10000 and 1e+04 both need five characters, so the plain form wins;
  // 100000 needs six against five for 1e+05. In the same way 0.001 stays plain and 0.0001 becomes
  // 1e-04.
  const struct {
    double value;
    const char* text;
  } doubles[] = {{0.0, "0"},
                 {-0.0, "-0"},
                 {1.0, "1"},
                 {-2.5, "-2.5"},
                 {0.1, "0.1"},
                 {double(0.1f), "0.10000000149011612"},
                 {double(1.0f / 60), "0.01666666753590107"},
                 {0.001, "0.001"},
                 {0.0001, "1e-04"},
                 {10000.0, "10000"},
                 {100000.0, "1e+05"},
                 {123456.0, "123456"},
                 {1e22, "1e+22"},
                 {1152921504606846976.0, "1152921504606846976"},  // 2^60: exact digits, not zeros
                 {5e-324, "5e-324"},
                 {1.7976931348623157e308, "1.7976931348623157e+308"},
                 {std::numeric_limits<double>::infinity(), "inf"},
                 {-std::numeric_limits<double>::infinity(), "-inf"}};
  for (const auto& c : doubles) EXPECT_EQ(hop::shortestText(c.value), c.text);
  // Floats need fewer digits, as they only have to differ from other floats: 1/60 is 0.016666668
  // here, but 0.01666666753590107 above once widened to double.
  const struct {
    float value;
    const char* text;
  } floats[] = {{0.3f, "0.3"}, {1.0f / 60, "0.016666668"}, {1e10f, "1e+10"}, {16777216.0f, "16777216"},
                {3.4e38f, "3.4e+38"}, {1e-45f, "1e-45"}, {-0.0f, "-0"}};
  for (const auto& c : floats) EXPECT_EQ(hop::shortestText(c.value), c.text);

  // The whole text must be a number: no blanks, no plus sign, no decimal comma, and at least one
  // digit. Too small counts as out of range just like too large, but 4e-320 still fits as a
  // subnormal, and a zero stays zero whatever its exponent.
  const struct {
    const char* text;
    hop::NumberRead result;
    double value;
  } reads[] = {{"1", hop::NumberRead::ok, 1.0},
               {"-.5", hop::NumberRead::ok, -0.5},
               {"1.", hop::NumberRead::ok, 1.0},
               {"00012", hop::NumberRead::ok, 12.0},
               {"2.5E-3", hop::NumberRead::ok, 0.0025},
               {"0.01666666753590107", hop::NumberRead::ok, double(1.0f / 60)},
               {"4e-320", hop::NumberRead::ok, 4e-320},
               {"0e99999", hop::NumberRead::ok, 0.0},
               {"1e400", hop::NumberRead::outOfRange, 0},
               {"-1e-400", hop::NumberRead::outOfRange, 0},
               {"+1", hop::NumberRead::invalid, 0},
               {" 1", hop::NumberRead::invalid, 0},
               {"1e", hop::NumberRead::invalid, 0},
               {"0x10", hop::NumberRead::invalid, 0},
               {"1,5", hop::NumberRead::invalid, 0},
               {".", hop::NumberRead::invalid, 0},
               {"", hop::NumberRead::invalid, 0}};
  for (const auto& c : reads) {
    double v = 0;
    EXPECT_EQ(hop::readNumber(c.text, v), c.result) << c.text;
    // The 0 listed for failed reads is only filler and is not compared.
    if (c.result == hop::NumberRead::ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  double v = 0;
  // Infinity and NaN are read in their long forms too, with capitals or a bracketed suffix, though
  // the writer gives just "inf".
  EXPECT_EQ(hop::readNumber("-Infinity", v), hop::NumberRead::ok);
  EXPECT_EQ(v, -std::numeric_limits<double>::infinity());
  EXPECT_EQ(hop::readNumber("nan(x1)", v), hop::NumberRead::ok);
  EXPECT_TRUE(std::isnan(v));
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
// Against the library's own to_chars and from_chars, where it has them: random bit patterns,
// floats widened to double, integers, powers of two and their neighbours, short decimals, and
// for reading also long digit strings and the exact half-way points between doubles.
template <class Float>
std::string theirs(Float v) {
  // The shortest form of a double takes at most 24 characters, so this cannot overflow. to_chars
  // writes no terminating zero, hence the string is built from the end pointer.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

TEST(NumberText, WritesWhatToCharsWrites) {
  std::mt19937_64 g(20270102);
  std::vector<double> doubles;
  std::vector<float> floats;
  for (int i = 0; i < 300000; ++i) {
    // Random bits rather than random values spread the samples over all exponents, and bring in
    // subnormals, infinities and NaNs.
    const std::uint64_t bits = g();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    doubles.push_back(d);
    const auto low = static_cast<std::uint32_t>(bits);
    float f;
    std::memcpy(&f, &low, sizeof f);
    floats.push_back(f);
    doubles.push_back(f);
  }
  for (int i = -20000; i <= 20000; ++i) {
    doubles.push_back(i);
    floats.push_back(static_cast<float>(i));
  }
  // From the smallest subnormal to the largest power of two. Below a power of two the doubles lie
  // closer together than above it, so the range of texts that read back to it is lopsided, which
  // is easy to get wrong.
  for (int e = -1074; e <= 1023; ++e) {
    const double d = std::ldexp(1.0, e);
    doubles.insert(doubles.end(), {d, std::nextafter(d, 0.0), std::nextafter(d, HUGE_VAL)});
  }
  for (int e = -149; e <= 127; ++e) {
    const float f = std::ldexp(1.0f, e);
    floats.insert(floats.end(), {f, std::nextafter(f, 0.0f), std::nextafter(f, HUGE_VALF)});
  }
  for (int e = -25; e <= 25; ++e)
    for (int m = 1; m < 200; ++m) {
      doubles.push_back(m * std::pow(10.0, e));
      floats.push_back(static_cast<float>(m * std::pow(10.0, e)));
    }
  doubles.insert(doubles.end(), {0.0, -0.0, std::numeric_limits<double>::max(), std::numeric_limits<double>::min()});
  floats.insert(floats.end(), {0.0f, -0.0f, std::numeric_limits<float>::max(), std::numeric_limits<float>::min()});
  int wrong = 0;
  for (double d : doubles) {
    if (hop::shortestText(d) != theirs(d)) {
      // The first nine mismatches are only counted, and fail the test at its end; the tenth prints
      // its value and stops the loop.
      ASSERT_LT(++wrong, 10) << "double " << theirs(d) << " written " << hop::shortestText(d);
    }
  }
  for (float f : floats) {
    if (hop::shortestText(f) != theirs(f)) {
      ASSERT_LT(++wrong, 10) << "float " << theirs(f) << " written " << hop::shortestText(f);
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(NumberText, ReadsWhatFromCharsReads) {
  std::mt19937_64 g(20270103);
  std::vector<std::string> texts;
  // Large enough for the longest text below: 781 digits plus sign, point and exponent.
  char buf[900];
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t bits = g();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    texts.push_back(theirs(d));
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, static_cast<int>(g() % 25));
    texts.emplace_back(buf, r.ptr);
    std::string s;
    // One to thirty random digits, leading zeros included, which is more than a double can hold.
    // The point may then come first but not last, and exponents from -350 to 349 pass both ends of
    // the double range.
    for (int k = 1 + static_cast<int>(g() % 30); k > 0; --k) s += static_cast<char>('0' + g() % 10);
    if (g() % 2) s.insert(g() % s.size(), ".");
    if (g() % 2) s += "e" + std::to_string(static_cast<int>(g() % 700) - 350);
    if (g() % 3 == 0) s = "-" + s;
    texts.push_back(s);
  }
  for (int i = 0; i < 3000; ++i) {
    // The mask clears the sign and the lowest exponent bit, so the exponent can't be all ones and
    // the value is finite and not negative.
    const std::uint64_t bits = g() & 0x7fefffffffffffffull;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    // 770 digits: exact; and the point half way to the next double, exactly (long double holds it).
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, 770);
    texts.emplace_back(buf, r.ptr);
    // An exact tie has to round to the neighbour with the even last bit, which a reader that drops
    // late digits can miss.
    const long double mid = (static_cast<long double>(d) + std::nextafter(d, HUGE_VAL)) / 2;
    std::snprintf(buf, sizeof buf, "%.780Le", mid);
    texts.emplace_back(buf);
  }
  int wrong = 0;
  for (const std::string& s : texts) {
    double mine = -7, lib = -7;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), lib);
    // from_chars stops at the first character it can't use, while readNumber judges the whole
    // text, so a partly read string counts as invalid.
    const bool whole = r.ptr == s.data() + s.size();
    const hop::NumberRead expected = r.ec == std::errc() && whole                                ? hop::NumberRead::ok
                                     : r.ec == std::errc::result_out_of_range && whole ? hop::NumberRead::outOfRange
                                                                                         : hop::NumberRead::invalid;
    const hop::NumberRead got = hop::readNumber(s, mine);
    // Comparing bytes tells -0 from 0 and lets a NaN match itself.
    if (got != expected || (expected == hop::NumberRead::ok && std::memcmp(&mine, &lib, sizeof mine) != 0)) {
      ASSERT_LT(++wrong, 10) << "'" << s << "' read " << mine << ", from_chars " << lib;
    }
  }
  EXPECT_EQ(wrong, 0);
}
#endif

}  // namespace
