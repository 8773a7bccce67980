#pragma once
// Numbers as text, the same on every C++ library and in every locale: the shortest text that reads
// back as the same value (what std::to_chars writes with no format given), and the reading of
// decimal text into the nearest double (what std::from_chars does). Both are exact: no rounding
// other than the one to the nearest representable value, ties to even.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hop {

// A finite, positive value as digits * 10^exponent; digits has no trailing zeros.
struct DecimalValue {
  std::uint64_t digits = 0;
  int exponent = 0;
};

// The shortest digits that read back as `value` (finite, > 0), the nearest to it among those.
DecimalValue shortestDecimal(double value);
DecimalValue shortestDecimal(float value);

// Writes `value` as std::to_chars(first, last, value) does: the shorter of plain ("0.001",
// "123456") and scientific ("1e-04", "1.5e+20") notation with the shortest digits, plain on a tie;
// "inf", "-inf", "nan", "-nan" and "-0" as they come. `out` needs kShortestTextMax chars; returns
// the end of what was written.
constexpr std::size_t kShortestTextMax = 32;
char* writeShortest(char* out, double value);
char* writeShortest(char* out, float value);
std::string shortestText(double value);
std::string shortestText(float value);

// The double nearest to digits * 10^exponent (ties to even); infinity or 0 past the range.
double decimalToDouble(std::uint64_t digits, int exponent);

enum class NumberRead { ok, invalid, outOfRange };
// Reads the whole of `text` as std::from_chars in its general format would: an optional '-',
// digits with an optional '.', an optional exponent; or inf, infinity, nan, nan(...) in any case.
// No blanks, no '+' in front, no hexadecimal. outOfRange, with `out` unchanged, when a finite
// number is too large for a double or so small it would read as 0. invalid, with `out` unchanged,
// when any of the text is left over.
NumberRead readNumber(std::string_view text, double& out);

}  // namespace hop
