// The bath screen: touches of the ten steps, the shower timers and the completion.
//
// Two kinds of sound: gated ones (buttons, taps, the bar's slides, the celebration: only with
// MUSIC on) and tool sounds (the shower, lathering, the towel, the cream), which always start, at
// volume MUSIC. Of the looping ones only one plays at a time, kept in loopSoundId.
#include <algorithm>

#include "activities/bath/view2.h"
#include "app/globals.h"
#include "frame/button_rule.h"
#include "hop/events.h"
#include "hop/particle_system.h"
#include "hop/progress_bar.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "kit/completion.h"
#include "kit/motion.h"
#include "toolkit/character_rig.h"
#include "toolkit/generator_class2.h"

namespace act = hop::act;

namespace {
constexpr const char* kShowerSound = "ZNV_280721_V2ShowerSFX.mp3";
constexpr const char* kSoapSound = "ZNV_280721_V2SoapSFX.mp3";
constexpr const char* kTowelSound = "ZNV_280721_V1_Towelrub.mp3";
constexpr const char* kCreamSound = "ZNV_280721_V2TubeCreamSFX.mp3";
constexpr const char* kTube = "ZNV_280721_V2UTool1.png";
constexpr const char* kTubeSqueezed = "ZNV_280721_V2UTool11.png";

constexpr const char* kIdleAnimationsKey = "randomplayAnim1";
constexpr const char* kBubValKey = "BubVal";
constexpr const char* kBubVal2Key = "BubVal2";

constexpr hop::Vec2 kTubeAtHead{316, 687};
// Where the tube goes after tap n (1-based): the place of the next blob of cream; from the fifth
// on it stays at the last place.
constexpr hop::Vec2 kTubeAfterTap[] = {{585, 736}, {449, 405}, {451, 114}, {370, -7}, {531, -7}};

// Starting from 0, the foam needs about 90 rubs to reach kFoamFull. The bar gains one percent a
// rub and so stands near 90 by then; lathered fills the rest.
constexpr double kFoamPerRub = 0.01;
constexpr double kLatherPercent = 1;
// From 255 the drops pass kDry after 123 rubs: 122 leave 11, one more leaves 9. At 0.78 a rub the
// bar has then gained about 96 percent.
constexpr int kDryPerRub = 2;
constexpr double kTowelPercent = 0.78;
// The foam goes from 1 to about 0.1 in some 18 calls, which at 0.2 s each is roughly 3.6 s of
// rinsing.
constexpr float kBubblePerCall = 0.05f;
constexpr float kBubbleRinsed = 0.1f;

// The level keeps its levels as floats; each change is worked in double precision.
float stepLevel(float level, double by) { return static_cast<float>(static_cast<double>(level) + by); }
}  // namespace

// --- touch began -------------------------------------------------------------------------------

bool View2::onTouchBegan(hop::Touch& touch) {
  const hop::Vec2 p = touchPoint(touch);
  // The top bar comes before the lock test, so its buttons still answer while an action is
  // running.
  if (handleTopBarTouch(p)) return true;
  // A locked touch is still claimed, but no drag flag is set, so its later moves do nothing.
  if (touchLocked) return true;

  auto backAt = [&](int tool, int opacity) { return frame::isButtonHit(toolBacks[tool], p, opacity); };
  if (backAt(0, kArmed)) {
    // The tube: the bunny keeps playing its idle animations while it comes.
    startAction();
    tools[0].pickUp(p, kUsed, true);
    dragTube = true;
  } else if (backAt(1, kArmed)) {
    pickUpTool(1, p, kUsed, dragTool2);
  } else if (backAt(2, kArmed)) {
    pickUpTool(2, p, kUsed, dragTool3);
  } else if (backAt(3, kArmed)) {
    pickUpTool(3, p, kUsed, dragTowel1);
  } else if (backAt(3, kTowelArmedAgain)) {
    // The back is the same as in the branch above; only the armed opacity separates the second
    // drying from the first.
    pickUpTool(3, p, kTowelUsedAgain, dragTowel2);
  } else if (shower->boundingBox().containsPoint(p) && touchShower()) {
  } else if (frame::isButtonHit(toolsInHand[0], p, kArmed)) {
    tapTube();
  }
  return true;
}

