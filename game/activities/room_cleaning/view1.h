#pragma once
// Level 1, room cleaning: the child puts four things into a bucket and five into a dustbin, rubs
// five dust patches off the floor (tool 1) and three cobwebs away (tool 2), brings the sprayer
// (tool 3) to the window, taps it so that both windows get wet, and wipes them dry (tool 4). A hand
// hint always shows the next action; after the last window the celebration plays and Next leads to
// the level-complete screen for level 2.
//
// Opacity is the state of everything that can be picked up or tapped: 255 idle, 254 armed, 253 in
// use or used up. For dirt it is the amount left (255 full, 0 clean). Floor items are tagged 0 on
// the floor and 1 once they are put away.
//
// view1.cpp builds the screen and arms each step (AllTouchSet); view1_tasks.cpp has the touches,
// the step changes and the completion.
#include "frame/level_layer.h"
#include "kit/drag_target.h"
#include "kit/progress_panel.h"
#include "kit/rubbing.h"
#include "kit/sounds.h"
#include "kit/step_table.h"
#include "kit/tool_panel.h"

namespace hop {
class ParticleSystem;
class ProgressBar;
class Scene;
class Sprite;
class Touch;
}  // namespace hop

class View1 final : public LevelLayer {
 public:
  static hop::Scene* createScene();
  const char* typeName() const override { return "View1"; }

  // Clears touchLocked, arms the step in taskStep and shows its hint. Scheduled once after every
  // action; never called while a tool or item is in the hand.
  void AllTouchSet() override;

  bool onTouchBegan(hop::Touch& touch) override;
  void onTouchMoved(hop::Touch& touch) override;
  void onTouchEnded(hop::Touch& touch) override;

  // The steps, in the order taskStep runs through them.
  enum Step { kBucket = 0, kDustbin, kFloorDust, kCobwebs, kBringSprayer, kTapSprayer, kWipeWindows };

  static constexpr int kIdle = 255;
  static constexpr int kArmed = 254;
  static constexpr int kUsed = 253;
  static constexpr int kBucketItemCount = 4;
  static constexpr int kDustbinItemCount = 5;
  static constexpr int kFloorDustCount = 5;
  static constexpr int kCobwebCount = 3;
  static constexpr int kWindowCount = 2;
  static constexpr int kToolCount = 4;
  // Where each rubbing tool's working point sits from the touch point (the wiper's is the touch
  // point itself).
  static constexpr hop::Vec2 kFloorDustOffset{-119, -327};
  static constexpr hop::Vec2 kCobwebOffset{-97, 204};
  static constexpr hop::Vec2 kWindowOffset{0, 0};

  // Arrays are indexed from 0 here; item n of the pictures is entry n - 1.
  hop::Sprite* bucketItems[kBucketItemCount] = {};
  hop::Sprite* dustbinItems[kDustbinItemCount] = {};
  hop::Sprite* floorDust[kFloorDustCount] = {};
  hop::Sprite* cobwebs[kCobwebCount] = {};
  hop::Sprite* windowDust[kWindowCount] = {};
  hop::Sprite* wetWindows[kWindowCount] = {};
  hop::Sprite* bucket = nullptr;
  hop::Sprite* bucketFront = nullptr;
  hop::Sprite* bucketHandle = nullptr;
  hop::Sprite* bucketContents[kBucketItemCount] = {};
  hop::Sprite* dustbin = nullptr;
  hop::Sprite* dustbinFront = nullptr;
  hop::Sprite* dustbinContents[kDustbinItemCount] = {};
  hop::Sprite* carriedItem = nullptr;
  hop::Sprite* toolIcons[kToolCount] = {};
  hop::Sprite* toolsInHand[kToolCount] = {};
  hop::ParticleSystem* dustParticles = nullptr;
  hop::Sprite* progressBack = nullptr;
  hop::ProgressBar* progressBar = nullptr;
  hop::Sprite* rubMarker = nullptr;   // working point of the tool in hand (closeMarkers[0])
  hop::Sprite* dropMarker = nullptr;  // opening of the bucket or dustbin (closeMarkers[1])

  bool carryingBucketItem = false;
  bool carryingDustbinItem = false;
  bool toolActive[kToolCount] = {};
  int carriedNumber = 0;  // 1-based number of the item in the hand
  int doneCount = 0;      // pieces finished in the current step
  int taskStep = kBucket;
  int rubSoundId = 0;
  int rubSoundPlaying = 0;

 private:
  bool createContent() override;
  void topBarCreated() override;
  float firstUnlockDelay() const override { return 0.7f; }

  // Touch moved, per flag.
  void dropItem(bool bucketItem);
  void finishFloorDust();
  void finishCobwebs();
  void finishWindows();
  void moveSprayer(hop::Vec2 p);
  // Touch began, the sprayer tapped.
  void spray();

  // After a finished step: the old tool's icon slides out, the next one slides in, and the next
  // step is armed 1.2 s later.
  void swapToolIcons(int oldTool, int newTool, int nextStep);
  // Where the tool in hand flies when the touch ends or its step is finished.
  hop::Vec2 toolRestPoint(int tool, bool stepFinished) const;
  // A rubbing step's tool, working point and pieces; `perRub` percent on the bar per rub.
  kit::Rubbing rubbing(int tool, hop::Vec2 offset, hop::Sprite* const* pieces, int count, double perRub);

  kit::LoopSound rubSound{&rubSoundId, &rubSoundPlaying};
  kit::ProgressPanel progress;
  kit::ToolPanel tools;
  kit::StepTable steps;
  kit::DragTarget itemDrop;     // the carried item's marker onto the bucket's or dustbin's opening
  kit::DragTarget sprayerDrag;  // the sprayer's own picture onto the first window
  kit::Rubbing floorRub, cobwebRub, windowRub;
};
