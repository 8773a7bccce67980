/*
 * Sets up what a screen needs before it builds its content: input listeners that forward to the
 * virtual handlers, the visible size and the tall layout. The layout writes the globals ToolPosI5
 * and BtnPosI5, so initFrame has to run before any node is placed by them.
 */
#include "frame/screen_layer.h"

#include "app/globals.h"
#include "bridge/plexora.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/events.h"
#include "hop/sprite.h"

hop::Vec2 ScreenLayer::touchPoint(const hop::Touch& touch) const { return convertToNodeSpace(touch.location()); }

void ScreenLayer::registerListeners(const FrameOptions& options) {
  if (options.clearRewardListener) Plexora::removePlexoraRewardListener();
  hop::Engine* e = hop::engine();
  // Without an engine no input is registered, though the reward listener may already have been
  // cleared.
  if (!e) return;
  hop::EventDispatcher& events = e->events();
  if (options.backKeyListener) {
    hop::KeyListener keys;
    keys.onReleased = [this](int keyCode) {
      if (keyCode == hop::keys::back) onBackKey();
    };
    events.addListener(std::move(keys), this);
  }
  hop::TouchListener touches;
  touches.swallow = true;
  touches.onBegan = [this](hop::Touch& t) { return onTouchBegan(t); };
  touches.onMoved = [this](hop::Touch& t) { onTouchMoved(t); };
  touches.onEnded = [this](hop::Touch& t) { onTouchEnded(t); };
  events.addListener(std::move(touches), this);
  events.setEnabled(true);
}

void ScreenLayer::applyTallLayout(TallAxis axis, int offset) {
  if (!iPhone5) {
    ToolPosI5 = 0;
    BtnPosI5 = 0;
    setScale(1.0f);
    return;
  }
  ToolPosI5 = offset;
  BtnPosI5 = offset;
  const bool wide = visibleSize.width > visibleSize.height;
  // With horizontalWhenWide, 1024 by 768 scales x, while 768 by 1024 or a square scales y;
  // visibleSize must therefore be read first.
  if (axis == TallAxis::horizontalWhenWide && wide)
    setScaleX(0.8f);
  else
    setScaleY(0.8f);
}

void ScreenLayer::initFrame(const FrameOptions& options) {
  registerListeners(options);
  if (hop::Engine* e = hop::engine()) visibleSize = e->director().visibleSize();
  applyTallLayout(options.tallAxis, options.tallOffset);
}

hop::Node* ScreenLayer::actionRunner() {
  if (background) return background;
  return this;
}
