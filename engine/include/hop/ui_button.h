#pragma once
// A push button from pictures: normal, and optionally pressed and disabled. Its touch events go to
// one callback: began when a touch lands on it, moved while the finger moves, ended only when the
// finger is lifted inside it, canceled when lifted outside or when a scroll view it sits in takes
// the touch over as a drag.
#include <functional>
#include <string>

#include "hop/renderer.h"
#include "hop/widget.h"

namespace hop {

enum class TouchEventType { began, moved, ended, canceled };

class Button : public Widget {
 public:
  using TouchCallback = std::function<void(Button*, TouchEventType)>;

  explicit Button(const std::string& normal, const std::string& pressed = "",
                  const std::string& disabled = "");
  static Button* create(const std::string& normal, const std::string& pressed = "",
                        const std::string& disabled = "");

  const char* typeName() const override { return "Button"; }
  void describe(NodeInfo& info) const override;

  // The content size is the normal picture's size.
  void loadTextures(const std::string& normal, const std::string& pressed = "",
                    const std::string& disabled = "");
  const std::string& normalPicture() const { return normal_; }

  void addTouchEventListener(TouchCallback fn) { callback_ = std::move(fn); }

  // While pressed the picture grows by the zoom scale (default 0.1: 10 %) unless the pressed
  // action is off. Only the button's own picture zooms, not its children.
  void setZoomScale(float s) { zoomScale_ = s; }
  float zoomScale() const { return zoomScale_; }
  void setPressedActionEnabled(bool on) { pressedAction_ = on; }
  bool isPressedActionEnabled() const { return pressedAction_; }

  // Opacity of the button's own picture (0-255) on top of the node's opacity; children are not
  // affected, so a button can be an invisible hit area over visible children.
  void setPictureOpacity(uint8_t o) { pictureOpacity_ = o; }
  uint8_t pictureOpacity() const { return pictureOpacity_; }

  // True while a touch holds the button down inside it.
  bool isHighlighted() const { return highlighted_; }

  void draw(DrawContext& dc) override;
  void cancelTouch() override;

 protected:
  bool onTouchBegan(Touch& touch) override;
  void onTouchMoved(Touch& touch) override;
  void onTouchEnded(Touch& touch) override;
  void onTouchCancelled(Touch& touch) override;

 private:
  void fire(TouchEventType t);
  void setHighlighted(bool h);

  std::string normal_, pressed_, disabled_;
  TextureRef normalTex_;
  TextureRef pressedTex_;
  TextureRef disabledTex_;
  TouchCallback callback_;
  float zoomScale_ = 0.1f;
  bool pressedAction_ = true;
  uint8_t pictureOpacity_ = 255;
  bool highlighted_ = false;
  bool tracking_ = false;   // a touch of ours is in progress
  bool takenOver_ = false;  // ... and a parent scroll view took it over
};

}  // namespace hop
