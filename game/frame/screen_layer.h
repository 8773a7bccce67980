#pragma once
// The base of every screen: a full-screen layer inside a scene of its own, with a swallowing
// one-by-one touch listener, an optional back-key listener and the tall layout.
//
// A screen derives from ScreenLayer, overrides init() (its creation routine, which starts with
// initFrame()) and the handlers it needs, and gives itself a static createScene() made with
// makeScreenScene<T>() from frame/make_scene.h. typeName() returns the class name so traces name
// the screen.
#include "hop/layer.h"
#include "hop/math.h"

namespace hop {
class Sprite;
class Touch;
}  // namespace hop

// How a screen scales itself in the tall layout.
enum class TallAxis {
  vertical,            // always scale y by 0.8 (main screen, level-complete screen, popups)
  horizontalWhenWide,  // scale x instead when visibleSize is wider than tall (the rest)
};

struct FrameOptions {
  bool clearRewardListener = true;  // the play-area popup keeps the listener
  bool backKeyListener = true;      // start loading, level complete and play-area popup have none
  TallAxis tallAxis = TallAxis::horizontalWhenWide;
  int tallOffset = 120;             // ToolPosI5 and BtnPosI5 in the tall layout (130: level map)
};

class ScreenLayer : public hop::Layer {
 public:
  // The screen's creation routine; false discards the layer.
  virtual bool init() = 0;

  // Touch handlers of the layer's listener. Began claims the touch when it returns true (the
  // default), so the screen then also gets the moves and the end.
  virtual bool onTouchBegan(hop::Touch& touch) { return true; }
  virtual void onTouchMoved(hop::Touch& touch) {}
  virtual void onTouchEnded(hop::Touch& touch) {}
  // Release of the platform back key (key code 6); only called for screens with a key listener.
  virtual void onBackKey() {}

  // A touch's location in this layer's coordinate space, where the buttons' boxes are.
  hop::Vec2 touchPoint(const hop::Touch& touch) const;

  hop::Size visibleSize;               // the engine's visible size at creation
  hop::Sprite* background = nullptr;   // also runs the screen's short delayed actions

 protected:
  // Listeners and tall layout, in this order: clear the reward listener; the key listener; the
  // swallowing touch listener; the event dispatcher enabled; visibleSize read; the tall layout.
  void initFrame(const FrameOptions& options = {});
  // The listeners alone (steps 1 to 4 of the above).
  void registerListeners(const FrameOptions& options);
  // The tall layout alone: with iPhone5, ToolPosI5 = BtnPosI5 = offset and the layer scaled by 0.8
  // on the axis the rule gives; otherwise both offsets 0 and scale 1.
  void applyTallLayout(TallAxis axis, int offset = 120);
  // The node that runs the screen's delayed one-off actions: background, or the layer itself
  // when there is no background.
  hop::Node* actionRunner();
};
