/*
 * Builds three character pages and turns a tap on one into either the level map or an unlock
 * popup. The video badge decides which: init shows it according to CHARVID_CHECK, and
 * onUserEarnedReward hides it. The dimmer's tag holds the popup state, from none through moving to
 * open, then through moving back to none, and onTouchBegan checks it before the screen's own
 * buttons. The page buttons get their touches through listeners instead, so the page view is
 * disabled separately while the popup is up.
 */
#include "menus/char_selection.h"

#include <cstdio>

#include "app/globals.h"
#include "bridge/ad_sponsor.h"
#include "bridge/plexora.h"
#include "frame/button_rule.h"
#include "frame/make_scene.h"
#include "hop/page_view.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "hop/ui_button.h"
#include "flow/screen_table.h"
#include "toolkit/character_rig.h"
#include "toolkit/generator_class2.h"

namespace act = hop::act;

namespace {
constexpr hop::Size kPageSize{768, 630};
constexpr int kCharacters = 3;
constexpr int kTopZOrder = 8;

// Delay, slide by `by` with back-out easing, then armed at 255.
act::Action entrySlide(hop::Vec2 by) {
  return act::seq(act::delay(0.5f), act::moveBy(0.5f, by).ease(hop::Ease::backOut), act::fadeIn(0));
}

act::Action badgeWobble() {
  // Two wobbles of 0.6 s and the 5 s pause make a cycle of 6.2 s.
  const act::Action wobble = act::seq(act::rotateTo(0.15f, 5), act::rotateTo(0.15f, 0), act::rotateTo(0.15f, -5),
                                      act::rotateTo(0.15f, 0));
  return act::forever(act::seq(act::repeat(wobble, 2), act::delay(5.0f)));
}
}  // namespace

hop::Scene* CharSelection::createScene() { return makeScreenScene<CharSelection>(); }

CharSelection::~CharSelection() {
  // A reward that arrives after this screen is gone must not reach it.
  if (plexoraRewardListener == this) Plexora::removePlexoraRewardListener();
}

