#pragma once
// The host's own screens over the game (app-open ads, interstitials, reward videos: whatever makes
// the input router hand touches to the host). The autoplay gives them to this closer instead of to
// the screen's player; the screen's player may ask to let one run (a reward video pays only when
// watched to its end).
class InputSink;
class PlayContext;
class ScreenPlayer;

class HostModalCloser {
 public:
  // Once per frame while nothing is under way. True when a host screen takes the input now (it has
  // been left to run or been dealt with: the screen's player must not decide this frame).
  bool frame(PlayContext& c, InputSink& input, const ScreenPlayer* player);

 private:
  double lastBack_ = -1;
};
