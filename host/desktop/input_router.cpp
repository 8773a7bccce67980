/*
 * Gives each touch and back press either to the host's ads or to the engine's input. touchBegan
 * picks the owner, and hostTouch_ carries that choice through touchMoved and touchEnded, so a
 * gesture stays on one side even if an ad opens or closes meanwhile.
 */
#include "input_router.h"

#include <string_view>

#include "adsdk/ad_sdk_host.h"
#include "hop/engine.h"
#include "hop/events.h"
#include "hop/input.h"
#include "hop/trace.h"

bool InputRouter::hostTakesInput() const { return hostTouch_ || (host_ && host_->modal()); }

bool InputRouter::hostTakesTouchAt(hop::Vec2 p) const {
  return hostTouch_ || (host_ && host_->touchTarget(p));
}

std::optional<hop::Rect> InputRouter::hostCloseButton() const {
  if (!host_ || !host_->modal()) return std::nullopt;
  const AdSdk& sdk = host_->sdk();
  // The gate is asked first because it lies over whatever ad or dialog is open; its button must be
  // used before theirs.
  if (sdk.gate().shown()) return ParentGate::closeButton(sdk.layout().design);
  if (sdk.modal() == AdSdk::Modal::rating) return sdk.layout().laterButton();
  if (!sdk.closeShown()) return std::nullopt;
  return sdk.layout().closeButton();
}

std::optional<hop::Rect> InputRouter::hostGateAnswer() const {
  if (!grownUp_ || !host_) return std::nullopt;
  const AdSdk& sdk = host_->sdk();
  if (!sdk.gate().shown()) return std::nullopt;
  return ParentGate::answerButton(sdk.layout().design, sdk.gate().rightIndex());
}

void InputRouter::traceHost(const char* op, hop::Vec2 p) {
  hop::Trace& tr = engine_.trace();
  if (!tr.enabled()) return;
  const char* ad = banner_ ? banner_ : host_ ? host_->modalName() : "none";
  if (std::string_view(op) == "back")
    tr.write("input", {{"op", op}, {"host", ad}});
  else
    tr.write("input", {{"op", op}, {"x", p.x}, {"y", p.y}, {"host", ad}});
}

void InputRouter::touchBegan(hop::Vec2 p) {
  if (hostTouch_) touchEnded(p);  // a lost end: close the old touch first
  if (const char* target = host_ ? host_->touchTarget(p) : nullptr) {
    hostTouch_ = true;
    // Null under a modal, which makes traceHost fall back to the host's modalName. The trace is
    // written before the host reacts, so it names the ad the touch met.
    banner_ = host_->modal() ? nullptr : target;
    traceHost("began", p);
    host_->touchBegan(p);
    return;
  }
  engine_.input().touchBegan(p);
}

void InputRouter::touchMoved(hop::Vec2 p) {
  if (hostTouch_) {
    traceHost("moved", p);
    return;
  }
  engine_.input().touchMoved(p);
}

void InputRouter::touchEnded(hop::Vec2 p) {
  if (hostTouch_) {
    traceHost("ended", p);
    hostTouch_ = false;
    banner_ = nullptr;
    return;
  }
  engine_.input().touchEnded(p);
}

void InputRouter::back() {
  if (host_ && host_->modal()) {
    traceHost("back", {});
    host_->back();
    return;
  }
  // Both halves go out in one call, so the key is never left held.
  engine_.input().keyPressed(hop::keys::back);
  engine_.input().keyReleased(hop::keys::back);
}
