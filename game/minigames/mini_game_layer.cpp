// The mini-game frame: HUD, clock, dimmer, result popups and their buttons, celebration, hint and
// the top bar's mini-game rules.
#include "minigames/mini_game_layer.h"

#include <cstdio>

#include "app/globals.h"
#include "bridge/plexora.h"
#include "frame/button_rule.h"
#include "hop/audio.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/label.h"
#include "hop/layer.h"
#include "hop/scene.h"
#include "hop/sprite.h"
#include "flow/level_table.h"
#include "flow/screen_table.h"
#include "kit/completion.h"
#include "kit/sounds.h"
#include "menus/level_order.h"
#include "toolkit/generator_class2.h"

namespace act = hop::act;
using minigame::PopupKind;
using minigame::PopupTarget;

namespace {
constexpr hop::Color3B kWhite{255, 255, 255};
constexpr const char* kPlate = "ZNV_280721_Mini1TBtn.png";
// Equals the 120 ticks TimerF takes from 01 : 60 to time over, so the hand makes one turn per
// game. The two are not linked: if the starting minutes or seconds change, this has to change with
// them.
constexpr float kClockTurnSeconds = 120;
}  // namespace

// carrotTarget is read from the parameter because it is declared before rules_ and so is
// initialised first; rules_ holds nothing yet at that point.
MiniGameLayer::MiniGameLayer(const minigame::MiniGameRules& rules)
    : carrotTarget(rules.carrotTarget), rules_(rules) {}

// --- construction ------------------------------------------------------------------------------

void MiniGameLayer::createFrame() {
  createHud();
  createDimmer();
  createResultPopups();
}

void MiniGameLayer::createHud() {
  counterPlate = Gen.GetSprite(this, 1, kPlate, {350, 1070});
  Gen.GetSprite(counterPlate, 1, "ZNV_280721_Mini1TCarrot.png", {35, 39});
  // With a target the text is like "07 / 40", so it gets a smaller font than the bare "07".
  if (carrotTarget > 0)
    counterLabel = Gen.createLabel(counterPlate, "", kFont, {90, 34}, 25, kWhite, 1);
  else
    counterLabel = Gen.createLabel(counterPlate, "", kFont, {90, 44}, 45, kWhite, 1);
  // The popups do not exist yet here. writeCounter skips their null labels, and createResultPopups
  // hands them the count when it builds them.
  writeCounter();

  // Without a clock the timer pointers stay null, which is why writeClock tests timerLabel.
  if (!rules_.clock) return;
  timerPlate = Gen.GetSprite(this, 1, kPlate, {591, 1070});
  clock = Gen.GetSprite(timerPlate, 1, "ZNV_280721_Mini1TClock.png", {35, 39});
  clockHand = Gen.GetSprite(clock, 1, "ZNV_280721_Mini1TClockSpike.png", {25, 23});
  clockHand->setAnchorPoint({0.59f, 0.22f});
  clockHand->run(act::rotateBy(kClockTurnSeconds, 360));
  timerLabel = Gen.createLabel(timerPlate, "", kFont, {99, 39}, 27, kWhite, 1);
  writeClock();
}

void MiniGameLayer::createDimmer() {
  dimmer = Gen.GetSprite(this, 1, "BlackBg.png", {384, 512}, rules_.dimmerZOrder);
  dimmer->setOpacity(rules_.dimmerOpacity);
}

void MiniGameLayer::createResultPopups() {
  // Built for every game, since openPopup falls back on it when there is no complete popup.
  failPopup = minigame::buildResultPopup(this, PopupKind::fail, rules_.popupZOrder, carrotTarget, carrotCount);
  if (rules_.completePopup)
    completePopup =
        minigame::buildResultPopup(this, PopupKind::complete, rules_.popupZOrder, carrotTarget, carrotCount);
}

// --- counter and clock -------------------------------------------------------------------------

