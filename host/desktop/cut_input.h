#pragma once
// Outside input repeated in an error message, cut so that a huge word cannot make a huge line.
#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kMessageInputBytes = 120;

// The text whole when it is short, else its first bytes (ending on a whole UTF-8 character)
// followed by "... (N bytes)".
inline std::string cutInput(std::string_view text) {
  if (text.size() <= kMessageInputBytes) return std::string(text);
  std::size_t n = kMessageInputBytes;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return std::string(text.substr(0, n)) + "... (" + std::to_string(text.size()) + " bytes)";
}
