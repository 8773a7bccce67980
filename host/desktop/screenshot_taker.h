#pragma once
// --screenshots DIR: a PNG of every new screen once it has settled (each `scene` run, replace,
// push and pop), and of every level completion, named after the order and the screen:
// "0001-LoadingScreenStart.png", "0002-MainScreen.png", "0007-View1-complete.png".
//
// A screen has settled when its transition is over, no scroll or page view of it is moving and no
// action on its nodes will still move, slide, fade or call anything before it goes into endless
// repetition (pulses and hints that loop forever do not hold a shot back), and that has held for
// kQuiet. A screen that is touched before (a tap of the player or the script that the game gets)
// is taken as it was shown when touched, one that is left before on its last frame, one that never
// settles kSettleLimit after it came. None is taken while a full-window ad of the host covers the
// game (a screen left under one is not taken).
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
  // Seconds a screen stays settled before it is taken, and the most it is waited for (after its fade).
  static constexpr double kQuiet = 0.25;
  static constexpr double kSettleLimit = 6.0;

  explicit ScreenshotTaker(std::string dir) : dir_(std::move(dir)) {}

  // Every trace line of the run (the taker listens for `scene`, `particles` and `input` lines).
  void onTraceLine(const std::string& line);
  // After each frame has been shown: takes what is due. While `covered` (a full-window ad of the
  // host over the game) nothing is taken; what is due waits until the ad has gone.
  void afterFrame(hop::Engine& engine, bool covered = false);
  int written() const { return written_; }
  int failed() const { return failed_; }

  // The running scene of `engine` has settled (see above), leaving out the quiet time.
  static bool settled(hop::Engine& engine);

 private:
  struct Pending {
    std::string name;
    double due = 0;          // a completion: when it is taken; a screen: the latest it is taken
    std::int64_t frame = 0;  // the frame during or after which the switch was asked for
    double quietSince = -1;  // a screen: since when it has been settled
  };
  void take(hop::Engine& engine, const std::string& name);

  std::string dir_;
  std::optional<Pending> scene_;    // the newest switch
  std::optional<Pending> leaving_;  // a screen left before it settled, shown this frame for the last time
  std::optional<Pending> completion_;
  hop::Engine* engine_ = nullptr;  // the one of the last frame
  bool covered_ = false;           // in the last frame
  int counter_ = 0;
  int written_ = 0;
  int failed_ = 0;
};
