#pragma once
// What every level (the six activities and the three mini-games) shares on top of ScreenLayer:
// the banner check, the level top bar, the back key that opens the exit popup and the touch lock.
//
// A level's init():
//   initLevelFrame();           // listeners, tall layout, banner check, tag 1000
//   ... its own content ...
//   createTopBar();             // closeMarkers, levelButton, moreGamesButton, gameButton, nextButton
//   lockTouches(delay);         // touchLocked until AllTouchSet runs
// Its onTouchBegan starts with `if (handleTopBarTouch(touchPoint(t))) return true;`.
// When its task is finished it moves nextButton into view.
#include "frame/screen_layer.h"

namespace hop {
class Sprite;
}

class LevelLayer : public ScreenLayer {
 public:
  // The level that Next stores in LEVEL_NO before the level-complete screen opens.
  virtual int successorLevel() const = 0;

  // Clears touchLocked; levels add their own arming after calling this.
  virtual void AllTouchSet();

  // The back key: ignored while backKeyGuard is set; else sets it, pauses all sounds, pushes the
  // exit popup and clears the guard 0.3 s later (an action on background).
  void onBackKey() override;

  hop::Sprite* levelButton = nullptr;      // "UI_Level.png": the exit popup
  hop::Sprite* moreGamesButton = nullptr;  // "UI_MoreGames.png": the studio's other games
  hop::Sprite* gameButton = nullptr;       // "UI_GameBtn.png": the play-area popup
  hop::Sprite* nextButton = nullptr;       // "UI_Next.png": parked until the level is finished
  hop::Sprite* closeMarkers[2] = {nullptr, nullptr};  // invisible target areas, scale 1 and 3
  bool touchLocked = false;
  bool backKeyGuard = false;

 protected:
  // initFrame() with the level rules, then the banner check (AppDelegate::GetBannerHeight now and
  // every second, forever) and the layer's tag 1000.
  void initLevelFrame(const FrameOptions& options = {});

  // The level top bar, after the level's own content. moreGamesButton is parked (and still) when
  // IsMoreGames is false.
  void createTopBar();

  // Tests the top bar in the order moreGamesButton, gameButton, levelButton, nextButton; true when
  // an armed button was hit (its work is done and the touch handling ends).
  bool handleTopBarTouch(hop::Vec2 layerPoint);

  // Sets touchLocked and runs AllTouchSet once after `delay` seconds.
  void lockTouches(float delay);
  // Runs AllTouchSet once after `delay` seconds (replacing a pending one).
  void scheduleAllTouchSet(float delay);
};
