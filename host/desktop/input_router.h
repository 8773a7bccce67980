#pragma once
// Injected input (the script, the autoplay player, the real mouse while an ad shows) meets the
// host's full-window ads first: while one shows, touches and the back key are the host's and the
// game gets none. Every injected touch and back key leaves an `input` trace line; those the host
// takes carry "host": the ad that took them.
#include "input_sink.h"

namespace hop {
class Engine;
}
class DesktopHost;

class InputRouter final : public InputSink {
 public:
  // host may be null (the recording host draws nothing and takes no input).
  InputRouter(hop::Engine& engine, DesktopHost* host) : engine_(engine), host_(host) {}

  void touchBegan(hop::Vec2 p) override;
  void touchMoved(hop::Vec2 p) override;
  void touchEnded(hop::Vec2 p) override;
  void back() override;

  // The host takes input now: an ad shows, or a touch that began on one is still down.
  bool hostTakesInput() const override;

 private:
  void traceHost(const char* op, hop::Vec2 p);

  hop::Engine& engine_;
  DesktopHost* host_;
  bool hostTouch_ = false;  // the touch that is down began on the host's ad
};
