/*
 * Builds a level around its own content and handles the controls that levels have in common. The
 * frame comes first because it sets BtnPosI5, from which the top bar computes its heights; the bar
 * follows the content. Afterwards handleTopBarTouch lets opacity alone decide whether a top-bar
 * button reacts. The touchLocked flag is set and cleared here but does not hold back the top bar.
 */
#include "frame/level_layer.h"

#include "app/app_delegate.h"
#include "app/globals.h"
#include "bridge/plexora.h"
#include "flow/level_table.h"
#include "flow/screen_table.h"
#include "frame/button_rule.h"
#include "hop/audio.h"
#include "hop/engine.h"
#include "hop/sprite.h"
#include "flow/screen_table.h"
#include "toolkit/generator_class2.h"

namespace act = hop::act;

namespace {
constexpr int kTopBarZOrder = 8;
constexpr int kMarkerZOrder = 200;
constexpr int kLevelLayerTag = 1000;
constexpr const char* kAllTouchSetKey = "AllTouchSet";
}  // namespace

bool LevelLayer::init() {
  initLevelFrame(levelFrameOptions());
  if (!createContent()) return false;
  createTopBar();
  topBarCreated();
  if (const float delay = firstUnlockDelay(); delay >= 0) lockTouches(delay);
  return true;
}

// Goes from name to number to row: "View3" gives 3 and then 4, "MiniGame3" gives 9 and then 0. An
// unknown name becomes level 0, which has no row and so also yields 0.
int LevelLayer::successorLevel() const { return levelSuccessor(levelNumber(typeName())); }

void LevelLayer::startAction() {
  Gen.ClearInstruction(this);
  touchLocked = true;
}

void LevelLayer::initLevelFrame(const FrameOptions& options) {
  initFrame(options);
  AppDelegate::GetBannerHeight(this);
  run(act::forever(act::seq(act::delay(1.0f), act::call([this] { AppDelegate::GetBannerHeight(this); }))));
  setTag(kLevelLayerTag);
}

void LevelLayer::createTopBar() {
  closeMarkers[0] = Gen.GetSprite(this, 1, "CloseNormal.png", frame::kParked, kMarkerZOrder);
  closeMarkers[1] = Gen.GetSprite(this, 3, "CloseNormal.png", frame::kParked, kMarkerZOrder);
  for (hop::Sprite* marker : closeMarkers) {
    marker->setVisible(false);
    marker->setHitArea(true);
  }

  // With BtnPosI5 at 0 this button sits at y 950, with 120 at y 1070.
  levelButton = Gen.GetSprite(this, 1, "UI_Level.png", {60, static_cast<float>(BtnPosI5 + 950)}, kTopBarZOrder);
  moreGamesButton =
      Gen.GetSprite(this, 1, "UI_MoreGames.png", {180, static_cast<float>(BtnPosI5 + 950)}, kTopBarZOrder);
  moreGamesButton->run(frame::idleJump());
  gameButton = Gen.GetSprite(this, 1, "UI_GameBtn.png", {60, static_cast<float>(BtnPosI5 + 840)}, kTopBarZOrder);
  gameButton->run(frame::idleJump());
  nextButton = Gen.GetSprite(this, 1, "UI_Next.png", frame::kParked, kTopBarZOrder);

  if (!IsMoreGames) {
    moreGamesButton->stopAllActions();
    frame::park(moreGamesButton);
  }
}

bool LevelLayer::handleTopBarTouch(hop::Vec2 p) {
  hop::Engine* e = hop::engine();
  if (frame::isButtonHit(moreGamesButton, p, frame::kArmed)) {
    frame::pressButton(moreGamesButton, frame::kTopBarSound, true);
    Plexora::showMoreApps();
    return true;
  }
  if (frame::isButtonHit(gameButton, p, frame::kArmed)) {
    gameButton->setOpacity(frame::kPressed);
    frame::playButtonSound(frame::kTopBarSound);
    pushScreen(Screen::PlayArea_NewScreen);
    gameButton->run(frame::pressAnimation(true));
    return true;
  }
  if (frame::isButtonHit(levelButton, p, frame::kArmed)) {
    levelButton->setOpacity(frame::kPressed);
    // Pausing comes before the button sound, which would otherwise be paused along with the rest.
    if (e) e->audio().pauseAll();
    frame::playButtonSound(frame::kTopBarSound);
    levelButton->run(frame::pressAnimation(false));
    hop::Sprite* button = levelButton;
    // The popup waits 0.2 s, the length of the shrink to 0.7. This press does not rearm by itself,
    // so the opacity is reset here; until then further taps miss and cannot push a second popup.
    actionRunner()->run(act::seq(act::delay(0.2f), act::call([button] {
                                   pushScreen(Screen::Ad_Popup);
                                   button->setOpacity(frame::kArmed);
                                 })));
    return true;
  }
  if (frame::isButtonHit(nextButton, p, frame::kArmed)) {
    frame::pressButton(nextButton, frame::kTopBarSound, false);
    // Stored before the level-complete screen is created. The button stays at 254, so a second tap
    // during the fade misses.
    LEVEL_NO = successorLevel();
    replaceWithScreen(Screen::LoadingScreen_Complete, 0.5f);
    return true;
  }
  return false;
}

void LevelLayer::onBackKey() {
  // Further releases are dropped until the delayed action below clears the guard, so a quick
  // double press pushes one popup.
  if (backKeyGuard) return;
  backKeyGuard = true;
  if (hop::Engine* e = hop::engine()) e->audio().pauseAll();
  pushScreen(Screen::Ad_Popup);
  actionRunner()->run(act::seq(act::delay(0.3f), act::call([this] { backKeyGuard = false; })));
}

void LevelLayer::AllTouchSet() { touchLocked = false; }

void LevelLayer::lockTouches(float delay) {
  touchLocked = true;
  scheduleAllTouchSet(delay);
}

void LevelLayer::scheduleAllTouchSet(float delay) {
  scheduleOnce([this] { AllTouchSet(); }, delay, kAllTouchSetKey);
}
