// Level 9, the bush game: taps every carrot that peeks out, until the two minutes are over; on the
// complete popup takes Next (the level map), on the fail popup replays.
#include "autoplay/scene_look.h"
#include "autoplay/screen_player.h"
#include "hop/sprite.h"
#include "minigames/bush_tap/mini_game3.h"

namespace {

class MiniGame3Player final : public ScreenPlayer {
 public:
  void play(PlayContext& c) override {
    const auto* v = dynamic_cast<const MiniGame3*>(c.layer());
    if (!v) return;
    if (v->completePopup.isOpen()) {
      // Like a child, it watches the celebration a moment before it goes on.
      if (openSince_ < 0) openSince_ = c.now();
      if (nextPressed_ || c.now() - openSince_ < kCelebrationWatch || v->completePopup.nextButton->opacity() != 255)
        return;
      c.say("level " + std::to_string(c.playing()) + " (" + c.screen() + "): complete with " +
            std::to_string(v->carrotCount) + " carrots, Next pressed");
      c.levelFinished();
      nextPressed_ = true;
      if (auto p = touchPoint(*v->completePopup.nextButton)) c.tap(*p, 1.0);
      return;
    }
    if (v->failPopup.isOpen()) {
      c.say("bush game: lost with " + std::to_string(v->carrotCount) + " carrots, replay");
      if (auto p = touchPoint(*v->failPopup.replayButton)) c.tap(*p, 3.0);
      return;
    }
    if (v->gameEnded) return;
    for (const hop::Sprite* carrot : v->carrots) {
      if (!carrot->isVisible()) continue;
      if (auto p = touchPoint(*carrot)) {
        c.tap(*p, 0.3);
        return;
      }
    }
  }

 private:
  static constexpr double kCelebrationWatch = 2.0;  // the celebration comes 1 s after the win
  bool nextPressed_ = false;
  double openSince_ = -1;
};

}  // namespace

std::unique_ptr<ScreenPlayer> makeMiniGame3Player() { return std::make_unique<MiniGame3Player>(); }
