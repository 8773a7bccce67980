#include "input_router.h"

#include "desktop_host.h"
#include "hop/engine.h"
#include "hop/events.h"
#include "hop/input.h"
#include "hop/trace.h"

bool InputRouter::hostTakesInput() const { return hostTouch_ || (host_ && host_->modal()); }

void InputRouter::traceHost(const char* op, hop::Vec2 p) {
  hop::Trace& tr = engine_.trace();
  if (!tr.enabled()) return;
  const char* ad = host_ ? DesktopHost::nameOf(host_->modalKind()) : "none";
  if (std::string_view(op) == "back")
    tr.write("input", {{"op", op}, {"host", ad}});
  else
    tr.write("input", {{"op", op}, {"x", p.x}, {"y", p.y}, {"host", ad}});
}

void InputRouter::touchBegan(hop::Vec2 p) {
  if (hostTouch_) touchEnded(p);  // a lost end: close the old touch first
  if (host_ && host_->modal()) {
    traceHost("began", p);
    hostTouch_ = true;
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
  engine_.input().keyPressed(hop::keys::back);
  engine_.input().keyReleased(hop::keys::back);
}
