#pragma once
// Level 2, the bath: the bunny stands under a shower and is washed in ten steps, always in this
// order: drag the cream tube onto its head, tap the tube six times (a blob of cream each time),
// rub the cream into foam with the sponge (tool 2), turn the shower on (the foam rinses away by
// itself), turn it off, dry the bunny with the towel (tool 4), lather it again with the brush
// (tool 3), shower again, turn the shower off and dry it again. A hand hint shows each next action;
// at the end the celebration plays and Next leads to the level-complete screen for level 3.
//
// Opacity carries the state of what can be pressed (255 idle):
//   toolBacks[n]   254 armed, 253 used; the towel's back is armed a second time at 252, then 251
//   the tube       254 armed for a tap, 253 while a tap is under way
//   shower         254 armed to turn on, 253 running, 252 armed to turn off, 251 off,
//                  250 armed to turn on again, 249 running, 248 armed to turn off, 247 off for good
//   waterDrops[n]  the water left on the bunny: 0 dry, 255 wet
//
// view2.cpp builds the screen and arms each step (AllTouchSet); view2_steps.cpp has the touches,
// the shower timers and the completion.
#include <functional>
#include <string>
#include <vector>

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
class SkeletonNode;
class Sprite;
class Touch;
}  // namespace hop

class View2 final : public LevelLayer {
 public:
  static hop::Scene* createScene();
  const char* typeName() const override { return "View2"; }

  // Clears touchLocked, arms the step in taskStep and shows its hint. Scheduled once after every
  // action; never called while a tool is in the hand.
  void AllTouchSet() override;

  bool onTouchBegan(hop::Touch& touch) override;
  void onTouchMoved(hop::Touch& touch) override;
  void onTouchEnded(hop::Touch& touch) override;

  // The bunny's random idle animation, every 3 s while no tool is at work.
  void randomplayAnim1(float dt);
  // The foam rinsing away under the first and the second shower, every 0.2 s.
  void BubVal(float dt);
  void BubVal2(float dt);

  // The steps, in the order taskStep runs through them.
  enum Step {
    kBringTube = 0,
    kTapTube,
    kLatherSponge,
    kShowerOn,
    kShowerOff,
    kDryTowel,
    kLatherBrush,
    kShowerOnAgain,
    kShowerOffAgain,
    kDryTowelAgain,
  };

  static constexpr int kIdle = 255;
  static constexpr int kArmed = 254;
  static constexpr int kUsed = 253;
  static constexpr int kTowelArmedAgain = 252;
  static constexpr int kTowelUsedAgain = 251;
  // Shower states.
  static constexpr int kShowerArmedOn = 254;
  static constexpr int kShowerRunning = 253;
  static constexpr int kShowerArmedOff = 252;
  static constexpr int kShowerStopped = 251;
  static constexpr int kShowerArmedOnAgain = 250;
  static constexpr int kShowerRunningAgain = 249;
  static constexpr int kShowerArmedOffAgain = 248;
  static constexpr int kShowerDone = 247;

  static constexpr int kToolCount = 4;
  static constexpr int kDropCount = 44;
  static constexpr int kBodyParts = 6;
  static constexpr int kCreamTaps = 6;
  // Working points of the tools in hand, from the touch point: the sponge works a little below
  // the finger, the brush and the towel under it.
  static constexpr hop::Vec2 kSpongeOffset{0, -42};
  static constexpr hop::Vec2 kBrushOffset{0, 0};
  static constexpr hop::Vec2 kTowelOffset{0, 0};
  // Lathering is done when the first body part has this much foam; drying when drop 1 is down to
  // this opacity.
  static constexpr float kFoamFull = 0.9f;
  static constexpr int kDry = 10;

  // Arrays are indexed from 0 here; tool n of the pictures is entry n - 1.
  hop::Sprite* showerHandle = nullptr;
  hop::Sprite* shower = nullptr;
  hop::Sprite* toolBacks[kToolCount] = {};
  hop::Sprite* toolIcons[kToolCount] = {};    // children of their backs
  hop::Sprite* toolsInHand[kToolCount] = {};  // tube, sponge, brush, towel
  hop::Sprite* tubeTarget = nullptr;          // invisible, on the bunny's head
  hop::Sprite* rubMarker = nullptr;           // working point of the tool in hand (closeMarkers[0])
  hop::Sprite* bodyMarker = nullptr;          // the bunny's body for the rubbing steps (closeMarkers[1])
  hop::Sprite* waterDrops[kDropCount] = {};   // drop 1 is the one the towel tests
  hop::ParticleSystem* showerParticles = nullptr;
  hop::SkeletonNode* character = nullptr;
  std::vector<std::string> animationNames;
  hop::Sprite* progressBack = nullptr;
  hop::ProgressBar* progressBar = nullptr;

  float bubbleLevel = 1.0f;  // foam left during a shower
  float foamLevels[kBodyParts] = {};
  float creamLevels[kBodyParts] = {1, 1, 1, 1, 1, 1};
  int creamTaps = 0;
  int taskStep = kBringTube;
  bool dragTube = false;
  bool dragTool2 = false;
  bool dragTowel1 = false;
  bool dragTool3 = false;
  bool dragTowel2 = false;
  int loopSoundId = 0;  // the shower, lathering or towel sound
  int loopSoundPlaying = 0;

 protected:
  bool createContent() override;
  void topBarCreated() override;
  float firstUnlockDelay() const override { return 0.75f; }

 private:
  // Touch began.
  void pickUpTool(int tool, hop::Vec2 p, int usedOpacity, bool& flag);
  bool touchShower();
  void showerOn(int runningOpacity, void (View2::*timer)(float));
  void showerOff(int offOpacity, int nextStep);
  void tapTube();
  void tubeArrived(int tap);

  // Touch moved.
  void tubeOnHead();
  void lathered(int tool);
  void dried(bool second);
  // One lathering rub (tool 1 the sponge, 2 the brush) and one towel rub.
  void latherRub(int tool);
  void towelRub();

  // The foam of one shower rinsing away; `slot` names the foam slots, `nextStep` follows.
  void rinse(const char* slot, const char* timerKey, int nextStep);

  // Draws from and queues on the bunny's random idle animations (every 3 s), or stops them.
  void startIdleAnimations();
  void stopIdleAnimations();
  // The tool in hand flies back onto its back, is parked and its icon shows again; then `then`.
  void returnTool(int tool, std::function<void()> then = {});
  // Puts the body marker over the whole bunny (the rubbing steps).
  void markBody();
  // The six body-part slots of a pattern ("S_%d", ...): each its own alpha, or all one.
  void setSlots(const char* pattern, const float* alphas);
  void setAllSlots(const char* pattern, float alpha);

  kit::LoopSound loopSound{&loopSoundId, &loopSoundPlaying};
  kit::ProgressPanel progress;
  kit::ToolPanel tools;
  kit::StepTable steps;
  kit::DragTarget tubeDrag;  // the tube's own picture onto the head
  kit::Rubbing spongeRub, brushRub, dryRub;
};