void MiniGameLayer::writeCounter() {
  // Two ints of at most 11 characters, the 3 between them and the terminator make 26, so 32 is
  // enough.
  char text[32];
  if (carrotTarget > 0)
    std::snprintf(text, sizeof text, "%02d / %02d", carrotCount, carrotTarget);
  else
    std::snprintf(text, sizeof text, "%02d", carrotCount);
  if (counterLabel) counterLabel->setString(text);
  // Closed popups are updated too, so the score is already right when one opens.
  for (const minigame::ResultPopup* p : {&failPopup, &completePopup})
    if (p->scoreLabel) p->scoreLabel->setString(minigame::twoDigits(carrotCount));
}

// Only counts and rewrites the labels. Nothing here compares the count with carrotTarget; reaching
// it is for the game to notice.
void MiniGameLayer::addCarrot() { setCarrotCount(carrotCount + 1); }

void MiniGameLayer::setCarrotCount(int count) {
  carrotCount = count;
  writeCounter();
}

void MiniGameLayer::writeClock() {
  if (!timerLabel) return;
  char text[32];
  std::snprintf(text, sizeof text, "%02d : %02d", timerMinutes, timerSeconds);
  timerLabel->setString(text);
}

void MiniGameLayer::startClock() {
  if (rules_.clock) schedule([this] { TimerF(); }, 1.0f, kTimerFKey);
}

// endGame calls this for games without a clock too, where the key was never scheduled.
void MiniGameLayer::stopClock() { unschedule(kTimerFKey); }

void MiniGameLayer::TimerF() {
  // Tested before the decrement, so a minute ends on the tick that finds 1 and the label goes from
  // 01 : 01 straight to 00 : 60, without showing 01 : 00.
  const bool lastOfMinute = timerSeconds == 1;
  timerSeconds -= 1;
  if (lastOfMinute) {
    if (timerMinutes > 0) {
      timerSeconds = 60;
      timerMinutes -= 1;
    } else {
      // Reached on tick 120, with the label still at 00 : 01; writeClock below then shows 00 : 00.
      // The override has to stop the clock, or the next tick counts on to -1.
      onTimeOver();
    }
  }
  writeClock();
}

// --- game state --------------------------------------------------------------------------------

void MiniGameLayer::AllTouchSet() {
  // An unlock scheduled before the end, such as the one after a lane change, can still fire
  // afterwards. Dropping it here keeps touchLocked set.
  if (!gameEnded) LevelLayer::AllTouchSet();
}

void MiniGameLayer::endGame() {
  // Set together with the lock, because AllTouchSet checks this flag. handleFrameTouch does not
  // look at touchLocked, so the popup's buttons still work after the end.
  gameEnded = true;
  touchLocked = true;
  stopClock();
}

bool MiniGameLayer::isPopupOpen() const { return failPopup.isOpen() || completePopup.isOpen(); }

void MiniGameLayer::openPopup(PopupKind kind) {
  // A request for a complete popup that was not built opens the fail popup instead of using a null
  // layer.
  minigame::ResultPopup& popup = kind == PopupKind::complete && completePopup.layer ? completePopup : failPopup;
  dimmer->run(act::fadeIn(0.5f));
  const bool sound = rules_.popupSound;
  // The end scale must be exactly 1.0, as isOpen accepts nothing else. Back-out easing overshoots
  // before it settles, so the buttons come alive only when the growth is finished.
  popup.layer->run(act::seq(act::call([sound] {
                              if (sound) kit::playGated("ZoomIn2.mp3");
                            }),
                            act::scaleTo(0.5f, 1.0f).ease(hop::Ease::backOut)));
}

void MiniGameLayer::celebrateWin() { kit::celebrate(this, actionRunner(), 1.0f); }

// --- hint --------------------------------------------------------------------------------------

act::Action MiniGameLayer::hintPulses() {
  // 4 x (0.25 + 0.25) = 2 s; with the shrink in startHint the hint is gone after 2.2 s.
  return act::repeat(act::seq(act::scaleTo(0.25f, 0.95f), act::scaleTo(0.25f, 1.0f)), 4);
}

void MiniGameLayer::startHint() {
  if (hint) hint->run(act::seq(hintPulses(), act::scaleTo(0.2f, 0).ease(hop::Ease::backIn)));
}

