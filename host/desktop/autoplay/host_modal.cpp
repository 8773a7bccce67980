#include "autoplay/host_modal.h"

#include "autoplay/screen_player.h"
#include "input_sink.h"

bool HostModalCloser::frame(PlayContext& c, InputSink& input, const ScreenPlayer* player) {
  if (!input.hostTakesInput()) return false;
  if (player && player->letHostModalRun(c)) return true;
  // The back key closes an ad once it can be closed; a child presses it again now and then.
  if (lastBack_ >= 0 && c.now() - lastBack_ < 0.5) return true;
  lastBack_ = c.now();
  input.back();
  return true;
}
