// Level 2, the bath: the tube carried onto the bunny's head and tapped until it has put all its
// cream on, the two lathering tools and the towel rubbed over the bunny until the screen says
// lathered or dry, the shower tapped on, left to rinse, and tapped off.
#include "activities/bath/view2.h"
#include "autoplay/gestures.h"
#include "autoplay/level_player.h"
#include "autoplay/scene_look.h"
#include "hop/sprite.h"

namespace {

class View2Player final : public LevelPlayerOf<View2> {
  // Without the tall layout the tube's last places are at the bottom edge, where its tapping hand
  // hangs below the screen: the player goes by the armed states alone.
  bool waitsForHint() const override { return false; }

  void playStep(PlayContext& c, const View2& v) override {
    const View2* bath = &v;

    // The tube goes onto the head, then each tap puts a blob of cream on.
    if (showsArmed(c, v.toolBacks[0], View2::kArmed)) {
      dragOnto(c, *touchPoint(*v.toolBacks[0]), *v.tubeTarget, [bath] { return !bath->dragTube; }, v.toolsInHand[0]);
      return;
    }
    if (showsArmed(c, v.toolsInHand[0], View2::kArmed)) {
      c.tap(*touchPoint(*v.toolsInHand[0]), 1.0);
      return;
    }

    // The shower waits for a tap when it is armed to go on or off; the rinse takes its own time.
    for (int armed : {View2::kShowerArmedOn, View2::kShowerArmedOff, View2::kShowerArmedOnAgain,
                      View2::kShowerArmedOffAgain})
      if (showsArmed(c, v.shower, armed)) {
        c.tap(*touchPoint(*v.shower), 1.0);
        return;
      }

    // Lathering: rub over the bunny until the foam is full.
    const std::vector<const hop::Node*> body = {v.bodyMarker};
    const CleanTest lathered = [bath](const hop::Node&) { return bath->foamLevels[0] >= View2::kFoamFull; };
    for (int n : {1, 2})
      if (showsArmed(c, v.toolBacks[n], View2::kArmed)) {
        rubClean(c, *touchPoint(*v.toolBacks[n]), *v.rubMarker, body, lathered);
        return;
      }

    // Drying, once the water has run down and the drops show.
    if (showsArmed(c, v.toolBacks[3], View2::kArmed) || showsArmed(c, v.toolBacks[3], View2::kTowelArmedAgain)) {
      if (v.waterDrops[0]->opacity() == 0) return;
      const CleanTest dry = [bath](const hop::Node&) { return bath->waterDrops[0]->opacity() <= View2::kDry; };
      rubClean(c, *touchPoint(*v.toolBacks[3]), *v.rubMarker, body, dry);
    }
  }
};

}  // namespace

std::unique_ptr<ScreenPlayer> makeView2Player() { return std::make_unique<View2Player>(); }
