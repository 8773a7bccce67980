// The bedtime screen's touches: the top bar, picking up a tool, dragging it onto its target or
// letting it fly home, and the lamp switch.
#include "activities/bedtime/sleep_sequence.h"
#include "activities/bedtime/view3.h"
#include "app/globals.h"
#include "frame/button_rule.h"
#include "hop/events.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "toolkit/character_rig.h"
#include "toolkit/generator_class2.h"

namespace act = hop::act;

namespace {
constexpr hop::Vec2 kDropMarkerAt{575, 447};
constexpr float kFlight = 0.5f;
constexpr float kReturnRearm = 0.7f;  // after the finger is lifted

// The lowest tool whose copy follows the finger, or 0.
int activeTool(const bool* toolActive) {
  for (int i = 1; i <= View3::kToolCount; ++i)
    if (toolActive[i]) return i;
  return 0;
}
}  // namespace

bool View3::onTouchBegan(hop::Touch& touch) {
  const hop::Vec2 p = touchPoint(touch);
  if (handleTopBarTouch(p)) return true;
  for (int i = 1; i <= kToolCount; ++i)
    if (pickUpTool(i, p)) return true;
  tapLampSwitch(p);
  return true;
}

bool View3::pickUpTool(int tool, hop::Vec2 p) {
  if (touchLocked || !frame::isButtonHit(toolBacks[tool], p, frame::kArmed)) return false;
  frame::playButtonSound(frame::kTapButtonSound);
  Gen.ClearInstruction(this);
  touchLocked = true;
  toolBacks[tool]->setOpacity(kInUse);
  toolIcons[tool]->setVisible(false);
  toolsInHand[tool]->setPosition(p);
  if (tool != kDuck) dropMarker->setPosition(kDropMarkerAt);
  toolActive[tool] = true;
  character->setAnimation(rig::kTrack, "Idle_eb", true);
  stopTimer(kRandomAnimKey);
  return true;
}

bool View3::tapLampSwitch(hop::Vec2 p) {
  if (touchLocked || !frame::isButtonHit(lampSwitch, p, frame::kArmed)) return false;
  frame::playButtonSound(frame::kTapButtonSound);
  Gen.ClearInstruction(this);
  touchLocked = true;
  lampSwitch->setOpacity(kInUse);
  lamp->setPicture(bedtime::kLampUnlit);
  character->setAnimation(rig::kTrack, "Idle_eb", true);
  stopTimer(kRandomAnimKey);
  darkness->run(act::fadeIn(bedtime::kDarknessFade));
  stopTimer(kRandomSoundKey);
  const SleepMember* lampMember = bedtime::member(0);
  runSleepSequence(*lampMember, character, act::delay(lampMember->startDelay));
  return true;
}

void View3::onTouchMoved(hop::Touch& touch) {
  const int tool = activeTool(toolActive);
  if (tool == 0) return;
  const hop::Vec2 p = touchPoint(touch);
  toolsInHand[tool]->setPosition(p);
  rubMarker->setPosition(p);
  // The marker under the finger decides, not the tool's picture; the finger may still be down.
  if (rubMarker->boundingBox().intersectsRect(dropTarget(tool)->boundingBox())) dropTool(tool);
}

void View3::dropTool(int tool) {
  toolActive[tool] = false;
  stopTimer(kRandomSoundKey);
  runSleepSequence(*bedtime::member(tool), toolsInHand[tool],
                   act::seq(act::moveTo(kFlight, restingPoint(tool)), act::place(frame::kParked)));
}

void View3::onTouchEnded(hop::Touch&) {
  const int tool = activeTool(toolActive);
  if (tool == 0) return;
  returnTool(tool);
}

void View3::returnTool(int tool) {
  toolActive[tool] = false;
  startTimer(kRandomAnimKey);
  hop::Sprite* back = toolBacks[tool];
  hop::Sprite* icon = toolIcons[tool];
  toolsInHand[tool]->run(act::seq(act::moveTo(kFlight, back->position()), act::place(frame::kParked),
                                  act::call([back, icon] {
                                    icon->setVisible(true);
                                    back->run(act::fadeTo(bedtime::kRearmFade, frame::kArmed));
                                  })));
  scheduleAllTouchSet(kReturnRearm);
}
