#pragma once
// How the game reads the texts that host queries return.
#include <optional>
#include <string_view>

// True exactly when the host answered "YES" (no other spelling, no blanks).
bool isYesAnswer(std::optional<std::string_view> text);

// The text read as a decimal integer the way C's atoi reads it: leading blanks skipped, an
// optional sign, digits up to the first non-digit; 0 when no number starts it. A number
// outside the int range is not a plausible height either and also reads as 0.
int parseHostInt(std::optional<std::string_view> text);
