// The bath screen: touches of the ten steps, the shower timers and the completion.
//
// Two kinds of sound: button-rule ones (frame::playButtonSound: only with MUSIC on, id into
// MuteSnd2) and tool sounds (the shower, lathering, the towel, the cream), which always start, at
// volume MUSIC. Of the looping ones only one plays at a time, kept in loopSoundId.
#include <algorithm>
#include <cstdio>

#include "activities/bath/view2.h"
#include "app/globals.h"
#include "frame/button_rule.h"
#include "hop/audio.h"
#include "hop/engine.h"
#include "hop/events.h"
#include "hop/particle_system.h"
#include "hop/progress_bar.h"
#include "hop/random.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "toolkit/character_rig.h"
#include "toolkit/generator_class2.h"

namespace act = hop::act;

namespace {
constexpr const char* kEntrySound = "entry_sfx.mp3";
constexpr const char* kExitSound = "exit_sfx.mp3";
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
// Where the tube goes after tap n (1-based): the place of the next blob of cream.
constexpr hop::Vec2 kTubeAfterTap[] = {{585, 736}, {449, 405}, {451, 114}, {370, -7}, {531, -7}};
constexpr hop::Vec2 kSpongeOffset{0, -42};

// A lathering rub needs foam of no more than this on the first body part; the step ends at it.
constexpr float kFoamFull = 0.9f;
constexpr double kFoamPerRub = 0.01;
constexpr double kLatherPercent = 1;
// A towel rub needs drop 1 at this opacity or more; at this or less the bunny is dry.
constexpr int kWetThreshold = 10;
constexpr int kDryPerRub = 2;
constexpr double kTowelPercent = 0.78;
constexpr float kBubblePerCall = 0.05f;
constexpr float kBubbleRinsed = 0.1f;

int playAtMusicVolume(const char* file, bool loop = false) {
  hop::Engine* e = hop::engine();
  return e ? e->audio().play(file, loop, static_cast<float>(MUSIC)) : 0;
}

act::Action gated(const char* file) {
  return act::call([file] { frame::playButtonSound(file); });
}

// The level keeps its levels as floats; each change is worked in double precision.
float stepLevel(float level, double by) { return static_cast<float>(static_cast<double>(level) + by); }

std::string numbered(const char* pattern, int n) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, pattern, n);
  return buffer;
}
}  // namespace

// --- touch began -------------------------------------------------------------------------------

bool View2::onTouchBegan(hop::Touch& touch) {
  const hop::Vec2 p = touchPoint(touch);
  if (handleTopBarTouch(p)) return true;
  if (touchLocked) return true;

  auto backAt = [&](int tool, int opacity) {
    return toolBacks[tool]->opacity() == opacity && toolBacks[tool]->boundingBox().containsPoint(p);
  };
  if (backAt(0, kArmed)) {
    // The tube: the bunny keeps playing its idle animations while it comes.
    Gen.ClearInstruction(this);
    frame::pressButton(toolBacks[0], frame::kTapButtonSound, false, kUsed);
    touchLocked = true;
    toolIcons[0]->setVisible(false);
    toolsInHand[0]->setPosition(p);
    dragTube = true;
  } else if (backAt(1, kArmed)) {
    pickUpTool(1, p, kUsed, dragTool2);
  } else if (backAt(2, kArmed)) {
    pickUpTool(2, p, kUsed, dragTool3);
  } else if (backAt(3, kArmed)) {
    pickUpTool(3, p, kUsed, dragTowel1);
  } else if (backAt(3, kTowelArmedAgain)) {
    pickUpTool(3, p, kTowelUsedAgain, dragTowel2);
  } else if (shower->boundingBox().containsPoint(p) && touchShower()) {
  } else if (toolsInHand[0]->opacity() == kArmed && toolsInHand[0]->boundingBox().containsPoint(p)) {
    tapTube();
  }
  return true;
}

void View2::pickUpTool(int tool, hop::Vec2 p, int usedOpacity, bool& flag) {
  Gen.ClearInstruction(this);
  frame::pressButton(toolBacks[tool], frame::kTapButtonSound, false, usedOpacity);
  touchLocked = true;
  toolIcons[tool]->setVisible(false);
  character->setAnimation(rig::kTrack, "Idle_eb_bath", true);
  stopIdleAnimations();
  toolsInHand[tool]->setPosition(p);
  flag = true;
}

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
  frame::playButtonSound(frame::kTapButtonSound);
  // The shower's sound takes the loop sound's id without claiming it: turning the shower off
  // stops it by that id.
  loopSoundId = playAtMusicVolume(kShowerSound, true);
  shower->setOpacity(runningOpacity);
  stopIdleAnimations();
  showerParticles->resetSystem();
  const char* key = timer == &View2::BubVal ? kBubValKey : kBubVal2Key;
  shower->run(act::seq(act::delay(0.5f), act::call([this, timer, key] {
                         schedule(TimerFn([this, timer](float dt) { (this->*timer)(dt); }), 0.2f, key);
                       })));
}

