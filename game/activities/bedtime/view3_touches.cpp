// The bedtime screen's touches: the top bar, picking up a tool, dragging it onto its target or
// letting it fly home, and the lamp switch.
#include "activities/bedtime/sleep_sequence.h"
#include "activities/bedtime/view3.h"
#include "app/globals.h"
#include "frame/button_rule.h"
#include "hop/events.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "kit/drag_target.h"
#include "kit/motion.h"
#include "kit/sounds.h"
#include "toolkit/character_rig.h"

namespace act = hop::act;

namespace {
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
  startAction();
  panelTool(tool).pickUp(p, kInUse);
  if (tool != kDuck) dropMarker->setPosition(kDropMarkerAt);
  toolActive[tool] = true;
  character->setAnimation(rig::kTrack, "Idle_eb", true);
  stopTimer(kRandomAnimKey);
  return true;
}

bool View3::tapLampSwitch(hop::Vec2 p) {
  if (touchLocked || !frame::isButtonHit(lampSwitch, p, frame::kArmed)) return false;
  kit::playGated(frame::kTapButtonSound);
  startAction();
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
  // The marker under the finger decides, not the tool's picture; the finger may still be down.
  const kit::DragTarget drag{toolsInHand[tool], rubMarker, dropTarget(tool)};
  if (drag.follow(touchPoint(touch))) dropTool(tool);
}

void View3::dropTool(int tool) {
  toolActive[tool] = false;
  stopTimer(kRandomSoundKey);
  runSleepSequence(*bedtime::member(tool), toolsInHand[tool], kit::flyBackAndPark(restingPoint(tool), kFlight));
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
  panelTool(tool).flyBack(back->position(), kFlight,
                           [back] { back->run(act::fadeTo(bedtime::kRearmFade, frame::kArmed)); });
  scheduleAllTouchSet(kReturnRearm);
}
