/*
 * Builds an exit question with ads and a strip of levels, and turns each answer into a scene
 * change. Touches on the pictures go through onTouchBegan, while the strip's buttons call
 * OnButtonClick, which leads to ReplaceScreen by way of LEVEL_NO. Yes replaces the scene, while No
 * and the back key resume the sounds and pop it. leaving_ guards these three answers and
 * openingLevel guards the strip.
 */
#include "menus/ad_popup.h"

#include "app/app_delegate.h"
#include "app/globals.h"
#include "bridge/ad_sponsor.h"
#include "bridge/plexora.h"
#include "frame/button_rule.h"
#include "frame/make_scene.h"
#include "hop/audio.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/scroll_view.h"
#include "hop/sprite.h"
#include "menus/level_order.h"
#include "flow/level_table.h"
#include "flow/screen_table.h"
#include "toolkit/generator_class2.h"

namespace act = hop::act;

hop::Scene* Ad_Popup::createScene() { return makeScreenScene<Ad_Popup>(); }

bool Ad_Popup::init() {
  FrameOptions options;
  options.tallAxis = TallAxis::vertical;
  initFrame(options);
  const float toolY = static_cast<float>(ToolPosI5);
  // The button row drops by half of ToolPosI5: 0 gives 300, 40 gives 280.
  const float buttonY = static_cast<float>(300 - ToolPosI5 / 2);

  loadLevelValues();
  run(act::seq(act::delay(0.1f), act::call([] { Plexora::showRectangleBanner(1); })));

  background = Gen.GetSprite(this, 1, "ZNV_280721_AdPopBg.png", {384, 512});
  yesButton = Gen.GetSprite(this, 1, "ZNV_280721_AdPopYesBtn.png", {144, buttonY});
  noButton = Gen.GetSprite(this, 1, "ZNV_280721_AdPopNoBtn.png", {624, buttonY});
  moreGamesButton = Gen.GetSprite(this, 1, "ZNV_280721_AdPopMoreBtn.png", {384, buttonY});
  // The press animation, slowed down, over and over: 1.75 s a cycle.
  moreGamesButton->run(act::forever(act::speed(frame::pressAnimation(false), 0.4f)));
  // Parking takes the button off-screen, out of reach of the box test in onTouchBegan, which does
  // not look at visibility.
  if (!IsMoreGames) frame::park(moreGamesButton);

  question = Gen.GetSprite(this, 1, "ZNV_280721_AdPopText.png", {384, 400});

  videoButton = Gen.GetSprite(this, 0.7f, "YoutubeButton.png", {105, 680 - toolY});
  // The jump lasts 1.0 s and the three scalings 0.9 s, so with the 1.5 s pause a cycle takes 2.5
  // s.
  videoButton->run(act::forever(act::seq(
      act::spawn(act::jumpBy(1.0f, {0, 0}, 5, 2),
                 act::seq(act::scaleTo(0.3f, 0.6f, 0.7f), act::scaleTo(0.3f, 0.7f, 0.6f), act::scaleTo(0.3f, 0.7f))),
      act::delay(1.5f))));

  // Runs at once, before the rectangle banner queued above, which still has its 0.1 s delay to
  // wait.
  Plexora::hideBannerAds();

  // Starts off-screen at {2000, 2000} and comes into view only when an icon ad is loaded.
  iconAdFrame = Gen.GetSprite(this, 1, "AD_icon.png", {2000, 2000}, 10);
  iconAdFrame->run(frame::pulse(1.02f, 1.0f));
  if (Plexora::isIconADLoaded()) {
    iconAdFrame->setPosition(630, 680 - toolY);
    Plexora::showIconAd(630, 555, 100, 82);
  } else {
    Plexora::hideIconAd();
  }

  loadLevelValues();
  // The callback captures this popup, so the strip must not outlive it.
  levelScroll = makeLevelStrip(this, this, {384, 50}, 1.0f, [this](int n) { OnButtonClick(n); }, levelButtons, newTags);
  return true;
}

bool Ad_Popup::onTouchBegan(hop::Touch& touch) {
  const hop::Vec2 p = touchPoint(touch);
  hop::Engine* e = hop::engine();

  // At most one branch runs for a touch. Yes and No check leaving_; the two ad buttons do not, as
  // they keep the popup open.
  if (videoButton->boundingBox().containsPoint(p)) {
    frame::playButtonSound(frame::kTapButtonSound);
    AdSponsor::showVideoSponsorAds();
  } else if (moreGamesButton->boundingBox().containsPoint(p) && moreGamesButton->numberOfRunningActions() == 1) {
    // The press and the fade back run side by side; until both are over the pulse is not alone.
    frame::playButtonSound(frame::kTopBarSound);
    moreGamesButton->run(frame::pressAnimation(false));
    moreGamesButton->setOpacity(frame::kPressed);
    moreGamesButton->run(act::fadeTo(1.0f, frame::kArmed));
    Plexora::showMoreApps();
  } else if (!leaving_ && frame::isButtonHit(yesButton, p, frame::kArmed)) {
    leaving_ = true;
    Plexora::hideRectangleBanner();
    Plexora::showInterstitialAds();
    Plexora::hideIconAd();
    yesButton->setOpacity(frame::kPressed);
    yesButton->run(frame::pressAnimation(false));
    if (e) {
      // Stopping comes before playing, or the new music would be silenced with the rest.
      e->audio().stopAll();
      soundID = e->audio().play(AppDelegate::kBackgroundMusic, true, static_cast<float>(MUSIC));
    }
    frame::playButtonSound(frame::kTopBarSound);
    unscheduleAllCallbacks();
    replaceWithScreen(Screen::LevelScreen, 0.5f);
  } else if (!leaving_ && frame::isButtonHit(noButton, p, frame::kArmed)) {
    leaving_ = true;
    Plexora::hideRectangleBanner();
    Plexora::showBannerAdsTop();
    Plexora::hideIconAd();
    noButton->setOpacity(frame::kPressed);
    noButton->run(frame::pressAnimation(false));
    if (e) {
      e->audio().resumeAll();
      frame::playButtonSound(frame::kTopBarSound);
      e->director().popScene();
    }
  }
  return true;
}

void Ad_Popup::OnButtonClick(int level) {
  // The flag stays set until ReplaceScreen fails, so further taps on the strip cannot show another
  // interstitial or count another play.
  if (openingLevel) return;
  openingLevel = true;
  Plexora::showInterstitialAds();
  Plexora::hideIconAd();
  Plexora::hideRectangleBanner();
  Plexora::showBannerAdsTop();
  raiseLevelPlay(level);
  // LEVEL_NO changes only after the 0.1 s delay. The replacement is then handed to the scheduler,
  // so the scene is not replaced from inside an action running on its own background.
  background->run(act::seq(act::delay(0.1f), act::call([this, level] {
                             LEVEL_NO = level;
                             scheduleOnce([this] { ReplaceScreen(); }, 0, "ReplaceScreen");
                           })));
}

// The sounds the level paused stay paused.
// A level that cannot open (logged by the level table) leaves the strip and the answers working.
void Ad_Popup::ReplaceScreen() {
  if (!replaceWithLevel(LEVEL_NO)) openingLevel = false;
}

void Ad_Popup::onBackKey() {
  if (leaving_) return;
  leaving_ = true;
  Plexora::hideIconAd();
  Plexora::hideRectangleBanner();
  Plexora::showBannerAdsTop();
  hop::Engine* e = hop::engine();
  if (!e) return;
  e->audio().resumeAll();
  e->director().popScene();
}
