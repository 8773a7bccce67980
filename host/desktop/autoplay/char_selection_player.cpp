// Character selection: swipes on to a locked character, unlocks it with the reward video and
// picks it; when the video brings no reward, goes back to the free character and picks that. With
// --autoplay-character N it swipes on to character N instead and picks it (unlocking it first).
#include <optional>

#include "autoplay/menu_players.h"
#include "autoplay/scene_look.h"

namespace {

class CharSelectionPlayer final : public ScreenPlayer {
 public:
  // A reward video pays only when watched to its end: let it run before closing it.
  bool letHostModalRun(const PlayContext& c) const override {
    return askedVideoAt_ >= 0 && c.now() - askedVideoAt_ < 7.0;
  }

  void play(PlayContext& c) override {
    if (c.now() - c.screenSince() < 3.0) return;  // the pages scroll to character 1 first
    const SceneLook& look = c.look();

    // The unlock question: Yes once it has stopped growing.
    const SeenNode* yes = look.first("WVidAdPopBtnY.png");
    if (yes && yes->box.size.width > 20) {
      const bool steady = lastYesBox_ && *lastYesBox_ == yes->box;
      lastYesBox_ = yes->box;
      if (askedVideoAt_ < 0 && steady) {
        c.say("character selection: yes, watch the video");
        askedVideoAt_ = c.now();
        c.tap(yes->centre(), 1.0);
      }
      return;
    }
    lastYesBox_.reset();

    const SeenNode* button = nullptr;
    for (const SeenNode* b : look.all("DLF_25219_CS_Btn1.png"))
      if (b->centre().x > 100 && b->centre().x < kScreenWidth - 100 && SceneLook::onScreen(*b)) button = b;
    if (!button) return;
    bool locked = false;
    for (const SeenNode* badge : look.all("videoadbtn.png"))
      if (button->box.containsPoint(badge->centre())) locked = true;
    const float y = button->centre().y;
    const int want = c.wantedCharacter();  // 0: the first locked one

    if (locked && want > 0 && swipes_ < want - 1) {
      ++swipes_;
      c.say("character selection: swipe to the next character");
      c.drag({650, y}, {120, y}, 20, 2.0);
      return;
    }
    if (locked) {
      if (askedVideoAt_ >= 0 && !videoFailed_) {
        if (c.now() - askedVideoAt_ < 15.0) return;  // the reward is on its way
        videoFailed_ = true;
        c.say("character selection: the video brought no reward; back to the free character");
      }
      if (videoFailed_ || swipes_ >= 3) {
        c.drag({120, y}, {650, y}, 20, 2.0);
        return;
      }
      c.say("character selection: a locked character");
      c.tap(button->centre(), 1.5);
      return;
    }
    if (askedVideoAt_ >= 0 || swipes_ >= 2 || (want > 0 && swipes_ >= want - 1)) {
      if (askedVideoAt_ >= 0 && !videoFailed_ && !unlockSaid_) {
        unlockSaid_ = true;
        c.say("character selection: unlocked by the reward video");
      }
      c.say("character selection: character picked");
      c.tap(button->centre(), 3.0);
      return;
    }
    // Character 1 is free; swipe on to a locked one and unlock it.
    ++swipes_;
    c.say("character selection: swipe to the next character");
    c.drag({650, y}, {120, y}, 20, 2.0);
  }

 private:
  int swipes_ = 0;
  double askedVideoAt_ = -1;
  bool videoFailed_ = false;  // the reward never came: play a free character
  bool unlockSaid_ = false;
  std::optional<hop::Rect> lastYesBox_;
};

}  // namespace

std::unique_ptr<ScreenPlayer> makeCharSelectionPlayer() { return std::make_unique<CharSelectionPlayer>(); }
