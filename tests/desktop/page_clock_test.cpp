// When the page's frame loop steps the game: the browser's frames at any screen rate, stalls, and
// the time the game was held or away.
#include "page_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The steps taken for browser frames at these times (ms), "-" for one left out, "R" restarting.
std::string steps(const std::vector<double>& times) {
  PageClock clock;
  std::string out;
  for (double t : times) {
    if (!out.empty()) out += ' ';
    if (t < 0) {
      clock.restart();
      out += 'R';
      continue;
    }
    const auto dt = clock.frame(t);
    out += dt ? std::to_string(static_cast<int>(*dt * 1000 + 0.5)) : "-";
  }
  return out;
}

}  // namespace

TEST(PageClock, StepsAboutSixtyTimesASecondOnAnyScreenAndNeverOverALongGap) {
  struct Case {
    const char* what;
    std::vector<double> times;
    const char* want;  // ms each step covers
  };
  for (const Case& c : {
           Case{"60 Hz", {1000, 1016.7, 1033.3, 1050}, "17 17 17 17"},
           Case{"120 Hz: every other", {0, 8.3, 16.7, 25, 33.3}, "17 - 17 - 17"},
           Case{"90 Hz: each", {0, 11.1, 22.2}, "17 11 11"},
           Case{"a stall counts a quarter second", {0, 16.7, 2016.7}, "17 17 250"},
           Case{"held or away: the next step is one frame", {0, 16.7, -1, 60000, 60016.7}, "17 17 R 17 17"},
       }) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(steps(c.times), c.want);
  }
}
