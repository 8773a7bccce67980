#include "autoplay/host_modal.h"

#include <optional>

#include "autoplay/screen_player.h"
#include "input_sink.h"

bool HostModalCloser::frame(PlayContext& c, InputSink& input, const ScreenPlayer* player) {
  if (!input.hostTakesInput()) {
    seenAt_ = -1;
    return false;
  }
  if (player && player->letHostModalRun(c)) return true;
  // The parent gate: answered only when the run says a grown-up plays, else closed.
  std::optional<hop::Rect> close = input.hostGateAnswer();
  if (!close) close = input.hostCloseButton();
  if (!close) {
    seenAt_ = -1;
    return true;
  }
  if (seenAt_ < 0) seenAt_ = c.now();
  if (c.now() - seenAt_ >= kLookSeconds) {
    c.tap({close->midX(), close->midY()});
    seenAt_ = -1;
  }
  return true;
}
