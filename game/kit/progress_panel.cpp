/*
 * Runs the slides as relative moves on the back picture and reads or writes the bar directly. As
 * no slide knows the panel's absolute place, slideIn and slideOut must alternate, or the panel
 * drifts from its two places.
 */
#include "kit/progress_panel.h"

#include "hop/actions.h"
#include "hop/easing.h"
#include "hop/progress_bar.h"
#include "hop/sprite.h"
#include "kit/sounds.h"

namespace act = hop::act;

namespace kit {

void ProgressPanel::slideIn(float delay) const {
  const act::Action in = act::moveBy(seconds, {-outBy.x, -outBy.y}).ease(hop::Ease::backOut);
  if (delay > 0)
    back->run(act::seq(act::delay(delay), gatedSound(kEntrySound), in));
  else
    back->run(act::seq(gatedSound(kEntrySound), in));
}

void ProgressPanel::slideOut(bool comeBack, float pause) const {
  // The action captures the bar pointer rather than this panel, so the bar must live until the
  // slide ends.
  hop::ProgressBar* b = bar;
  const act::Action out = act::seq(gatedSound(kExitSound), act::moveBy(seconds, outBy).ease(hop::Ease::backIn),
                                   act::call([b] { b->setPercentage(0); }));
  if (!comeBack) {
    back->run(out);
    return;
  }
  // With outBy {0, 800} the return adds {0, -800}, and the bar is already at 0 when the panel
  // reappears.
  back->run(act::seq(out, act::delay(pause), gatedSound(kEntrySound),
                     act::moveBy(seconds, {-outBy.x, -outBy.y}).ease(hop::Ease::backOut)));
}

void ProgressPanel::add(double percent) const {
  bar->setPercentage(static_cast<float>(static_cast<double>(bar->percentage()) + percent));
}

void ProgressPanel::fill() const { bar->setPercentage(100); }

float ProgressPanel::percentage() const { return bar->percentage(); }

}  // namespace kit
