/*
 * Runs the first loading bar, which counts timer ticks and measures no real loading. When the
 * bar's back has slid in, startProgress starts two timers: progress_done raises the count, and
 * AdLoad checks for an interstitial and moves the count to the kFastTick interval once one is
 * loaded. At 100 progress_done stops both timers, settles whether the rating dialog may be asked
 * for in this run and opens the main screen.
 */
#include "menus/loading_screen_start.h"

#include <cstdio>

#include "app/globals.h"
#include "bridge/ad_sponsor.h"
#include "bridge/plexora.h"
#include "frame/make_scene.h"
#include "hop/engine.h"
#include "hop/label.h"
#include "hop/progress_bar.h"
#include "hop/sprite.h"
#include "hop/store.h"
#include "flow/screen_table.h"
#include "toolkit/generator_class2.h"

namespace act = hop::act;

namespace {
constexpr const char* kProgressKey = "progress_done";
constexpr const char* kAdLoadKey = "AdLoad";
constexpr const char* kFont = "ARCO for OSX.ttf";
}  // namespace

hop::Scene* LoadingScreenStart::createScene() { return makeScreenScene<LoadingScreenStart>(); }

bool LoadingScreenStart::init() {
  FrameOptions options;
  options.backKeyListener = false;
  options.tallAxis = TallAxis::horizontalWhenWide;
  initFrame(options);
  const bool wide = visibleSize.width > visibleSize.height;
  const float toolY = static_cast<float>(ToolPosI5);

  background = Gen.GetSprite(this, 1, "ZNV_280721_LSBG.png", wide ? hop::Vec2{512, 384} : hop::Vec2{384, 512});

  titleSprite = Gen.GetSprite(this, 1, "ZNV_280721_MSTitle.png", {400, toolY + 550});
  // The turns take 4 * 0.5 = 2 s and the two jumps 1.5 s, so the title rests from jumping for 0.5
  // s in each round. The jump has no displacement, so repeating it does not make the title drift.
  titleSprite->run(act::forever(act::spawn(
      act::seq(act::rotateYTo(0.5f, -10), act::rotateYTo(0.5f, 0), act::rotateYTo(0.5f, 10), act::rotateYTo(0.5f, 0)),
      act::jumpBy(1.5f, {0, 0}, 40, 2))));

  // Starts left of the screen. The count begins only after the slide, when the back has reached
  // the place where the bar is.
  progressBack = Gen.GetSprite(this, 1, "ZNV_280721_LSPBBck.png", {-512, 46});
  progressBack->run(act::seq(act::moveTo(0.5f, {384, 296}).ease(hop::Ease::backInOut),
                             act::call([this] { startProgress(); })));

  progressBar = Gen.GetHorizontalProgress(this, 1, "ZNV_280721_LSPBUp.png", {384, 296});

  percentLabel = Gen.createLabel(this, "0 %", kFont, {384, 390}, 50, {255, 255, 255}, 0);
  // Scale 0 keeps the label unseen until the first tick sets it to 1.
  percentLabel->setScale(0);
  percentLabel->enableOutline({120, 73, 44, 255}, 2);

  loadingAnim = Gen.GetSprite(this, 1, "load_loading_ani_1.png", {400, 205});
  hop::FrameAnimation frames;
  frames.pictures = {"load_loading_ani_1.png", "load_loading_ani_2.png", "load_loading_ani_3.png"};
  frames.delayPerUnit = 0.2f;
  loadingAnim->run(act::forever(act::animate(frames)));
  return true;
}

void LoadingScreenStart::startProgress() {
  schedule([this] { progress_done(); }, kSlowTick, kProgressKey);
  schedule([this] { AdLoad(); }, kAdCheck, kAdLoadKey);
}

// If no interstitial ever loads, the kSlowTick timer alone still brings the bar to 100.
void LoadingScreenStart::AdLoad() {
  if (!Plexora::isInterstitalADLoaded()) return;
  unschedule(kAdLoadKey);
  // The old timer is removed before the same key is scheduled with the new interval. progressCount
  // is untouched, so the bar goes on from where it was.
  unschedule(kProgressKey);
  schedule([this] { progress_done(); }, kFastTick, kProgressKey);
}

void LoadingScreenStart::progress_done() {
  // A long frame can fire several ticks at once; the hand-over happens once.
  if (progressCount >= 100) return;
  progressBar->setVisible(true);
  ++progressCount;
  progressBar->setPercentage(static_cast<float>(progressCount));

  percentLabel->setVisible(true);
  percentLabel->setScale(1);
  char text[16];
  std::snprintf(text, sizeof text, "%d %%", progressCount);
  percentLabel->setString(text);
  if (progressCount < 100) return;

  // The ad check may still be running if no interstitial has loaded; left on, it could start the
  // tick timer again.
  unschedule(kAdLoadKey);
  unschedule(kProgressKey);
  percentLabel->setVisible(false);
  AdSponsor::AppOpenMethod();

  hop::Engine* e = hop::engine();
  if (!e) return;
  hop::Store& store = e->store();
  // The first start finds the key unset and only stores it; later starts find it and set
  // RateUsManage, which LoadingScreen_Complete reads before asking for a rating.
  if (store.boolean(kFirstTimeRateUsKey, false))
    RateUsManage = true;
  else
    store.setBoolean(kFirstTimeRateUsKey, true);

  replaceWithScreen(Screen::MainScreen);
}