// usedOpacity must differ from the armed value, or the back could be picked up again. The flag
// selects the branch in onTouchMoved and tells onTouchEnded which tool to send back. The idle
// timer stops so that it cannot replace the looping animation set here.
void View2::pickUpTool(int tool, hop::Vec2 p, int usedOpacity, bool& flag) {
  startAction();
  tools[tool].pickUp(p, usedOpacity, true);
  character->setAnimation(rig::kTrack, "Idle_eb_bath", true);
  stopIdleAnimations();
  flag = true;
}

// Returns false while the shower is in a state that takes no tap, and onTouchBegan then goes on to
// test the tube, even for a point inside the shower's box.
bool View2::touchShower() {
  switch (shower->opacity()) {
    case kShowerArmedOn:
      showerOn(kShowerRunning, &View2::BubVal);
      return true;
    case kShowerArmedOff:
      showerOff(kShowerStopped, kDryTowel);
      return true;
    case kShowerArmedOnAgain:
      showerOn(kShowerRunningAgain, &View2::BubVal2);
      return true;
    case kShowerArmedOffAgain:
      showerOff(kShowerDone, kDryTowelAgain);
      return true;
    default:
      return false;
  }
}

void View2::showerOn(int runningOpacity, void (View2::*timer)(float)) {
  Gen.ClearInstruction(this);
  kit::playGated(frame::kTapButtonSound);
  // The shower's sound takes the loop sound's id without claiming it: turning the shower off
  // stops it by that id.
  loopSound.startKeepingFlag(kShowerSound);
  // Leaving the armed value is what makes a second tap on the running shower do nothing.
  shower->setOpacity(runningOpacity);
  stopIdleAnimations();
  showerParticles->resetSystem();
  // The key has to be the one that BubVal or BubVal2 passes to rinse, because rinse stops the
  // timer by that key.
  const char* key = timer == &View2::BubVal ? kBubValKey : kBubVal2Key;
  shower->run(act::seq(act::delay(0.5f), act::call([this, timer, key] {
                         schedule(TimerFn([this, timer](float dt) { (this->*timer)(dt); }), 0.2f, key);
                       })));
}

void View2::showerOff(int offOpacity, int nextStep) {
  Gen.ClearInstruction(this);
  kit::playGated(frame::kTapButtonSound);
  loopSound.stopWhatever();
  // Both level arrays go back to their starting values for the next lathering. If the foam stayed
  // at kFoamFull, the brush step would count as finished at its first rub.
  std::fill(std::begin(foamLevels), std::end(foamLevels), 0.0f);
  std::fill(std::begin(creamLevels), std::end(creamLevels), 1.0f);
  shower->setOpacity(offOpacity);
  showerParticles->stopSystem();
  // The bar comes in now for the drying that follows.
  progress.slideIn();
  stopIdleAnimations();
  taskStep = nextStep;
  scheduleAllTouchSet(0.2f);
}

void View2::tapTube() {
  hop::Sprite* tube = toolsInHand[0];
  startAction();
  kit::playGated(frame::kTapButtonSound);
  // Blocks further taps until the tube has moved on and the tap step arms it again.
  tube->setOpacity(kUsed);
  const int tap = ++creamTaps;
  kit::playAtMusicVolume(kCreamSound);
  tube->setPicture(kTubeSqueezed);
  // Taps count from 1, as the slots do, so the third tap shows S_3.
  rig::showSlot(character, kit::numbered("S_%d", tap));
  // There are five places for six taps: tap 5 and tap 6 both give index 4, so the last move leads
  // to where the tube already is.
  const hop::Vec2 next = kTubeAfterTap[std::min(tap, 5) - 1];
  tube->run(act::seq(act::delay(0.3f), act::call([tube] { tube->setPicture(kTube); }), act::moveTo(0.5f, next),
                     act::call([this, tap] { tubeArrived(tap); })));
}

// Taps 1 to 5 arm the same step again at once. The sixth resets the count, brings in the progress
// bar and sends the tube home.
void View2::tubeArrived(int tap) {
  if (tap < kCreamTaps) {
    taskStep = kTapTube;
    AllTouchSet();
    return;
  }
  Gen.PlayCompPar(this, bodyMarker->position(), true);
  character->addAnimation(rig::kTrack, "Idle_eb_bath", true, 0);
  creamTaps = 0;
  startIdleAnimations();
  progress.slideIn();
  // The step changes in the callback, so the sponge is armed only when the tube is back.
  returnTool(0, [this] {
    taskStep = kLatherSponge;
    AllTouchSet();
  });
}

