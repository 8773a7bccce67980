/*
 * Turns the browser's frame times into step lengths, measured from the last accepted step, not the
 * last offer.
 */
#include "page_clock.h"

#include <algorithm>

std::optional<double> PageClock::frame(double nowMs) {
  if (lastMs_ < 0) {
    lastMs_ = nowMs;
    return kFrameSeconds;
  }
  const double since = nowMs - lastMs_;
  if (since < kEarlyMs) return std::nullopt;
  lastMs_ = nowMs;
  return std::min(since / 1000, kMaxStepSeconds);
}
