#pragma once
// Injected input (the script, the autoplay player, the real mouse while the host has it) meets
// the host's ads first: while a full-window ad shows, touches and the back key are the host's and
// the game gets none; a touch that begins on a banner is the banner's to its end. Every injected
// touch and back key leaves an `input` trace line; those the host takes carry "host": the ad that
// took them.
#include "input_sink.h"

namespace hop {
class Engine;
}
class AdSdkHost;

class InputRouter final : public InputSink {
 public:
  // host may be null (no ads take input).
  InputRouter(hop::Engine& engine, AdSdkHost* host) : engine_(engine), host_(host) {}

  void touchBegan(hop::Vec2 p) override;
  void touchMoved(hop::Vec2 p) override;
  void touchEnded(hop::Vec2 p) override;
  void back() override;

  // The host takes input now: a full-window ad shows, or a touch that began on an ad is still down.
  bool hostTakesInput() const override;
  bool hostHoldsTouch() const override { return hostTouch_; }
  // A touch beginning at p would be the host's.
  bool hostTakesTouchAt(hop::Vec2 p) const override;
  std::optional<hop::Rect> hostCloseButton() const override;
  // The parent gate's right answer, only once allowGrownUpAnswers() has been called.
  std::optional<hop::Rect> hostGateAnswer() const override;
  // The player behind this input may answer the parent gate as a grown-up would.
  void allowGrownUpAnswers() { grownUp_ = true; }
  // The host's ads, or null.
  const AdSdkHost* host() const { return host_; }

 private:
  void traceHost(const char* op, hop::Vec2 p);

  hop::Engine& engine_;
  AdSdkHost* host_;
  bool grownUp_ = false;
  bool hostTouch_ = false;           // the touch that is down began on the host's ad
  const char* banner_ = nullptr;     // the banner it began on, if one
};
