/*
 * Connects a node to the engine's touch events and decides whether a touch belongs to it. The
 * registered listener forwards each phase to the widget's handlers, which use acceptsTouches() and
 * hitTest(). Both climb the chain of parent widgets, so a disabled or clipping ancestor can shut a
 * touch out.
 */
#include "hop/widget.h"

#include "hop/engine.h"

namespace hop {

Widget::Widget() { bindListener(); }

void Widget::bindListener() {
  Engine* e = engine();
  if (!e) return;
  // The swallow flag is handed over at registration, so changing it means replacing the listener.
  if (listener_) e->events().removeListener(listener_);
  TouchListener l;
  l.swallow = swallow_;
  l.onBegan = [this](Touch& t) { return onTouchBegan(t); };
  l.onMoved = [this](Touch& t) { onTouchMoved(t); };
  l.onEnded = [this](Touch& t) { onTouchEnded(t); };
  l.onCancelled = [this](Touch& t) { onTouchCancelled(t); };
  listener_ = e->events().addListener(std::move(l), this);
}

void Widget::setSwallowTouches(bool swallow) {
  if (swallow == swallow_) return;
  swallow_ = swallow;
  bindListener();
}

bool Widget::acceptsTouches() const {
  if (!enabled_ || !isVisibleInTree()) return false;
  for (Widget* w = parentWidget(); w; w = w->parentWidget())
    if (!w->isEnabled()) return false;
  return true;
}

bool Widget::hitTest(Vec2 world) const {
  Vec2 p = convertToNodeSpace(world);
  Size s = contentSize();
  if (!Rect(0, 0, s.width, s.height).containsPoint(p)) return false;
  for (Widget* w = parentWidget(); w; w = w->parentWidget()) {
    Rect clip;
    if (w->clipRect(clip) && !clip.containsPoint(world)) return false;
  }
  return true;
}

Widget* Widget::parentWidget() const {
  // Plain nodes are skipped, such as the inner container between a ScrollView and its buttons.
  for (Node* n = parent(); n; n = n->parent())
    if (auto* w = dynamic_cast<Widget*>(n)) return w;
  return nullptr;
}

}  // namespace hop
