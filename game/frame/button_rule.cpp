/*
 * Carries button state in the opacity: the hit test demands an exact match, a press changes the
 * value, and the press animation can end by restoring it. While the value differs, further taps
 * miss, which keeps one press from firing twice.
 */
#include "frame/button_rule.h"

#include "app/globals.h"
#include "hop/audio.h"
#include "hop/engine.h"
#include "hop/node.h"

namespace act = hop::act;

namespace frame {

void park(hop::Node* node) {
  if (node) node->setPosition(kParked);
}

bool isButtonHit(const hop::Node* button, hop::Vec2 layerPoint, int armedOpacity) {
  return button && button->opacity() == armedOpacity && button->boundingBox().containsPoint(layerPoint);
}

int playButtonSound(const std::string& file) {
  hop::Engine* e = hop::engine();
  // With MUSIC off or no engine, MuteSnd2 keeps its previous id.
  if (MUSIC != 1 || !e) return 0;
  MuteSnd2 = e->audio().play(file, false, 1.0f);
  return MuteSnd2;
}

act::Action pressAnimation(bool rearm) {
  act::Action press = act::seq(act::scaleTo(0.2f, 0.7f), act::scaleTo(0.5f, 1.0f).ease(hop::Ease::elasticOut(0.3f)));
  // Without rearm the opacity stays at its pressed value, so the caller must restore it before the
  // button can be hit again.
  return rearm ? act::seq(press, act::fadeIn(0)) : press;
}

void pressButton(hop::Node* button, const std::string& sound, bool rearm, int pressedOpacity) {
  if (!button) return;
  button->setOpacity(pressedOpacity);
  playButtonSound(sound);
  button->run(pressAnimation(rearm));
}

act::Action idleJump() {
  return act::forever(act::seq(
      act::spawn(act::jumpBy(1.0f, {0, 0}, 5, 2),
                 act::seq(act::scaleTo(0.3f, 0.9f, 1.0f), act::scaleTo(0.3f, 1.0f, 0.9f), act::scaleTo(0.3f, 1.0f))),
      act::delay(1.5f)));
}

act::Action pulse(float from, float to) {
  return act::forever(act::seq(act::scaleTo(0.5f, to), act::scaleTo(0.5f, from)));
}

act::Action tapScale() { return act::seq(act::scaleTo(0.1f, 0.9f), act::scaleTo(0.1f, 1.0f)); }

}  // namespace frame