// --- touches -----------------------------------------------------------------------------------

bool MiniGameLayer::handleFrameTouch(hop::Vec2 p) {
  if (frame::isButtonHit(moreGamesButton, p, frame::kArmed)) {
    frame::pressButton(moreGamesButton, frame::kTopBarSound, true);
    Plexora::showMoreApps();
    return true;
  }
  // Stays false while a popup is still growing, so Game and Level react until it reaches full
  // size.
  const bool popupOpen = isPopupOpen();
  if (!popupOpen && frame::isButtonHit(gameButton, p, frame::kArmed)) {
    gameButton->setOpacity(frame::kPressed);
    kit::playGated(frame::kTopBarSound);
    pushScreen(Screen::PlayArea_NewScreen);
    gameButton->run(frame::pressAnimation(true));
    return true;
  }
  if (!popupOpen && frame::isButtonHit(levelButton, p, frame::kArmed)) {
    if (hop::Engine* e = hop::engine()) e->audio().pauseAll();
    frame::pressButton(levelButton, frame::kTopBarSound, true);
    // Runs 0.2 s after the press. It captures nothing and asks for the engine again, so it does
    // not depend on this layer.
    actionRunner()->run(act::seq(act::delay(0.2f), act::call([] {
                                   hop::Engine* e = hop::engine();
                                   hop::Scene* popup = createScreen(Screen::Ad_Popup);
                                   if (e && popup) e->director().pushScene(popup, 0);
                                 })));
    return true;
  }
  // Popup buttons sit in their own scaled layer, so the point goes through world space and each
  // popup converts it to its own.
  const hop::Vec2 world = convertToWorldSpace(p);
  return handlePopupTouch(failPopup, world, false) || handlePopupTouch(completePopup, world, true);
}

// `won` matters only for Next, the one button whose target depends on the result.
bool MiniGameLayer::handlePopupTouch(const minigame::ResultPopup& popup, hop::Vec2 worldPoint, bool won) {
  if (!popup.isOpen()) return false;
  const hop::Vec2 p = popup.toPopup(worldPoint);
  const PopupTarget* target = nullptr;
  hop::Sprite* button = nullptr;
  if (frame::isButtonHit(popup.levelButton, p, frame::kArmed)) {
    button = popup.levelButton;
    target = &rules_.levelButton;
  } else if (frame::isButtonHit(popup.replayButton, p, frame::kArmed)) {
    button = popup.replayButton;
    target = &rules_.replayButton;
  } else if (frame::isButtonHit(popup.nextButton, p, frame::kArmed)) {
    button = popup.nextButton;
    target = won ? &rules_.nextAfterWin : &rules_.nextAfterFail;
  }
  // A touch beside the buttons is not used up here and passes on to the game's own input, which
  // has to respect touchLocked.
  if (!button) return false;
  frame::pressButton(button, frame::kTopBarSound, false);
  go(*target);
  return true;
}

void MiniGameLayer::go(const PopupTarget& target) {
  hop::Engine* e = hop::engine();
  if (!e) return;
  switch (target.kind) {
    case PopupTarget::levelMap:
      replaceWithScreen(Screen::LevelScreen, target.fade);
      return;
    case PopupTarget::levelComplete:
      // Set before the screen is replaced, so the new screen finds the new number; Next in the
      // lane runner sets 9.
      LEVEL_NO = target.level;
      replaceWithScreen(Screen::LoadingScreen_Complete, target.fade);
      return;
    case PopupTarget::replay:
    case PopupTarget::openLevel: {
      // Replay takes the level from the rules, because its target carries level 0.
      hop::Scene* scene = createLevelScene(target.kind == PopupTarget::replay ? rules_.level : target.level);
      // If no scene could be made the current one stays, and no visit is counted.
      if (!scene) return;
      // Opening another level counts a visit as every other way into a level does, so that a
      // level played this way loses its new-level tag. Replay stays in the visit already counted.
      if (target.kind == PopupTarget::openLevel) raiseLevelPlay(target.level);
      e->director().replaceScene(scene, target.fade);
      return;
    }
  }
}