// --- touch moved -------------------------------------------------------------------------------

void View2::onTouchMoved(hop::Touch& touch) {
  const hop::Vec2 p = touchPoint(touch);
  // The body is one piece: each move counts its own finish.
  int done = 0;
  // At most one tool is in the hand, and its flag picks the branch. Both dryings share dryRub;
  // they differ only in how dried ends them.
  if (dragTube) {
    if (tubeDrag.follow(p)) tubeOnHead();
  } else if (dragTool2) {
    spongeRub.rub(p, done);
  } else if (dragTowel1) {
    dryRub.rub(p, done);
  } else if (dragTool3) {
    brushRub.rub(p, done);
  } else if (dragTowel2) {
    dryRub.rub(p, done);
  }
}

void View2::tubeOnHead() {
  // Cleared first, so that lifting the finger now finds no drag in onTouchEnded and does not send
  // the tube back.
  dragTube = false;
  character->addAnimation(rig::kTrack, "Idle_eb_bath_eyr", true, 0);
  stopIdleAnimations();
  toolsInHand[0]->run(act::moveTo(0.5f, kTubeAtHead));
  taskStep = kTapTube;
  // The move to the head takes 0.5 s, so the tube has arrived before it can be tapped.
  scheduleAllTouchSet(0.7f);
}

// With the sponge, cream turns into foam: after 30 rubs the cream slots are at about 0.7 and the
// foam slots at 0.3. The brush has no cream to fade and only raises its own foam.
void View2::latherRub(int tool) {
  const bool sponge = tool == 1;
  loopSound.start(kSoapSound);
  progress.add(kLatherPercent);
  for (int k = 0; k < kBodyParts; ++k) {
    foamLevels[k] = stepLevel(foamLevels[k], kFoamPerRub);
    if (sponge) creamLevels[k] = stepLevel(creamLevels[k], -kFoamPerRub);
  }
  if (sponge) {
    setSlots("S_%d", creamLevels);
    setSlots("S_b_%d", foamLevels);
  } else {
    setSlots("So_b_%d", foamLevels);
  }
}

// Runs when the foam is full, while the finger may still be down. Clearing the drag flag ends the
// rub and keeps onTouchEnded from arming this step again.
void View2::lathered(int tool) {
  const bool sponge = tool == 1;
  loopSound.stop();
  Gen.PlayCompPar(this, bodyMarker->position(), true);
  (sponge ? dragTool2 : dragTool3) = false;
  progress.fill();
  progress.slideOut(false);
  startIdleAnimations();
  bodyMarker->setScale(3);
  // rinse counts down from here. The first shower leaves the level at 0, so the second lathering
  // must raise it again.
  bubbleLevel = 1.0f;
  if (sponge) {
    // The cream is all foam now.
    setAllSlots("S_%d", 0);
    setAllSlots("S_b_%d", 1);
  } else {
    setAllSlots("So_b_%d", 1);
  }
  Gen.PlayCompPar(this, bodyMarker->position(), true);
  const int next = sponge ? kShowerOn : kShowerOnAgain;
  returnTool(tool, [this, next] {
    taskStep = next;
    scheduleAllTouchSet(0.2f);
  });
}

void View2::towelRub() {
  // Clamped at 0, since the opacity must not go negative.
  for (hop::Sprite* drop : waterDrops) drop->setOpacity(std::max(0, drop->opacity() - kDryPerRub));
  progress.add(kTowelPercent);
  loopSound.start(kTowelSound);
}

// Clears the few levels of water that the rubs leave. The first drying moves on to the brush; the
// second plays the jump and finishes the level once the towel is back, with no further step to
// arm.
void View2::dried(bool second) {
  for (hop::Sprite* drop : waterDrops) drop->setOpacity(0);
  if (second) {
    loopSound.stop();
    // The bar leaves with what the rubs reached.
    progress.slideOut(false);
    creamTaps = 0;
    startIdleAnimations();
    dragTowel2 = false;
    character->setAnimation(rig::kTrack, "Jump_bath", false);
    character->addAnimation(rig::kTrack, "Idle_eb_bath", false, 0);
    Gen.PlayCompPar(this, bodyMarker->position(), true);
    returnTool(3, [this] { kit::finishLevel(*this, 1.0f, 1.5f); });
    return;
  }
  progress.fill();
  progress.slideOut(true);
  loopSound.stop();
  creamTaps = 0;
  startIdleAnimations();
  dragTowel1 = false;
  Gen.PlayCompPar(this, bodyMarker->position(), true);
  returnTool(3, [this] {
    taskStep = kLatherBrush;
    scheduleAllTouchSet(0.2f);
  });
}

