#pragma once
// --screenshots DIR: a PNG of every new screen once it has settled (its fade over, its entry
// animations played for kSettle seconds, no full-window ad over it; each `scene` run, replace,
// push and pop), and of every level completion, named after the order and the screen:
// "0001-LoadingScreenStart.png", "0002-MainScreen.png", "0007-View1-complete.png".
#include <cstdint>
#include <optional>
#include <string>

namespace hop {
class Engine;
}

class ScreenshotTaker {
 public:
  // Seconds after the celebration starts at which a completion is taken (the burst in full swing).
  static constexpr double kCompletionDelay = 1.0;
  static constexpr const char* kCelebrationEffect = "FullSComp.plist";
  // Seconds a new screen is given to slide its buttons and title in before it is taken.
  static constexpr double kSettle = 1.5;

  explicit ScreenshotTaker(std::string dir) : dir_(std::move(dir)) {}

  // Every trace line of the run (the taker listens for `scene` and `particles` lines).
  void onTraceLine(const std::string& line);
  // After each frame has been shown: takes what is due. While `covered` (a full-window ad of the
  // host over the game) nothing is taken; what is due waits until the ad has gone.
  void afterFrame(hop::Engine& engine, bool covered = false);
  int written() const { return written_; }
  int failed() const { return failed_; }

 private:
  struct Pending {
    std::string name;
    double due = 0;
    std::int64_t frame = 0;  // the frame during or after which the switch was asked for
  };
  void take(hop::Engine& engine, const std::string& name);

  std::string dir_;
  std::optional<Pending> scene_;       // only the newest switch: one overtaken is never shown
  std::optional<Pending> completion_;
  int counter_ = 0;
  int written_ = 0;
  int failed_ = 0;
};