void View2::showerOff(int offOpacity, int nextStep) {
  Gen.ClearInstruction(this);
  frame::playButtonSound(frame::kTapButtonSound);
  if (hop::Engine* e = hop::engine()) e->audio().stop(loopSoundId);
  std::fill(std::begin(foamLevels), std::end(foamLevels), 0.0f);
  std::fill(std::begin(creamLevels), std::end(creamLevels), 1.0f);
  shower->setOpacity(offOpacity);
  showerParticles->stopSystem();
  progressIn();
  stopIdleAnimations();
  taskStep = nextStep;
  scheduleAllTouchSet(0.2f);
}

void View2::tapTube() {
  hop::Sprite* tube = toolsInHand[0];
  Gen.ClearInstruction(this);
  frame::playButtonSound(frame::kTapButtonSound);
  tube->setOpacity(kUsed);
  touchLocked = true;
  const int tap = ++creamTaps;
  playAtMusicVolume(kCreamSound);
  tube->setPicture(kTubeSqueezed);
  rig::showSlot(character, numbered("S_%d", tap));
  const hop::Vec2 next = kTubeAfterTap[std::min(tap, 5) - 1];
  tube->run(act::seq(act::delay(0.3f), act::call([tube] { tube->setPicture(kTube); }), act::moveTo(0.5f, next),
                     act::call([this, tap] { tubeArrived(tap); })));
}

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
  progressIn();
  returnTool(0, [this] {
    taskStep = kLatherSponge;
    AllTouchSet();
  });
}

// --- touch moved -------------------------------------------------------------------------------

void View2::onTouchMoved(hop::Touch& touch) {
  const hop::Vec2 p = touchPoint(touch);
  if (dragTube)
    moveTube(p);
  else if (dragTool2)
    lather(p, 1, kSpongeOffset);
  else if (dragTowel1)
    dry(p, false);
  else if (dragTool3)
    lather(p, 2, {0, 0});
  else if (dragTowel2)
    dry(p, true);
}

void View2::moveTube(hop::Vec2 p) {
  hop::Sprite* tube = toolsInHand[0];
  tube->setPosition(p);
  if (!tube->boundingBox().intersectsRect(tubeTarget->boundingBox())) return;
  dragTube = false;
  character->addAnimation(rig::kTrack, "Idle_eb_bath_eyr", true, 0);
  stopIdleAnimations();
  tube->run(act::moveTo(0.5f, kTubeAtHead));
  taskStep = kTapTube;
  scheduleAllTouchSet(0.7f);
}

bool View2::rubsBody() const { return rubMarker->boundingBox().intersectsRect(bodyMarker->boundingBox()); }

void View2::lather(hop::Vec2 p, int tool, hop::Vec2 markerOffset) {
  toolsInHand[tool]->setPosition(p);
  rubMarker->setPosition(p + markerOffset);
  if (!rubsBody() || foamLevels[0] > kFoamFull) return;

  const bool sponge = tool == 1;
  startLoopSound(kSoapSound);
  addProgress(kLatherPercent);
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
  if (foamLevels[0] >= kFoamFull) finishLathering(tool);
}

