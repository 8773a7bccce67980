#pragma once
// Level 6, dress-up: the bunny stands in the middle; four tabs (dresses, shoes, glasses, costumes)
// each show a strip of thumbnails, and tapping one puts that item on (thumbnail 0 takes the
// category's item off) by showing and hiding slots of the dress-up skeleton, with sparkles and a
// cheer. Nothing has to be finished: the first thumbnail tap brings the Next button 1.5 s later.
//
// Some thumbnails carry a video badge (only when a reward video has been reported loaded, and
// until the item has been unlocked once for good in the store); tapping one opens the unlock
// popup, whose Yes asks for a reward video. The popup's opacity is its state: kPopupClosed,
// kPopupMoving (opening or closing) and kPopupOpen, where only Yes and No work.
//
// view6.cpp builds the screen and handles the tabs and thumbnails; view6_unlock.cpp the badges,
// the popup and the reward.
#include <string>
#include <vector>

#include "activities/dress_up/wardrobe.h"
#include "bridge/plexora_reward_listener.h"
#include "frame/level_layer.h"

namespace hop {
class Button;
class Scene;
class ScrollView;
class SkeletonNode;
class Sprite;
class Touch;
enum class TouchEventType;
}  // namespace hop

class View6 final : public LevelLayer, public PlexoraRewardListener {
 public:
  static hop::Scene* createScene();
  ~View6() override;
  const char* typeName() const override { return "View6"; }

  bool onTouchBegan(hop::Touch& touch) override;
  // Every touch event of a thumbnail; only the ended one does something.
  void event(hop::Button* thumb, hop::TouchEventType type);
  // Queues a random idle animation (every 3 s).
  void randomplayAnim1();

  // Reward listener: only the earned reward does something (view6_unlock.cpp).
  void onRewardAdLoaded() override {}
  void onRewardAdFailedToLoad() override {}
  void onUserEarnedReward() override;

  static constexpr int kPopupClosed = 255;
  static constexpr int kPopupMoving = 253;
  static constexpr int kPopupOpen = 254;
  static constexpr int kMaxThumbs = 9;
  static constexpr float kStripSlide = 2.0f;   // seconds of a strip sliding in
  static constexpr float kCategoryLock = 2.1f;  // seconds before a new strip takes taps
  static constexpr const char* kBadgePicture = "videoadbtn.png";

  hop::Sprite* panel = nullptr;
  hop::Sprite* tabs[wardrobe::kCategories + 1] = {};                  // [1..4]
  hop::ScrollView* strips[wardrobe::kCategories + 1] = {};            // [1..4]
  std::vector<std::string> animationNames;
  hop::Button* thumbs[wardrobe::kCategories + 1][kMaxThumbs] = {};    // [1..4][0..8]
  hop::Sprite* videoBadges[wardrobe::kCategories + 1][kMaxThumbs] = {};
  hop::Sprite* unlockPopup = nullptr;
  hop::Sprite* noButton = nullptr;   // children of unlockPopup
  hop::Sprite* yesButton = nullptr;
  hop::Sprite* dimmer = nullptr;
  int selectedItem = 0;
  hop::SkeletonNode* character = nullptr;
  int currentCategory = 1;
  int currentDress = 0;
  int currentShoes = 0;
  int currentGlasses = 0;
  int currentCostume = 0;
  int nextShown = 0;

  // Whether a thumbnail of category c is locked behind a video (shows its badge).
  bool isLocked(int category, int j) const;

 protected:
  bool createContent() override;
  // The strip of dresses slides in once the top bar is there.
  void topBarCreated() override;
  float firstUnlockDelay() const override { return kCategoryLock; }

 private:
  // Shows strip c alone, at its right end, and slides it to its left end.
  void showStrip(int category);
  void putOn(int category, int j);
  void showNextButtonLater();
  // view6_unlock.cpp
  void createBadges(int category);
  void createUnlockPopup();
  void openUnlockPopup(int j);
  void answerUnlockPopup(bool yes);
  void setThumbsEnabled(int category, bool enabled);
  // True when the touch was for the popup or must be ignored because of it.
  bool handlePopupTouch(hop::Touch& touch);
};
