/*
 * Runs the level popup from its opening to one of two exits. init silences the level below, builds
 * the grid and sorts it by play counts; button callbacks then lead to OnButtonClick, which
 * replaces the scene, or CloseButton_OnButtonClick, which pops it. The flags openingLevel and
 * closing_ shut each exit once either has been taken. What init suspends, the sounds and the
 * banner ad, each exit has to settle: close resumes the sounds, a chosen level stops them, and
 * both bring the banner back.
 */
#include "menus/play_area_new_screen.h"

#include <algorithm>
#include <cmath>

#include "app/globals.h"
#include "bridge/plexora.h"
#include "frame/button_rule.h"
#include "frame/make_scene.h"
#include "hop/audio.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/scroll_view.h"
#include "hop/sprite.h"
#include "hop/ui_button.h"
#include "menus/level_order.h"
#include "flow/level_table.h"
#include "menus/video_channel.h"
#include "toolkit/generator_class2.h"

namespace act = hop::act;

hop::Scene* PlayArea_NewScreen::createScene() { return makeScreenScene<PlayArea_NewScreen>(); }

// Slots count from 0, left to right and then down, as y grows upwards. Slot 4 is column 1, row 1:
// x = 132 + 210 = 342, y = 307. There are three row heights, so kLevelCount must not exceed 9.
std::array<hop::Vec2, kLevelCount> PlayArea_NewScreen::slotPositions() {
  std::array<hop::Vec2, kLevelCount> slots{};
  const float left = kViewSize.width / 2 - kCellSize.width + 170;  // 132
  const float rows[3] = {kInnerSize.height - kCellSize.height / 2 + 50,           // 510.5
                         kInnerSize.height - kCellSize.height,                    // 307
                         kInnerSize.height - kCellSize.height * 1.5f - 50};       // 103.5
  for (int t = 0; t < kLevelCount; ++t) slots[t] = {left + 210.0f * static_cast<float>(t % 3), rows[t / 3]};
  return slots;
}

bool PlayArea_NewScreen::init() {
  Plexora::hideBannerAds();
  hop::Engine* e = hop::engine();
  // Paused rather than stopped, so that closing the popup can resume the level's sounds where they
  // were.
  if (e) e->audio().pauseAll();

  FrameOptions options;
  options.clearRewardListener = false;
  options.backKeyListener = false;
  options.tallAxis = TallAxis::vertical;
  initFrame(options);
  const float toolY = static_cast<float>(ToolPosI5);

  background = Gen.GetSprite(this, 1, "ZNV_280721_AdPopBg.png", {384, 512});
  dimmer = Gen.GetSprite(this, 1, "BlackBg.png", {384, 512});
  popupFrame = Gen.GetSprite(this, 1, "PASN_Popup.png", {375, 510});
  scrollTrack = Gen.GetSprite(this, 1, "New_Level-Scroll_Panal.png", {691, 493});
  scrollThumb = Gen.GetSprite(this, 1, "New_Level-Scroll_Button.png", {692, 643});

  levelScroll = hop::ScrollView::create();
  levelScroll->setDirection(hop::ScrollDirection::vertical);
  levelScroll->setPosition(375, 510);
  levelScroll->setScale(1);
  levelScroll->setContentSize(kViewSize);
  levelScroll->setInnerContainerSize(kInnerSize);
  levelScroll->setBounceEnabled(true);
  levelScroll->setScrollBarEnabled(false);
  // The handler ignores the kind of event and reads the scroll position itself, so every event
  // moves the thumb.
  levelScroll->addEventListener([this](hop::ScrollView*, hop::ScrollEvent) { color_testScroll(); });
  levelScroll->setAnchorPoint({0.5f, 0.5f});

  // The tags follow the counters already in memory; the order below reads the store afresh.
  LevelButtonStyle style;
  style.buttonScale = 0.67f;
  style.tagPosition = {53, 235};
  style.tagScale = 0.85f;
  style.tagFrameSeconds = 0.16f;
  // The buttons call OnButtonClick with their level number, not their slot, so sorting them into
  // other slots does not change which level they open.
  makeLevelButtons(levelScroll, style, [this](int n) { OnButtonClick(n); }, levelButtons, newTags);
  const std::array<hop::Vec2, kLevelCount> slots = slotPositions();
  // levelButtons is indexed from 1 and slots from 0, hence n - 1. This lays the buttons out in
  // number order before they are sorted.
  for (int n = 1; n <= kLevelCount; ++n) levelButtons[n]->setPosition(slots[n - 1]);
  addChild(levelScroll);

  // Has to come before the sorting below, which would otherwise work from counters loaded earlier.
  loadLevelValues();
  placeLeastPlayedFirst(levelButtons, slots);

  closeButton = hop::Button::create("UI_Close.png", "UI_Close.png");
  closeButton->setPosition(703, 843);
  // Acts on the end of the touch only; the other touch events of the button are ignored.
  closeButton->addTouchEventListener([this](hop::Button*, hop::TouchEventType type) {
    if (type == hop::TouchEventType::ended) CloseButton_OnButtonClick();
  });
  addChild(closeButton);

  moreGamesButton = Gen.GetSprite(this, 1, "UI_MoreGames.png", {100, 10}, 8);
  moreGamesButton->run(frame::idleJump());

  iconAdFrame = Gen.GetSprite(this, 1, "AD_icon.png", frame::kParked, 10);
  iconAdFrame->run(frame::pulse(1.02f, 1.0f));
  if (Plexora::isIconADLoaded()) {
    iconAdFrame->setPosition(670, 15);
    Plexora::showIconAd(670, 118, 100, 80);
  } else {
    Plexora::hideIconAd();
  }

  videoButton = Gen.GetSprite(this, 0.6f, "YoutubeButton.png", {384, toolY + 850});
  // The first step goes to the scale the button already has, so it serves as a 0.5 s wait. Then
  // follows a 2.6 s cycle: 0.3 s up to 0.7, 0.3 s back to 0.6 and 2 s of rest.
  videoButton->run(act::seq(act::scaleTo(0.5f, 0.6f), act::forever(act::seq(act::scaleTo(0.3f, 0.7f),
                                                                              act::scaleTo(0.3f, 0.6f),
                                                                              act::delay(2.0f)))));
  return true;
}