void View2::finishLathering(int tool) {
  const bool sponge = tool == 1;
  stopLoopSound();
  Gen.PlayCompPar(this, bodyMarker->position(), true);
  (sponge ? dragTool2 : dragTool3) = false;
  progressBar->setPercentage(100);
  progressOut(false);
  startIdleAnimations();
  bodyMarker->setScale(3);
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

void View2::dry(hop::Vec2 p, bool second) {
  toolsInHand[3]->setPosition(p);
  rubMarker->setPosition(p);
  if (!rubsBody() || waterDrops[0]->opacity() < kWetThreshold) return;

  for (hop::Sprite* drop : waterDrops) drop->setOpacity(std::max(0, drop->opacity() - kDryPerRub));
  addProgress(kTowelPercent);
  startLoopSound(kTowelSound);
  if (waterDrops[0]->opacity() <= kWetThreshold) finishDrying(second);
}

void View2::finishDrying(bool second) {
  for (hop::Sprite* drop : waterDrops) drop->setOpacity(0);
  if (second) {
    stopLoopSound();
    // The bar leaves with what the rubs reached.
    progressOut(false);
    creamTaps = 0;
    startIdleAnimations();
    dragTowel2 = false;
    character->setAnimation(rig::kTrack, "Jump_bath", false);
    character->addAnimation(rig::kTrack, "Idle_eb_bath", false, 0);
    Gen.PlayCompPar(this, bodyMarker->position(), true);
    returnTool(3, [this] { celebrate(); });
    return;
  }
  progressBar->setPercentage(100);
  progressOut(true);
  stopLoopSound();
  creamTaps = 0;
  startIdleAnimations();
  dragTowel1 = false;
  Gen.PlayCompPar(this, bodyMarker->position(), true);
  returnTool(3, [this] {
    taskStep = kLatherBrush;
    scheduleAllTouchSet(0.2f);
  });
}

void View2::celebrate() {
  background->run(act::seq(act::delay(1.0f), act::call([this] {
                             hop::Engine* e = hop::engine();
                             if (MUSIC == 1 && e) {
                               const int voice = e->random().uniformInt(1, 2);
                               frame::playButtonSound(voice == 1 ? "vac_snd_8.mp3" : "vac_snd_9.mp3");
                               frame::playButtonSound("Level Complete particle.mp3");
                             }
                             hop::ParticleSystem* burst = hop::ParticleSystem::create("FullSComp.plist");
                             burst->setPosition(384, 512);
                             addChild(burst, 500);
                           })));
  nextButton->run(act::seq(
      act::delay(1.5f), act::place({700, 950.0f + static_cast<float>(BtnPosI5)}), act::fadeTo(0, frame::kArmed),
      act::forever(act::seq(act::scaleTo(0.2f, 0.7f), act::scaleTo(0.5f, 1.0f).ease(hop::Ease::elasticOut(0.3f))))));
}

// --- the shower timers -------------------------------------------------------------------------

void View2::BubVal(float) { rinse("S_b_%d", kBubValKey, kShowerOff); }
void View2::BubVal2(float) { rinse("So_b_%d", kBubVal2Key, kShowerOffAgain); }

void View2::rinse(const char* slot, const char* timerKey, int nextStep) {
  bubbleLevel -= kBubblePerCall;
  setAllSlots(slot, bubbleLevel);
  if (bubbleLevel > kBubbleRinsed) return;

  unschedule(timerKey);
  bubbleLevel = 0;
  Gen.PlayCompPar(this, bodyMarker->position(), true);
  character->setAnimation(rig::kTrack, "Water_d_bath", false);
  character->addAnimation(rig::kTrack, "Idle_eb_bath_eyr", true, 0);
  setAllSlots(slot, 0);
  // The drops appear when the water has run down the bunny.
  const hop::Animation* waterDown = character->findAnimation("Water_d_bath");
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
  if (dragTube) {
    dragTube = false;
    returnTool(0);
    taskStep = kBringTube;
  } else if (dragTool2) {
    dragTool2 = false;
    stopLoopSound();
    returnTool(1);
    taskStep = kLatherSponge;
  } else if (dragTowel1) {
    dragTowel1 = false;
    stopLoopSound();
    returnTool(3);
    taskStep = kDryTowel;
  } else if (dragTool3) {
    dragTool3 = false;
    stopLoopSound();
    returnTool(2);
    taskStep = kLatherBrush;
  } else if (dragTowel2) {
    dragTowel2 = false;
    stopLoopSound();
    returnTool(3);
    taskStep = kDryTowelAgain;
  } else {
    return;
  }
  scheduleAllTouchSet(0.7f);
}

// --- helpers -----------------------------------------------------------------------------------

void View2::randomplayAnim1(float) { rig::randomplayAnim1(character, animationNames); }

void View2::startIdleAnimations() {
  schedule(TimerFn([this](float dt) { randomplayAnim1(dt); }), 3.0f, kIdleAnimationsKey);
}

void View2::stopIdleAnimations() { unschedule(kIdleAnimationsKey); }

void View2::startLoopSound(const char* file) {
  if (loopSoundPlaying != 0) return;
  loopSoundPlaying = 1;
  loopSoundId = playAtMusicVolume(file, true);
}

void View2::stopLoopSound() {
  if (loopSoundPlaying != 1) return;
  loopSoundPlaying = 0;
  if (hop::Engine* e = hop::engine()) e->audio().stop(loopSoundId);
}

void View2::addProgress(double percent) {
  progressBar->setPercentage(static_cast<float>(static_cast<double>(progressBar->percentage()) + percent));
}

void View2::progressIn() {
  progressBack->run(act::seq(gated(kEntrySound), act::moveBy(0.5f, {0, -800}).ease(hop::Ease::backOut)));
}

void View2::progressOut(bool comeBack) {
  hop::ProgressBar* bar = progressBar;
  const act::Action out = act::seq(gated(kExitSound), act::moveBy(0.5f, {0, 800}).ease(hop::Ease::backIn),
                                   act::call([bar] { bar->setPercentage(0); }));
  if (!comeBack) {
    progressBack->run(out);
    return;
  }
  progressBack->run(act::seq(out, act::delay(0.2f), gated(kEntrySound),
                             act::moveBy(0.5f, {0, -800}).ease(hop::Ease::backOut)));
}

void View2::returnTool(int tool, std::function<void()> then) {
  hop::Sprite* icon = toolIcons[tool];
  toolsInHand[tool]->run(act::seq(act::moveTo(0.5f, toolBacks[tool]->position()), act::place(frame::kParked),
                                  act::call([icon, then = std::move(then)] {
                                    icon->setVisible(true);
                                    if (then) then();
                                  })));
}

void View2::setSlots(const char* pattern, const float* alphas) {
  for (int k = 0; k < kBodyParts; ++k) rig::setSlotAlpha(character, numbered(pattern, k + 1), alphas[k]);
}

void View2::setAllSlots(const char* pattern, float alpha) {
  for (int k = 0; k < kBodyParts; ++k) rig::setSlotAlpha(character, numbered(pattern, k + 1), alpha);
}
