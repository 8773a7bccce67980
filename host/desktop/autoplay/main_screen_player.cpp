// The main screen: Play, once it has slid in.
#include "autoplay/menu_players.h"
#include "autoplay/scene_look.h"

namespace {

class MainScreenPlayer final : public ScreenPlayer {
  void play(PlayContext& c) override {
    // Play is armed (254) once its slide-in has finished.
    const SeenNode* play = c.look().first("ZNV_280721_MSPlayBtn.png");
    if (!play || play->opacity != 254 || !SceneLook::onScreen(*play)) return;
    c.say("main screen: play");
    c.tap(play->centre(), 3.0);
  }
};

}  // namespace

std::unique_ptr<ScreenPlayer> makeMainScreenPlayer() { return std::make_unique<MainScreenPlayer>(); }
