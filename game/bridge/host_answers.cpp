#include "bridge/host_answers.h"

#include <charconv>

bool isYesAnswer(std::optional<std::string_view> text) { return text && *text == "YES"; }

int parseHostInt(std::optional<std::string_view> text) {
  if (!text) return 0;
  std::string_view s = *text;
  size_t i = 0;
  // The blanks C's isspace knows in the "C" locale.
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  if (i >= s.size() || s[i] < '0' || s[i] > '9') return 0;
  // Read the magnitude wide enough for -2^31, then check the range.
  unsigned long long magnitude = 0;
  auto [end, ec] = std::from_chars(s.data() + i, s.data() + s.size(), magnitude);
  (void)end;
  if (ec != std::errc{}) return 0;
  if (negative) {
    if (magnitude > 2147483648ULL) return 0;
    return static_cast<int>(-static_cast<long long>(magnitude));
  }
  if (magnitude > 2147483647ULL) return 0;
  return static_cast<int>(magnitude);
}
