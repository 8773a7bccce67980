#pragma once
// The frame the three carrot mini-games (levels 7 to 9) share, on top of LevelLayer: the HUD with
// the carrot counter and the two-minute clock, the dimmer, the fail and complete popups with their
// Level / Replay / Next buttons, the win celebration, the hint's pulses, the top bar with the
// mini-game rules and the background's opacity as the game state. What differs between the games
// comes in as values (MiniGameRules, mini_game_rules.h).
//
// A game builds itself through LevelLayer's hooks:
//   createContent():  background = Gen.GetSprite(...);   // its opacity is the game state
//                     ... its own content ...
//                     createFrame();                     // HUD, dimmer, popups (or one by one)
//   (LevelLayer then adds closeMarkers and the top bar; Next stays parked in the mini-games)
//   topBarCreated():  hint = Gen.GetSprite(...); startHint();
//                     its own schedules; startClock();   // TimerF every 1.0 s (with a clock)
//   firstUnlockDelay(): 0.5 s here; a game that unlocks later says so itself.
// Its onTouchBegan starts with `if (handleFrameTouch(touchPoint(t))) return true;` and returns
// true in the end (every touch is claimed). It overrides onTimeOver() when it has a clock, calls
// addCarrot() per carrot, openPopup() when the game is lost or won, celebrateWin() on a win and
// endGame() when play stops.
//
// The back key is LevelLayer's: the exit popup, with backKeyGuard.
#include <string>

#include "frame/level_layer.h"
#include "minigames/mini_game_rules.h"
#include "minigames/result_popup.h"

namespace hop {
class Label;
class Sprite;
}  // namespace hop

class MiniGameLayer : public LevelLayer {
 public:
  // The game state, as the background's opacity.
  static constexpr int kReady = 255;   // a swipe or move may start
  static constexpr int kMoving = 254;  // a swipe or move is under way
  static constexpr int kOver = 250;    // the game is over

  static constexpr const char* kFont = "TCCEB.TTF";
  static constexpr const char* kTimerFKey = "TimerF";

  explicit MiniGameLayer(const minigame::MiniGameRules& rules);
  const minigame::MiniGameRules& rules() const { return rules_; }

  // Clears touchLocked; does nothing once endGame() has run, so the lock then stays set.
  void AllTouchSet() override;

  // The clock, every 1.0 s: seconds run 60 ... 1 in each minute (0 only when time is over); on
  // the tick that finds 0 : 01 it calls onTimeOver(), then writes "%02d : %02d" into timerLabel.
  void TimerF();

  // Counts one carrot more and rewrites the counter and every popup's score label.
  void addCarrot();
  // Sets carrotCount (and the labels) directly.
  void setCarrotCount(int count);

  // A popup is open once it has grown to exactly 1.0 (the game's result shows).
  bool isPopupOpen() const;

  int carrotCount = 0;
  int carrotTarget = 0;  // 0 when the game has none
  int timerMinutes = 1;
  int timerSeconds = 60;
  hop::Sprite* counterPlate = nullptr;
  hop::Label* counterLabel = nullptr;
  hop::Sprite* timerPlate = nullptr;  // nullptr without a clock
  hop::Sprite* clock = nullptr;
  hop::Sprite* clockHand = nullptr;
  hop::Label* timerLabel = nullptr;
  hop::Sprite* dimmer = nullptr;      // "BlackBg.png"
  minigame::ResultPopup failPopup;
  minigame::ResultPopup completePopup;  // layer nullptr without a complete popup
  hop::Sprite* hint = nullptr;        // the game's own hint picture
  bool gameEnded = false;             // endGame() has run

 protected:
  // touchLocked from creation until AllTouchSet runs 0.5 s later.
  float firstUnlockDelay() const override { return 0.5f; }

  // createHud(), createDimmer() and createResultPopups(), in this order: the end of a game's
  // createContent().
  void createFrame();
  // Counter plate with the carrot icon and "%02d / %02d" (or "%02d" without a target); with a
  // clock the timer plate, the clock, its hand turning once in 120 s and "01 : 60".
  void createHud();
  // "BlackBg.png" at (384, 512) with the rules' z-order and opacity.
  void createDimmer();
  // The fail popup and (when the rules have one) the complete popup, closed.
  void createResultPopups();

  // Schedules TimerF every 1.0 s (key kTimerFKey).
  void startClock();
  void stopClock();
  // Called by TimerF when the two minutes are over (before the label shows 00 : 00).
  virtual void onTimeOver() {}

  // The top bar first (more-games always; Game and Level only while no popup is open; Next stays
  // parked), then the buttons of the open popup. True when the touch was used; the game's own
  // input comes after a false.
  bool handleFrameTouch(hop::Vec2 layerPoint);

  // The dimmer fades in over 0.5 s; the popup plays "ZoomIn2.mp3" (rules' popupSound, MUSIC 1)
  // and grows to 1.0 over 0.5 s with back-out easing.
  void openPopup(minigame::PopupKind kind);
  // The level celebration 1.0 s later (kit::celebrate on background): with MUSIC 1
  // "vac_snd_8.mp3" or "vac_snd_9.mp3" and "Level Complete particle.mp3"; the burst
  // "FullSComp.plist" at (384, 512), z-order 500.
  void celebrateWin();

  // Four pulses (to 0.95 over 0.25 s and back over 0.25 s).
  static hop::act::Action hintPulses();
  // On `hint`: the four pulses, then a shrink to 0 over 0.2 s with back-in easing.
  void startHint();

  // Play stops for good: touchLocked set and kept (AllTouchSet no longer clears it), TimerF
  // stopped. The game stops its own schedules and sets the background's state itself.
  void endGame();

 private:
  // Press rule on a popup button, then where the rules say it leads.
  bool handlePopupTouch(const minigame::ResultPopup& popup, hop::Vec2 worldPoint, bool won);
  void go(const minigame::PopupTarget& target);
  void writeCounter();
  void writeClock();

  minigame::MiniGameRules rules_;
};
