#pragma once
// What every level (the six activities and the three mini-games) shares on top of ScreenLayer:
// the banner check, the level top bar, the back key that opens the exit popup and the touch lock.
//
// A level does not write init(): LevelLayer::init() builds every level in the same order and calls
// the level's hooks in between:
//   1. the level frame: listeners, tall layout, banner check, tag 1000 (levelFrameOptions());
//   2. createContent(): the level's own nodes, from the background up;
//   3. the top bar: closeMarkers, levelButton, moreGamesButton, gameButton, nextButton;
//   4. topBarCreated(): what needs the markers (naming them, the arming table);
//   5. the first lock: touchLocked until AllTouchSet runs firstUnlockDelay() seconds later.
// Its onTouchBegan starts with `if (handleTopBarTouch(touchPoint(t))) return true;`.
// When its task is finished it moves nextButton into view (kit/completion.h).
// Its name, factory, fade and successor are its row in flow/level_table.cpp.
#include "frame/screen_layer.h"

namespace hop {
class Sprite;
}

class LevelLayer : public ScreenLayer {
 public:
  // Steps 1 to 5 above; false (the layer is discarded) when createContent() fails.
  bool init() final;

  // The level that Next stores in LEVEL_NO before the level-complete screen opens: by default
  // the successor in the level's row of the level table (found by typeName()).
  virtual int successorLevel() const;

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
  // The hooks of init(), in the order it calls them.
  virtual FrameOptions levelFrameOptions() const { return {}; }
  virtual bool createContent() = 0;
  virtual void topBarCreated() {}
  // Seconds from creation to the first AllTouchSet, with touchLocked set meanwhile; negative:
  // the level has no first lock.
  virtual float firstUnlockDelay() const = 0;

  // A pick-up or tap of the level starts an action: the hint goes (ClearInstruction) and
  // touchLocked is set.
  void startAction();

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