bool CharSelection::init() {
  initFrame();
  Plexora::hideIconAd();
  Plexora::hideBannerAds();
  const float toolY = static_cast<float>(ToolPosI5);
  const float btnY = static_cast<float>(BtnPosI5);

  run(act::seq(act::delay(0.1f), act::call([] { Plexora::showRectangleBanner(1); })));

  background = Gen.GetSprite(this, 1, "ZNV_280721_CSBG.png", {384, 512});
  animationNames = rig::charSelectionAnimations();

  characterPages = hop::PageView::create();
  characterPages->setContentSize(kPageSize);
  characterPages->setAnchorPoint({0, 0});
  characterPages->setPosition(0, 50);
  characterPages->removeAllPages();
  characterPages->setBounceEnabled(true);
  characterPages->setEnabled(false);

  // Characters count from 1 but pages and CHARVID_CHECK from 0, hence the n - 1 below;
  // characterButtons and videoBadges are indexed by n itself.
  for (int n = 1; n <= kCharacters; ++n) {
    hop::Node* page = hop::Node::create();
    page->setContentSize(kPageSize);

    // Every page uses the same invisible button picture; only its area counts.
    hop::Button* button = hop::Button::create("DLF_25219_CS_Btn1.png");
    button->setPosition(kPageSize.width / 2, kPageSize.height / 2 - 20);
    button->setTag(n);
    button->setScale(0.85f);
    button->setPictureOpacity(0);
    button->setPressedActionEnabled(false);
    button->addTouchEventListener([this](hop::Button* b, hop::TouchEventType type) {
      if (type == hop::TouchEventType::ended) onButtonClicked(b);
    });
    page->addChild(button);
    characterPages->insertPage(page, n - 1);
    characterButtons[n] = button;

    character = Gen.GetSkeletonAnimation(button, 0.7f, rig::characterSkeleton(n), {281, 127}, "Idle_eb");
    rig::hideSelectionSlots(character);

    char namePicture[40];
    std::snprintf(namePicture, sizeof namePicture, "ZNV_280721_CSChar%dText.png", n);
    Gen.GetSprite(button, 1, namePicture, {281, 20});

    hop::Sprite* badge = Gen.GetSprite(button, 1, "videoadbtn.png", Gen.GetCenter(button) + hop::Vec2{-50, -50});
    badge->setAnchorPoint({0, 0.5f});
    badge->setVisible(false);
    badge->run(badgeWobble());
    // Character 1 never gets a badge. For character 2, entry 1 decides: 0 shows the badge,
    // anything else hides it.
    badge->setVisible(n >= 2 && CHARVID_CHECK[n - 1] == 0);
    videoBadges[n] = badge;
  }

  addChild(characterPages);
  // The view opens on page index 2 and, after 0.3 s, scrolls to page 0. scrollToPage only starts
  // the scroll, so the 2 s delay after it keeps the pages disabled until the scroll is over.
  characterPages->setCurrentPageIndex(kCharacters - 1);
  hop::PageView* pages = characterPages;
  characterPages->run(act::seq(act::delay(0.3f), act::call([pages] { pages->scrollToPage(0, 2.0f); }),
                               act::delay(2.0f), act::call([pages] { pages->setEnabled(true); })));

  schedule([this] { randomplayAnim1(); }, 3.0f, "randomplayAnim1");

  homeButton = Gen.GetSprite(this, 1, "UI_Home.png", {-430, btnY + 570}, kTopZOrder);
  moreGamesButton = Gen.GetSprite(this, 1, "UI_MoreGames.png", {1190, btnY + 570}, kTopZOrder);
  moreGamesButton->run(frame::idleJump());
  if (!IsMoreGames) {
    moreGamesButton->stopAllActions();
    frame::park(moreGamesButton);
  }

  unlockPopup = Gen.GetSprite(this, 1, "WVidAdPopupL.png", {visibleSize.width / 2, visibleSize.height / 2}, 99);
  // Scale 0 hides the popup together with Yes and No, which are its children and grow and shrink
  // with it.
  unlockPopup->setScale(0);
  yesButton = Gen.GetSprite(unlockPopup, 1, "WVidAdPopBtnY.png", {140, 100});
  noButton = Gen.GetSprite(unlockPopup, 1, "WVidAdPopBtnN.png", {340, 100});

  dimmer = Gen.GetSprite(this, 1, "BlackBg.png", {384, 512}, kTopZOrder);
  dimmer->setOpacity(0);
  // This tag is the popup state that onTouchBegan reads; the dimmer exists from the start, unseen
  // at opacity 0.
  dimmer->setTag(kPopupNone);

  videoButton = Gen.GetSprite(this, 0.5f, "YoutubeButton.png", {-406, 120 - toolY}, 7);
  videoButton->run(frame::pulse(0.5f, 0.6f));

  videoButton->run(entrySlide({500, 0}));
  // The slides are relative: home goes from x -430 to 70, and more-games from 1190 to 690.
  homeButton->run(entrySlide({500, 0}));
  moreGamesButton->run(act::seq(entrySlide({-500, 0}), frame::idleJump()));

  iconAdFrame = Gen.GetSprite(this, 1, "AD_icon.png", frame::kParked, 10);
  iconAdFrame->run(frame::pulse(1.02f, 1.0f));
  if (Plexora::isIconADLoaded()) {
    // The frame slides from x 1180 by -500 to 680, the x given to showIconAd once the slide has
    // ended.
    iconAdFrame->setPosition(1180, 120 - toolY);
    iconAdFrame->run(act::seq(act::delay(0.5f), act::moveBy(0.5f, {-500, 0}).ease(hop::Ease::backOut),
                              act::call([] { Plexora::showIconAd(680, 108, 100, 85); })));
  } else {
    Plexora::hideIconAd();
  }
  return true;
}

void CharSelection::randomplayAnim1() { rig::randomplayAnim1(character, animationNames); }

void CharSelection::onButtonClicked(hop::Button* button) {
  const int n = button->tag();
  // Keeps the tag within the range that indexes videoBadges below.
  if (n < 1 || n > kCharacters) return;
  // Set even when the character is still locked, because answerPopup reads it to know whom the
  // reward is for.
  CHARACTER_NO = n;
  if (videoBadges[n]->isVisible()) {
    // While the popup grows nothing else may start (its Yes and No work once it is open).
    dimmer->setTag(kPopupMoving);
    dimmer->run(act::fadeIn(0.5f));
    characterPages->setEnabled(false);
    hop::Sprite* shade = dimmer;
    unlockPopup->run(act::seq(act::call([] { frame::playButtonSound("ZoomIn2.mp3"); }),
                              act::scaleTo(0.5f, 1.0f).ease(hop::Ease::backOut),
                              act::call([shade] { shade->setTag(kPopupOpen); })));
    return;
  }
  // Blocks a second tap on a page while the scene is being replaced.
  characterPages->setEnabled(false);
  Plexora::hideIconAd();
  Plexora::hideRectangleBanner();
  replaceWithScreen(Screen::LevelScreen, 0);
}

