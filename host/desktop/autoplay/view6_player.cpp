// Level 6, dress-up: a costume first, then a dress (a locked one, unlocked with the reward video
// when the strip shows video badges), shoes and glasses; then Next.
#include "activities/dress_up/view6.h"
#include "autoplay/gestures.h"
#include "autoplay/level_player.h"
#include "autoplay/scene_look.h"
#include "hop/scroll_view.h"
#include "hop/sprite.h"
#include "hop/ui_button.h"

namespace {

class View6Player final : public LevelPlayerOf<View6> {
 public:
  // A reward video pays only when watched to its end: let it run before closing it.
  bool letHostModalRun(const PlayContext& c) const override {
    return askedVideoAt_ >= 0 && c.now() - askedVideoAt_ < kVideoWait;
  }

 private:
  static constexpr double kVideoWait = 7.0;   // the emulated video lasts 5 s
  static constexpr double kRewardWait = 15.0; // after this the reward is not coming
  static constexpr int kLockedDress = 2;

  struct Goal {
    int category, thumb;
  };

  bool waitsForHint() const override { return false; }

  bool donePlaying(const LevelLayer& level) const override {
    const auto* v = dynamic_cast<const View6*>(&level);
    return !v || !nextGoal(*v);
  }

  // What the bunny should wear next, or nullopt once it has tried on every category.
  std::optional<Goal> nextGoal(const View6& v) const {
    const int dress = videoFailed_ ? 1 : kLockedDress;
    if (!triedCostume_ && v.currentCostume == 0) return Goal{4, 1};
    if (v.currentDress != dress) return Goal{1, dress};
    if (v.currentShoes == 0) return Goal{2, 1};
    if (v.currentGlasses == 0) return Goal{3, 1};
    return std::nullopt;
  }

  void playStep(PlayContext& c, const View6& v) override {
    if (v.currentCostume != 0) triedCostume_ = true;
    // The unlock question: Yes once it is open; nothing else while it moves.
    if (v.unlockPopup->opacity() == View6::kPopupOpen) {
      if (auto yes = touchPoint(*v.yesButton)) {
        c.say("dress-up: yes, watch the video");
        askedVideoAt_ = c.now();
        c.tap(*yes, 1.0);
      }
      return;
    }
    if (v.unlockPopup->opacity() != View6::kPopupClosed) return;

    const std::optional<Goal> goal = nextGoal(v);
    if (!goal) return;
    if (v.currentCategory != goal->category) {
      if (auto tab = touchPoint(*v.tabs[goal->category])) c.tap(*tab, 2.5);
      return;
    }
    if (v.strips[goal->category]->isScrolling()) return;
    if (v.isLocked(goal->category, goal->thumb) && askedVideoAt_ >= 0) {
      if (c.now() - askedVideoAt_ < kRewardWait) return;  // the reward is on its way
      videoFailed_ = true;
      c.say("dress-up: the video brought no reward; a free dress instead");
      return;
    }
    if (auto thumb = touchPoint(*v.thumbs[goal->category][goal->thumb])) c.tap(*thumb, 1.0);
  }

  double askedVideoAt_ = -1;
  bool videoFailed_ = false;
  bool triedCostume_ = false;
};

}  // namespace

std::unique_ptr<ScreenPlayer> makeView6Player() { return std::make_unique<View6Player>(); }