// --- the shower timers -------------------------------------------------------------------------

void View2::BubVal(float) { rinse("S_b_%d", kBubValKey, kShowerOff); }
void View2::BubVal2(float) { rinse("So_b_%d", kBubVal2Key, kShowerOffAgain); }

// Runs every 0.2 s and fades one set of foam slots. The part after the early return happens once
// per shower.
void View2::rinse(const char* slot, const char* timerKey, int nextStep) {
  bubbleLevel -= kBubblePerCall;
  setAllSlots(slot, bubbleLevel);
  if (bubbleLevel > kBubbleRinsed) return;

  // Without this the timer would go on and restart the water animation at every call.
  unschedule(timerKey);
  bubbleLevel = 0;
  Gen.PlayCompPar(this, bodyMarker->position(), true);
  character->setAnimation(rig::kTrack, "Water_d_bath", false);
  character->addAnimation(rig::kTrack, "Idle_eb_bath_eyr", true, 0);
  setAllSlots(slot, 0);
  // The drops appear when the water has run down the bunny.
  const hop::Animation* waterDown = character->findAnimation("Water_d_bath");
  // If the skeleton lacks the animation, the wait is 0 and the drops appear straight away.
  const float wait = waterDown ? waterDown->duration() : 0;
  character->run(act::seq(act::delay(wait), act::call([this] {
                            setAllSlots("Wd_%d", 0);
                            for (hop::Sprite* drop : waterDrops) drop->setOpacity(255);
                          })));
  taskStep = nextStep;
  scheduleAllTouchSet(0.3f);
}

// --- touch ended -------------------------------------------------------------------------------

void View2::onTouchEnded(hop::Touch&) {
  struct Drag {
    bool* flag;
    int tool;
    int step;
  };
  // Pairs each drag flag with its tool and the step to repeat if the finger lifts too early. A
  // drag that reached its goal has already cleared its flag, so the loop then finds nothing.
  const Drag drags[] = {{&dragTube, 0, kBringTube},
                        {&dragTool2, 1, kLatherSponge},
                        {&dragTowel1, 3, kDryTowel},
                        {&dragTool3, 2, kLatherBrush},
                        {&dragTowel2, 3, kDryTowelAgain}};
  for (const Drag& d : drags) {
    if (!*d.flag) continue;
    // What was lathered or dried so far stays; the same step is armed again.
    *d.flag = false;
    loopSound.stop();
    returnTool(d.tool);
    taskStep = d.step;
    // The flight back takes 0.5 s, so the tool is on its back again before the step is armed.
    scheduleAllTouchSet(0.7f);
    return;
  }
}

// --- helpers -----------------------------------------------------------------------------------

void View2::randomplayAnim1(float) { rig::randomplayAnim1(character, animationNames); }

// Uses the same key as stopIdleAnimations, which could not find the timer otherwise.
void View2::startIdleAnimations() {
  schedule(TimerFn([this](float dt) { randomplayAnim1(dt); }), 3.0f, kIdleAnimationsKey);
}

void View2::stopIdleAnimations() { unschedule(kIdleAnimationsKey); }

void View2::returnTool(int tool, std::function<void()> then) {
  tools[tool].flyBack(toolBacks[tool]->position(), 0.5f, std::move(then));
}

// alphas must hold kBodyParts values. Slot names count from 1, so alphas[0] belongs to S_1 for the
// pattern "S_%d".
void View2::setSlots(const char* pattern, const float* alphas) {
  for (int k = 0; k < kBodyParts; ++k) rig::setSlotAlpha(character, kit::numbered(pattern, k + 1), alphas[k]);
}

void View2::setAllSlots(const char* pattern, float alpha) {
  for (int k = 0; k < kBodyParts; ++k) rig::setSlotAlpha(character, kit::numbered(pattern, k + 1), alpha);
}
