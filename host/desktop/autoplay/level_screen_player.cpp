// The level map: the next level to play.
#include "autoplay/level_map.h"
#include "autoplay/menu_players.h"

namespace {

class LevelScreenPlayer final : public ScreenPlayer {
  void play(PlayContext& c) override {
    if (c.now() - c.screenSince() < 5.0) return;  // the list scrolls to level 1 and unlocks at 4.5 s
    const int target = c.nextTarget();
    if (target == 0) {
      c.finish(0, "nothing left to play");
      return;
    }
    tapLevelButton(c, target);
  }
};

}  // namespace

std::unique_ptr<ScreenPlayer> makeLevelScreenPlayer() { return std::make_unique<LevelScreenPlayer>(); }