// The thumb drops one unit for each percent scrolled: 40 % gives y 643 - 40 = 603. A bounce past
// the top at -10 % would give 653 and is held at 646. A percentage that is not finite counts as 0,
// because std::clamp would let NaN through to the position.
void PlayArea_NewScreen::color_testScroll() {
  const float percent = levelScroll->scrolledPercentVertical();
  // Kept on the track, also while the grid bounces.
  const float y = std::clamp(643 - (std::isfinite(percent) ? percent : 0.0f), 340.0f, 646.0f);
  scrollThumb->setPosition(scrollThumb->positionX(), y);
}

bool PlayArea_NewScreen::onTouchBegan(hop::Touch& touch) {
  const hop::Vec2 p = touchPoint(touch);
  hop::Engine* e = hop::engine();
  // This test does not return after a hit, so the more-games button is tested for the same touch
  // as well. The grid and close buttons are not handled here; they have listeners of their own.
  if (videoButton->isVisible() && videoButton->boundingBox().containsPoint(p)) {
    if (e) e->audio().play("tapbutton.mp3", false, static_cast<float>(MUSIC));
    videoButton->run(act::seq(act::scaleTo(0.2f, 0.9f), act::scaleTo(0.2f, 1.0f)));
    openVideoChannel();
  }
  if (frame::isButtonHit(moreGamesButton, p, frame::kArmed)) {
    frame::pressButton(moreGamesButton, frame::kTopBarSound, true);
    Plexora::showMoreApps();
  }
  return true;
}

void PlayArea_NewScreen::OnButtonClick(int level) {
  // One level per popup, and none once close was pressed: a second scene change on top of the
  // first would act on the wrong scene.
  if (openingLevel || closing_) return;
  // Set before createLevelScene runs, so the global already names the chosen level while its scene
  // is being built.
  LEVEL_NO = level;
  hop::Engine* e = hop::engine();
  // The paused sounds belong to the level being left, so they are ended here instead of resumed.
  if (e) e->audio().stopAll();
  // Raised before the ad calls and the scene change, so both exits are already shut while those
  // run.
  openingLevel = true;
  Plexora::hideIconAd();
  Plexora::showBannerAdsTop();
  Plexora::showInterstitialAds();
  raiseLevelPlay(level);
  if (!e) return;
  // A null scene must not reach the director; the popup then stays and its flag is lowered again.
  if (hop::Scene* scene = createLevelScene(level))
    e->director().replaceScene(scene);
  else
    openingLevel = false;  // nothing to open: close still works
}

void PlayArea_NewScreen::CloseButton_OnButtonClick() {
  if (closing_ || openingLevel) return;
  // Never lowered again: the popup goes away with the pop, and a new one starts with false.
  closing_ = true;
  Plexora::showBannerAdsTop();
  Plexora::hideIconAd();
  hop::Engine* e = hop::engine();
  if (!e) return;
  // Undoes the pauseAll of init, before the pop brings the level back.
  e->audio().resumeAll();
  e->director().popScene();
}
