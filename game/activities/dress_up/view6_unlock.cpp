// The dress-up screen's video-locked items: the badges, the unlock popup and the reward.
#include "activities/dress_up/view6.h"

#include <climits>

#include "app/globals.h"
#include "bridge/plexora.h"
#include "frame/button_rule.h"
#include "hop/engine.h"
#include "hop/events.h"
#include "hop/sprite.h"
#include "hop/store.h"
#include "hop/ui_button.h"
#include "kit/sounds.h"
#include "toolkit/generator_class2.h"

namespace act = hop::act;

namespace {

// The popup sits far above the dimmer, so the dark layer covers what is drawn below order 4 but
// leaves the popup bright.
constexpr int kPopupZOrder = 99;
constexpr int kDimmerZOrder = 4;
// This is also the wait before the thumbnails come back after an answer. It matches the 0.2 s
// pause plus the 0.5 s shrink of the popup, so change these times together.
constexpr float kDimmerFade = 0.7f;

// Dresses, shoes and glasses lock thumbnails 2, 4, 6 and 8; costumes 2, 4 and 6.
bool lockedByDesign(int category, int j) { return j >= 2 && j % 2 == 0 && j <= (category == 4 ? 6 : 8); }

}  // namespace

// The listener is a single shared pointer, so it is compared with this screen first. A listener
// that another object has registered in the meantime stays in place.
View6::~View6() {
  // A reward that arrives after this screen is gone must not reach it.
  if (plexoraRewardListener == this) Plexora::removePlexoraRewardListener();
}

// The visible badge is itself the lock state; no separate flag is kept. Hiding a badge therefore
// unlocks its item, and an entry without a badge counts as unlocked.
bool View6::isLocked(int category, int j) const {
  // This test must come before the array access below, because both values are used as indexes.
  // Category 0 is refused too, since categories start at 1.
  if (category < 1 || category > wardrobe::kCategories || j < 0 || j >= wardrobe::thumbnailCount(category))
    return false;
  return videoBadges[category][j] && videoBadges[category][j]->isVisible();
}

// The order of the two passes matters: the first shows every badge locked by design, the second
// hides those already earned. With costumes, 2, 4 and 6 are shown first, and a stored count of 1
// for thumbnail 4 leaves 2 and 6 locked. Without an engine no count can be read, so only
// LockManage can hide them.
void View6::createBadges(int category) {
  for (int j = 0; j < wardrobe::thumbnailCount(category); ++j)
    if (lockedByDesign(category, j)) videoBadges[category][j]->setVisible(true);
  hop::Engine* e = hop::engine();
  for (int j = 0; j < wardrobe::thumbnailCount(category); ++j) {
    const bool unlocked = e && e->store().integer(selectedLockOpenKey(category, j), 0) >= 1;
    if (unlocked || !LockManage) videoBadges[category][j]->setVisible(false);
  }
}

void View6::createUnlockPopup() {
  unlockPopup =
      Gen.GetSprite(this, 1, "WVidAdPopupL.png", {visibleSize.width / 2, visibleSize.height / 2}, kPopupZOrder);
  unlockPopup->setScale(0);
  yesButton = Gen.GetSprite(unlockPopup, 1, "WVidAdPopBtnY.png", {140, 100});
  noButton = Gen.GetSprite(unlockPopup, 1, "WVidAdPopBtnN.png", {340, 100});
  dimmer = Gen.GetSprite(this, 1, "BlackBg.png", {384, 512}, kDimmerZOrder);
  dimmer->setOpacity(0);
}

void View6::setThumbsEnabled(int category, bool enabled) {
  for (int j = 0; j < wardrobe::thumbnailCount(category); ++j) thumbs[category][j]->setEnabled(enabled);
}

// The popup's opacity doubles as its state. It is set to moving at once and becomes open only in
// the last, zero-length fade, so the buttons do not react while the popup is still growing.
void View6::openUnlockPopup(int j) {
  selectedItem = j;
  unlockPopup->setOpacity(kPopupMoving);
  dimmer->run(act::fadeIn(kDimmerFade));
  setThumbsEnabled(currentCategory, false);
  unlockPopup->run(act::seq(act::delay(0.2f), kit::gatedSound("ZoomIn2.mp3"),
                            act::scaleTo(0.5f, 1.0f).ease(hop::Ease::backOut), act::fadeTo(0, kPopupOpen)));
}

// The result tells the caller whether the popup took the touch. Anything but a closed popup takes
// it, including touches beside the buttons or during the animation. The buttons are children of
// the popup, so the point is converted into its space before the boxes are tested.
bool View6::handlePopupTouch(hop::Touch& touch) {
  if (unlockPopup->opacity() == kPopupOpen) {
    const hop::Vec2 inPopup = unlockPopup->convertToNodeSpace(touch.location());
    if (yesButton->boundingBox().containsPoint(inPopup)) {
      answerUnlockPopup(true);
      return true;
    }
    if (noButton->boundingBox().containsPoint(inPopup)) {
      answerUnlockPopup(false);
      return true;
    }
  }
  return unlockPopup->opacity() != kPopupClosed;
}

void View6::answerUnlockPopup(bool yes) {
  hop::Sprite* button = yes ? yesButton : noButton;
  if (yes) {
    button->run(frame::tapScale());
    frame::playButtonSound(frame::kTapButtonSound);
    // The listener is registered before the ad is requested, so a reward that comes quickly
    // already has a receiver.
    Plexora::setPlexoraRewardListener(this);
    Plexora::showRewardAds();
  } else {
    frame::playButtonSound(frame::kTapButtonSound);
    button->run(frame::tapScale());
  }
  unlockPopup->setOpacity(kPopupMoving);
  dimmer->run(act::fadeOut(kDimmerFade));
  // The category is copied because the callback runs 0.7 s later and must enable the same
  // thumbnails that were disabled.
  const int category = currentCategory;
  actionRunner()->run(
      act::seq(act::delay(kDimmerFade), act::call([this, category] { setThumbsEnabled(category, true); })));
  act::Action wait = yes ? act::delay(0.2f) : act::seq(act::delay(0.2f), kit::gatedSound("ZoomOut1.mp3"));
  unlockPopup->run(
      act::seq(wait, act::scaleTo(0.5f, 0).ease(hop::Ease::backIn), act::fadeTo(0, kPopupClosed)));
}

// The item is taken from currentCategory and selectedItem as they stand when the reward comes. The
// listener is removed at the end even if that pair is out of range.
void View6::onUserEarnedReward() {
  const int category = currentCategory;
  const int j = selectedItem;
  if (category >= 1 && category <= wardrobe::kCategories && j >= 0 && j < wardrobe::thumbnailCount(category)) {
    if (hop::Engine* e = hop::engine()) {
      hop::Store& store = e->store();
      const std::string key = selectedLockOpenKey(category, j);
      const int count = store.integer(key, 0);
      // A first reward turns 0 into 1, which is enough for createBadges to keep the badge hidden
      // next time. At INT_MAX the count stays put, because adding 1 would overflow a signed int.
      store.setInteger(key, count == INT_MAX ? count : count + 1);
      store.flush();
    }
    videoBadges[category][j]->setVisible(false);
  }
  Plexora::removePlexoraRewardListener();
}
