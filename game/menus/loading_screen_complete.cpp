/*
 * Fills a loading bar and offers a strip of levels beside it, which gives two ways out of the
 * screen. Left alone, progressbar_fill_start starts the repeated progress_done, which after the
 * full bar schedules Open_Level, and that goes where LEVEL_NO points. A tap on the strip runs
 * OnButtonClick instead, which stops the bar and puts its own level into LEVEL_NO. Both ways count
 * the play through raiseLevelPlay before the level opens, and both open levels through
 * openLevelOrMap.
 */
#include "menus/loading_screen_complete.h"

#include <cstdio>

#include "app/globals.h"
#include "bridge/ad_sponsor.h"
#include "bridge/plexora.h"
#include "bridge/pxr_native_jni.h"
#include "frame/button_rule.h"
#include "frame/make_scene.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/label.h"
#include "hop/progress_bar.h"
#include "hop/scroll_view.h"
#include "hop/sprite.h"
#include "menus/level_order.h"
#include "flow/level_table.h"
#include "flow/screen_table.h"
#include "toolkit/generator_class2.h"

namespace act = hop::act;

namespace {
// One key for the bar's tick: progress_done removes it when the bar is full, OnButtonClick when a
// level is chosen earlier.
constexpr const char* kProgressKey = "progress_done";
constexpr const char* kFont = "ARCO for OSX.ttf";
// The number after the last level, so the successor of level 9 leads to the level map.
constexpr int kLevelMapNo = 10;

// Replaces this screen with level n; a level that cannot open (logged by the level table) opens
// the level map instead, since this screen has no back key to leave it by.
void openLevelOrMap(int level, float fade) {
  // A null scene from createLevelScene selects the fallback. The map is then opened with 0,
  // whatever fade the caller passed.
  hop::Engine* e = hop::engine();
  if (!e) return;
  if (hop::Scene* scene = createLevelScene(level))
    e->director().replaceScene(scene, fade);
  else
    replaceWithScreen(Screen::LevelScreen, 0);
}
}  // namespace

hop::Scene* LoadingScreen_Complete::createScene() { return makeScreenScene<LoadingScreen_Complete>(); }

bool LoadingScreen_Complete::init() {
  Plexora::hideBannerAds();
  Plexora::showInterstitialAds();
  Plexora::hideRectangleBanner();
  Plexora::removePlexoraRewardListener();

  if (hop::Engine* e = hop::engine()) visibleSize = e->director().visibleSize();
  applyTallLayout(TallAxis::vertical);
  loadLevelValues();

  background = Gen.GetSprite(this, 1, "ZNV_280721_LSBG.png", {384, 512});
  // The rectangle banner hidden at the start of init is asked for again here, 0.2 s later.
  background->run(act::seq(act::delay(0.2f), act::call([] { Plexora::showRectangleBanner(1); })));

  moreGamesButton = Gen.GetSprite(this, 1, "UI_MoreGames.png", {702, 445});
  moreGamesButton->run(frame::pulse(1.0f, 0.9f));

  progressBack = Gen.GetSprite(this, 1, "ZNV_280721_LSPBBck.png", {388, 256});
  progressBar = hop::ProgressBar::create("ZNV_280721_LSPBUp.png");
  progressBar->setType(hop::ProgressBar::Type::bar);
  // The bar changes in width only, growing from its left edge: the change rate has no vertical
  // part and the midpoint's x is 0.
  progressBar->setMidpoint({0, 1});
  progressBar->setBarChangeRate({1, 0});
  progressBar->setPercentage(0);
  // The bar is a child of progressBack, so its position is given in that sprite's space and not in
  // the layer's.
  progressBar->setPosition(Gen.GetCenter(progressBack));
  progressBar->setScale(1);
  progressBack->addChild(progressBar);

  percentLabel = Gen.createLabel(this, "0%", kFont, {374, 326}, 50, {255, 255, 255}, 0);
  percentLabel->enableShadow({255, 255, 255, 255}, {2, -2}, 0);
  percentLabel->enableOutline({120, 73, 44, 255}, 2);
  percentLabel->setVisible(false);

  loadingAnim = Gen.GetSprite(this, 1, "load_loading_ani_1.png", {382, 185});
  loadingAnim->setVisible(false);
  hop::FrameAnimation frames;
  frames.pictures = {"load_loading_ani_1.png", "load_loading_ani_2.png", "load_loading_ani_3.png"};
  frames.delayPerUnit = 0.3f;
  loadingAnim->run(act::forever(act::animate(frames)));

  videoButton = Gen.GetSprite(this, 0.5f, "YoutubeButton.png", {104, 435}, 12);
  videoButton->run(frame::pulse(0.5f, 0.6f));

  iconAdFrame = Gen.GetSprite(this, 1, "AD_icon.png", frame::kParked, 10);
  iconAdFrame->run(frame::pulse(1.02f, 1.0f));

  // The strip takes both its order and its tags from LevelValue, so the counters must be loaded by
  // this point.
  loadLevelValues();
  levelScroll = makeLevelStrip(this, this, {384, 40}, 0.9f, [this](int n) { OnButtonClick(n); }, levelButtons, newTags);

  // Decided once, during init: an icon ad that finishes loading later does not bring the frame out
  // of its parked position on this visit.
  if (Plexora::isIconADLoaded()) {
    iconAdFrame->setPosition(404, 435);
    run(act::seq(act::delay(0.5f), act::call([] { Plexora::showIconAd(404, 456, 100, 85); })));
  } else {
    Plexora::hideIconAd();
  }

  FrameOptions options;
  options.clearRewardListener = false;  // cleared above, before the first ad call returns
  options.backKeyListener = false;
  registerListeners(options);

  // The bar needs 100 ticks to fill and one more to finish, 10.1 s in all. With this delay and the
  // 0.5 s before Open_Level, the screen lasts about 11.3 s if no level is chosen.
  scheduleOnce([this] { progressbar_fill_start(); }, 0.7f, "progressbar_fill_start");
  return true;
}

