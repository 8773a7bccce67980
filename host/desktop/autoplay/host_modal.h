#pragma once
// The host's own screens over the game (app-open ads, interstitials, reward videos: whatever makes
// the input router hand touches to the host). The autoplay gives them to this closer instead of to
// the screen's player, which closes them as a child would: it waits for the close button (or the
// rating dialog's Later, the parent gate's close button) and taps it once it shows. Only when the
// run allows grown-up answers does it answer the parent gate right instead. The screen's player may ask to let one run (a
// reward video pays only when watched to its end).
class InputSink;
class PlayContext;
class ScreenPlayer;

class HostModalCloser {
 public:
  // Once per frame while nothing is under way. True when a host screen takes the input now (it has
  // been left to run or been dealt with: the screen's player must not decide this frame).
  bool frame(PlayContext& c, InputSink& input, const ScreenPlayer* player);

  // A child sees the button before tapping it.
  static constexpr double kLookSeconds = 0.3;

 private:
  double seenAt_ = -1;  // when the close button was first seen, -1 while there is none
};
