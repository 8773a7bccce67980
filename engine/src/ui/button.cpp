/*
 * Draws a touchable picture and reports its press to one callback. A touch that onTouchBegan()
 * accepts sets tracking_, and the later handlers do nothing without it. Each phase goes to the
 * nearest parent widget before the button reports it, so a scrolling parent can call cancelTouch()
 * and claim the touch through takenOver_. The highlight follows the finger and, with the enabled
 * state, decides which texture draw() picks.
 */
#include "hop/ui_button.h"

#include "core/missing_box.h"
#include "hop/draw_context.h"
#include "hop/engine.h"
#include "hop/texture_cache.h"

namespace hop {

Button::Button(const std::string& normal, const std::string& pressed, const std::string& disabled) {
  loadTextures(normal, pressed, disabled);
}

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled) {
  return make<Button>(normal, pressed, disabled);
}

void Button::describe(NodeInfo& info) const {
  Node::describe(info);
  info.picture = normal_;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
  normal_ = normal;
  pressed_ = pressed;
  disabled_ = disabled;
  Engine* e = engine();
  // Without an engine or with an empty name the texture is null; draw() then falls back to the
  // normal one.
  auto load = [e](const std::string& name) -> const Texture* {
    return e && !name.empty() ? e->textures().get(name) : nullptr;
  };
  normalTex_ = load(normal);
  pressedTex_ = load(pressed);
  disabledTex_ = load(disabled);
  // Only the normal picture sets the size; if there is none, the old size stays.
  if (normalTex_) setContentSize(Size(float(normalTex_->width), float(normalTex_->height)));
}

void Button::fire(TouchEventType t) {
  if (callback_) callback_(this, t);
}

void Button::setHighlighted(bool h) { highlighted_ = h; }

bool Button::onTouchBegan(Touch& touch) {
  if (!acceptsTouches() || !hitTest(touch.location())) return false;
  tracking_ = true;
  takenOver_ = false;
  setHighlighted(true);
  if (Widget* p = parentWidget()) p->interceptTouch(TouchPhase::began, this, touch);
  fire(TouchEventType::began);
  return true;
}

void Button::onTouchMoved(Touch& touch) {
  if (!tracking_) return;
  if (Widget* p = parentWidget()) {
    // A parent that starts dragging calls cancelTouch() from inside.
    p->interceptTouch(TouchPhase::moved, this, touch);
  }
  if (takenOver_) return;
  setHighlighted(hitTest(touch.location()));
  fire(TouchEventType::moved);
}

void Button::onTouchEnded(Touch& touch) {
  if (!tracking_) return;
  tracking_ = false;
  if (Widget* p = parentWidget()) p->interceptTouch(TouchPhase::ended, this, touch);
  if (takenOver_) return;
  // A button disabled while held does not fire.
  bool inside = acceptsTouches() && hitTest(touch.location());
  setHighlighted(false);
  fire(inside ? TouchEventType::ended : TouchEventType::canceled);
}

void Button::onTouchCancelled(Touch& touch) {
  if (!tracking_) return;
  tracking_ = false;
  if (Widget* p = parentWidget()) p->interceptTouch(TouchPhase::cancelled, this, touch);
  if (takenOver_) return;
  setHighlighted(false);
  fire(TouchEventType::canceled);
}

// Leaves tracking_ set so that moves and the end of the touch still reach the parent; takenOver_
// silences the button's own events after this one canceled event.
void Button::cancelTouch() {
  if (!tracking_ || takenOver_) return;
  takenOver_ = true;
  setHighlighted(false);
  fire(TouchEventType::canceled);
}

void Button::draw(DrawContext& dc) {
  const Texture* t = normalTex_;
  if (!isEnabled() && disabledTex_) t = disabledTex_;
  else if (highlighted_ && pressedTex_) t = pressedTex_;
  if (!t) return;
  Size s = contentSize();
  Rect r(0, 0, s.width, s.height);
  // Without a pressed picture the pressed state shows as a zoom about the centre.
  if (highlighted_ && pressedAction_ && t == normalTex_) {
    // With zoomScale_ 0.1 and a width of 100, z is 1.1 and the rectangle runs from x = -5 to 105,
    // so the centre stays at 50.
    float z = 1.f + zoomScale_;
    r = Rect(s.width * (1 - z) * 0.5f, s.height * (1 - z) * 0.5f, s.width * z, s.height * z);
  }
  Color4B c = dc.vertexColor();
  // Multiplied as unsigned because the product does not fit eight bits: 200 * 128 / 255 gives 100.
  c.a = uint8_t(unsigned(c.a) * pictureOpacity_ / 255u);
  if (c.a == 0) return;
  if (t->missing)
    drawMissingBox(dc, r, c, t == pressedTex_ ? pressed_ : t == disabledTex_ ? disabled_ : normal_);
  else
    dc.quadLocal(t, r, UvRect{}, c, BlendMode::alpha);
}

}  // namespace hop
