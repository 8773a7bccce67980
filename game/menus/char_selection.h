#pragma once
// The character selection: three bunnies on horizontally swiped pages. Character 1 is free;
// characters 2 and 3 carry a video badge until a reward video unlocks them for this run
// (CHARVID_CHECK). Picking an unlocked character stores it in CHARACTER_NO and opens the level
// map; a locked one opens the unlock question, whose Yes starts a reward video.
//
// The unlock popup's state is the tag of `dimmer`: 0 no popup, 2 open (only Yes and No work),
// 1 opening or closing (no touch works).
#include <array>
#include <string>
#include <vector>

#include "bridge/plexora_reward_listener.h"
#include "frame/screen_layer.h"

namespace hop {
class Button;
class PageView;
class Scene;
class SkeletonNode;
class Sprite;
}  // namespace hop

class CharSelection final : public ScreenLayer, public PlexoraRewardListener {
 public:
  static hop::Scene* createScene();
  ~CharSelection() override;
  const char* typeName() const override { return "CharSelection"; }
  bool init() override;

  bool onTouchBegan(hop::Touch& touch) override;
  void onBackKey() override;
  // Touch-ended event of a page's character button (its tag is the character).
  void onButtonClicked(hop::Button* button);
  // Queues a random idle animation on `character` (every 3 s).
  void randomplayAnim1();

  // Reward listener: only the earned reward does something. It unlocks the character that the
  // video was asked for, also when the popup has closed meanwhile.
  void onRewardAdLoaded() override {}
  void onRewardAdFailedToLoad() override {}
  void onUserEarnedReward() override;

  static constexpr int kPopupNone = 0;
  static constexpr int kPopupMoving = 1;
  static constexpr int kPopupOpen = 2;

  hop::PageView* characterPages = nullptr;
  hop::SkeletonNode* character = nullptr;  // the last page's (character 3)
  std::vector<std::string> animationNames;
  std::array<hop::Button*, 4> characterButtons{};  // [n] for character n
  std::array<hop::Sprite*, 4> videoBadges{};       // [n] for character n; [1] never shows
  hop::Sprite* homeButton = nullptr;
  hop::Sprite* moreGamesButton = nullptr;
  hop::Sprite* unlockPopup = nullptr;
  hop::Sprite* yesButton = nullptr;  // children of unlockPopup
  hop::Sprite* noButton = nullptr;
  hop::Sprite* dimmer = nullptr;
  hop::Sprite* videoButton = nullptr;
  hop::Sprite* iconAdFrame = nullptr;

 private:
  void answerPopup(bool yes);
  // The character a reward video was asked for by Yes (0: none asked yet).
  int rewardCharacter_ = 0;
};
