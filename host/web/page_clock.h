#pragma once
// When the page's frame loop steps the game, and over how much time. The browser offers a frame
// at its screen's rate; the game's frames are 1/60 s.
#include <optional>

class PageClock {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60;
  // A frame the browser offers within this of the last step is left out: a 120 or 144 Hz screen
  // steps the game at 60 or 72 Hz, a 60 or 90 Hz one at its own rate.
  static constexpr double kEarlyMs = 10;
  // A stall (a debugger, a slow tab) counts as a quarter of a second at most, as on the desktop.
  static constexpr double kMaxStepSeconds = 0.25;

  // The browser offers a frame at nowMs (a monotonic clock in ms): nothing when it is left out,
  // else the seconds the step covers.
  std::optional<double> frame(double nowMs);
  // The next step covers one frame, whenever it comes: the time the game was held or away is no
  // step of it.
  void restart() { lastMs_ = -1; }

 private:
  double lastMs_ = -1;
};
