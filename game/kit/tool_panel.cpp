/*
 * Swaps a tool between its resting icon and its in-hand picture, finds the armed tool under a
 * touch, and slides icons in and out. pickUp and flyBack are two halves of one use: the first
 * hides the icon, the second shows it again after the flight.
 */
#include "kit/tool_panel.h"

#include <vector>

#include "hop/actions.h"
#include "hop/sprite.h"
#include "kit/motion.h"
#include "kit/sounds.h"

namespace act = hop::act;

namespace kit {

void Tool::pickUp(hop::Vec2 p, int usedOpacity, bool pressAnimation, const std::string& sound) const {
  hop::Sprite* area = pressArea();
  playGated(sound);
  if (pressAnimation) area->run(frame::pressAnimation(false));
  area->setOpacity(usedOpacity);
  icon->setVisible(false);
  inHand->setPosition(p);
}

void Tool::flyBack(hop::Vec2 to, float seconds, std::function<void()> then) const {
  // Captures the icon pointer instead of this Tool, so the flight does not depend on the Tool
  // staying in place.
  hop::Sprite* shown = icon;
  inHand->run(flyBackAndPark(to, seconds, [shown, then = std::move(then)] {
    shown->setVisible(true);
    if (then) then();
  }));
}

int ToolPanel::toolAt(hop::Vec2 p, int armedOpacity) const {
  for (int i = 0; i < size(); ++i)
    if (frame::isButtonHit((*this)[i].pressArea(), p, armedOpacity)) return i;
  return -1;
}

void ToolPanel::slideOut(int oldTool, const IconSwap& swap, std::function<void()> then) const {
  hop::Sprite* icon = (*this)[oldTool].icon;
  icon->setVisible(true);
  act::Action out = slideBy({.by = swap.out, .seconds = swap.seconds, .delay = swap.outDelay, .sound = kExitSound});
  icon->run(then ? act::seq(out, act::call(std::move(then))) : out);
}

void ToolPanel::swapIcons(int oldTool, int newTool, const IconSwap& swap) const {
  slideOut(oldTool, swap);
  // For out {900, 0} the new icon moves by {-900, 0}, so it must already wait 900 to the right.
  const hop::Vec2 in{-swap.out.x, -swap.out.y};
  (*this)[newTool].icon->run(slideBy({.by = in, .seconds = swap.seconds, .delay = swap.inDelay, .sound = kEntrySound}));
}

}  // namespace kit
