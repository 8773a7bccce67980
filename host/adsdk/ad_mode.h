#pragma once
// How an emulated or recorded ad SDK behaves (the --ads option).
#include <optional>
#include <string_view>

enum class AdMode {
  ready,  // interstitials, icons, banner and reward videos ready at once; a video pays its reward
  slow,   // the same, but only 10 s after the mode was set
  none,   // nothing ever loads
  fail,   // as ready, except that reward videos fail to load
};

std::optional<AdMode> parseAdMode(std::string_view text);
const char* adModeName(AdMode mode);