void CharSelection::answerPopup(bool yes) {
  hop::Sprite* button = yes ? yesButton : noButton;
  // Set at once, so a second touch on Yes or No is swallowed until the popup has closed.
  dimmer->setTag(kPopupMoving);
  if (yes) {
    button->run(frame::tapScale());
    frame::playButtonSound(frame::kTapButtonSound);
    // Kept apart from CHARACTER_NO, which another tap can change before the reward arrives, since
    // the pages are enabled again after closing.
    rewardCharacter_ = CHARACTER_NO;
    // Registered before the ad is shown, so that even an immediate reward finds its listener.
    Plexora::setPlexoraRewardListener(this);
    Plexora::showRewardAds();
  } else {
    frame::playButtonSound(frame::kTapButtonSound);
    button->run(frame::tapScale());
  }
  unlockPopup->setOpacity(253);
  dimmer->run(act::fadeOut(0.7f));

  hop::Sprite* shade = dimmer;
  hop::PageView* pages = characterPages;
  act::Action closing = yes ? act::delay(0.2f)
                            : act::seq(act::delay(0.2f), act::call([] { frame::playButtonSound("ZoomOut1.mp3"); }));
  // The 0.2 s wait and 0.5 s of shrinking match the dimmer's 0.7 s fade, so touches and pages come
  // back when the screen is clear.
  unlockPopup->run(act::seq(closing, act::scaleTo(0.5f, 0).ease(hop::Ease::backIn), act::fadeIn(0),
                            act::call([shade, pages] {
                              shade->setTag(kPopupNone);
                              pages->setEnabled(true);
                            })));
}

bool CharSelection::onTouchBegan(hop::Touch& touch) {
  const hop::Vec2 p = touchPoint(touch);
  switch (dimmer->tag()) {
    case kPopupOpen: {
      // Yes and No are placed in the popup's own space, so the touch is converted before their
      // boxes are tested.
      const hop::Vec2 inPopup = unlockPopup->convertToNodeSpace(touch.location());
      if (yesButton->boundingBox().containsPoint(inPopup))
        answerPopup(true);
      else if (noButton->boundingBox().containsPoint(inPopup))
        answerPopup(false);
      // An open popup takes the touch even when it misses both buttons, so the screen buttons
      // below are not tested.
      return true;
    }
    case kPopupMoving:
      return true;
    default:
      break;
  }

  if (videoButton->boundingBox().containsPoint(p)) {
    frame::playButtonSound(frame::kTapButtonSound);
    AdSponsor::showVideoSponsorAds();
  } else if (frame::isButtonHit(moreGamesButton, p, frame::kArmed)) {
    frame::pressButton(moreGamesButton, frame::kTopBarSound, true);
    Plexora::showMoreApps();
  } else if (frame::isButtonHit(homeButton, p, frame::kArmed)) {
    frame::playButtonSound(frame::kTopBarSound);
    Plexora::hideRectangleBanner();
    homeButton->setOpacity(frame::kPressed);
    Plexora::hideIconAd();
    homeButton->run(frame::pressAnimation(false));
    replaceWithScreen(Screen::MainScreen, 0.5f);
  }
  return true;
}

void CharSelection::onUserEarnedReward() {
  // Zero means no Yes has been recorded, and the current character is used instead.
  const int n = rewardCharacter_ ? rewardCharacter_ : CHARACTER_NO;
  if (n >= 1 && n <= kCharacters) {
    CHARVID_CHECK[n - 1] = 1;
    videoBadges[n]->setVisible(false);
  }
  // The listener is removed even when the number is out of range, so each Yes registers it anew.
  Plexora::removePlexoraRewardListener();
}

void CharSelection::onBackKey() {
  Plexora::hideIconAd();
  Plexora::hideRectangleBanner();
  // Pushes where the home button replaces, so this screen stays alive underneath.
  pushScreen(Screen::MainScreen);
}
