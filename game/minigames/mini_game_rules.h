#pragma once
// What tells the three carrot mini-games apart inside their shared frame (MiniGameLayer), as
// values: the target, whether there is a clock and a complete popup, the popup sound, the z-orders
// of the dimmer and the popups, and where each result-popup button leads.
//
// A game hands its rules to MiniGameLayer's constructor:
//   MiniGame1() : MiniGameLayer(minigame::kStoneHopRules) {}
#include "hop/math.h"

namespace minigame {

// Where a result-popup button leads; every one replaces the running scene through a fade.
struct PopupTarget {
  enum Kind {
    levelMap,       // LevelScreen
    replay,         // a fresh scene of this game's own level
    levelComplete,  // LoadingScreen_Complete, after LEVEL_NO = `level`
    openLevel,      // level `level` directly (LEVEL_NO unchanged), its play counter raised
  };
  Kind kind = levelMap;
  int level = 0;
  float fade = 0.5f;
};

struct MiniGameRules {
  int level = 7;               // this game's level number (Replay opens it again)
  int carrotTarget = 40;       // 0: none; the counter then reads "%02d" alone, larger
  bool clock = true;           // the timer plate, the clock and TimerF (two minutes)
  bool completePopup = true;   // false: only the fail popup is built
  bool popupSound = true;      // "ZoomIn2.mp3" when a popup opens
  int popupZOrder = 5;
  int dimmerZOrder = 4;
  int dimmerOpacity = 0;       // the dimmer's opacity before a popup opens
  PopupTarget levelButton{PopupTarget::levelMap, 0, 0.5f};
  PopupTarget replayButton{PopupTarget::replay, 0, 1.0f};
  PopupTarget nextAfterFail{PopupTarget::levelComplete, 8, 0.5f};
  PopupTarget nextAfterWin{PopupTarget::openLevel, 8, 0.5f};
};

// Level 7, stone hop: 40 carrots in two minutes; Next after a win opens level 8 directly, after
// a loss the level-complete screen for level 8.
inline constexpr MiniGameRules kStoneHopRules{};

// Level 8, the lane runner: no target, no clock, only the fail popup (silent), dimmer above the
// track at 70; Next goes to the level-complete screen for level 9.
inline constexpr MiniGameRules kLaneRunnerRules{
    .level = 8,
    .carrotTarget = 0,
    .clock = false,
    .completePopup = false,
    .popupSound = false,
    .popupZOrder = 7,
    .dimmerZOrder = 6,
    .dimmerOpacity = 70,
    .nextAfterFail = {PopupTarget::levelComplete, 9, 0.5f},
    .nextAfterWin = {PopupTarget::levelComplete, 9, 0.5f},
};

// Level 9, the bush game: 50 carrots when the two minutes are over; both Next buttons lead to the
// level map.
inline constexpr MiniGameRules kBushTapRules{
    .level = 9,
    .carrotTarget = 50,
    .nextAfterFail = {PopupTarget::levelMap, 0, 0.5f},
    .nextAfterWin = {PopupTarget::levelMap, 0, 0.5f},
};

}  // namespace minigame
