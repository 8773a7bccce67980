/*
 * Maps the four mode words to AdMode and back; matching is exact, so a word in another case gives
 * nullopt, not a default mode.
 */
#include "adsdk/ad_mode.h"

std::optional<AdMode> parseAdMode(std::string_view text) {
  if (text == "ready") return AdMode::ready;
  if (text == "slow") return AdMode::slow;
  if (text == "none") return AdMode::none;
  if (text == "fail") return AdMode::fail;
  return std::nullopt;
}

const char* adModeName(AdMode mode) {
  switch (mode) {
    case AdMode::ready: return "ready";
    case AdMode::slow: return "slow";
    case AdMode::none: return "none";
    case AdMode::fail: return "fail";
  }
  return "ready";
}
