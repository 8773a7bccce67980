// The level-complete screen: waits for its bar to fill; opens the next level by itself when it is
// the one after, else the player picks the next one on its strip.
#include "autoplay/level_map.h"
#include "autoplay/menu_players.h"
#include "autoplay/scene_look.h"

namespace {

class LevelCompletePlayer final : public ScreenPlayer {
  void play(PlayContext& c) override {
    if (barFullAt_ < 0) {
      for ([[maybe_unused]] const SeenNode* label : c.look().labels("100")) {
        barFullAt_ = c.now();
        c.say("level-complete screen: bar at 100 %");
      }
    }
    const int target = c.nextTarget();
    if (target == 0) {
      // The screen counts the visit just after the bar is full.
      if (barFullAt_ >= 0 && c.now() - barFullAt_ > 1.0) c.finish(0, "all levels played");
      return;
    }
    if (target == c.lastFinished() + 1) return;    // the screen opens it by itself
    if (c.now() - c.screenSince() < 5.0) return;  // the strip scrolls and unlocks first
    tapLevelButton(c, target);
  }

  double barFullAt_ = -1;
};

}  // namespace

std::unique_ptr<ScreenPlayer> makeLevelCompletePlayer() { return std::make_unique<LevelCompletePlayer>(); }