void LoadingScreen_Complete::progressbar_fill_start() {
  percentLabel->setVisible(true);
  loadingAnim->setVisible(true);
  schedule([this] { progress_done(); }, 0.1f, kProgressKey);
}

void LoadingScreen_Complete::progress_done() {
  // The bar's own percentage is the tick counter; no other count is kept.
  const float p = progressBar->percentage();
  // The value is read before it is raised, so the condition first holds at 51, on the 52nd tick.
  // It stays true for the rest of the ticks, which is why ratingAsked is needed to ask once.
  if (p > 50 && RateUsManage && !ratingAsked) {
    ratingAsked = true;
    AdSponsor::RateGame();
  }
  // The tick that reaches 100 returns here as well, so "100%" stays visible for one more tick
  // before the label is hidden.
  if (p < 100) {
    progressBar->setPercentage(p + 1);
    char text[16];
    std::snprintf(text, sizeof text, "%3.0f%%", static_cast<double>(progressBar->percentage()));
    percentLabel->setString(text);
    return;
  }
  percentLabel->setVisible(false);
  loadingAnim->setVisible(false);
  // Without this the next tick would find the bar full again, count the play a second time and
  // schedule Open_Level again.
  unschedule(kProgressKey);
  // The play is counted here for the automatic way only; OnButtonClick counts its own level. For 0
  // (main screen) and 10 (level map) there is no play to count.
  if (LEVEL_NO >= kFirstLevel && LEVEL_NO <= kLastLevel) raiseLevelPlay(LEVEL_NO);
  scheduleOnce([this] { Open_Level(); }, 0.5f, "Open_Level");
}

void LoadingScreen_Complete::Open_Level() {
  hop::Engine* e = hop::engine();
  if (!e) return;
  // Handled before the ad calls, so on the way to the main screen the rectangle banner and icon ad
  // are not hidden and no top banner is requested.
  if (LEVEL_NO == 0) {
    replaceWithScreen(Screen::MainScreen, 0.5f);
    return;
  }
  PXRNativeJNI::hideNativeAds();
  Plexora::hideRectangleBanner();
  Plexora::hideIconAd();
  Plexora::showBannerAdsTop();
  if (LEVEL_NO >= kFirstLevel && LEVEL_NO <= kLastLevel)
    openLevelOrMap(LEVEL_NO, 0);
  else if (LEVEL_NO == kLevelMapNo)
    replaceWithScreen(Screen::LevelScreen, 0);
}

// openingLevel is not cleared again here, unlike on the level map: a level that cannot open still
// leads away from this screen, to the map.
void LoadingScreen_Complete::OnButtonClick(int level) {
  if (openingLevel) return;
  openingLevel = true;
  // The chosen level is opened instead: the bar must not count or open LEVEL_NO meanwhile.
  unschedule(kProgressKey);
  PXRNativeJNI::hideNativeAds();
  Plexora::showInterstitialAds();
  Plexora::hideRectangleBanner();
  Plexora::hideIconAd();
  Plexora::showBannerAdsTop();
  raiseLevelPlay(level);
  // The action runs after the touch event has returned, so the strip is not replaced while its
  // button is still calling. `level` is captured by value because the handler has ended by then.
  run(act::seq(act::delay(0), act::call([level] {
                 LEVEL_NO = level;
                 openLevelOrMap(level, -1);
               })));
}

// Works on touch down, not on release. The video button is tested first and wins where the two
// boxes overlap; the level buttons have their own listeners.
bool LoadingScreen_Complete::onTouchBegan(hop::Touch& touch) {
  const hop::Vec2 p = touchPoint(touch);
  if (videoButton->boundingBox().containsPoint(p)) {
    frame::playButtonSound(frame::kTapButtonSound);
    AdSponsor::showVideoSponsorAds();
  } else if (moreGamesButton->boundingBox().containsPoint(p)) {
    frame::playButtonSound(frame::kTapButtonSound);
    Plexora::showMoreApps();
    moreGamesButton->run(frame::tapScale());
  }
  return true;
}
