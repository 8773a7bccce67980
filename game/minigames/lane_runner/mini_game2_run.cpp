// The lane-runner screen: lane changes, carrots collected, the fall into a hole.
#include "app/globals.h"
#include "frame/button_rule.h"
#include "hop/events.h"
#include "hop/skeleton_data.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "kit/motion.h"
#include "kit/sounds.h"
#include "minigames/lane_runner/mini_game2.h"
#include "toolkit/character_rig.h"
#include "toolkit/generator_class2.h"

namespace act = hop::act;

namespace {
constexpr const char* kPickSound = "EventCompleteSFX9.mp3";
constexpr const char* kFlyingCarrot = "ZNV_280721_Mini1TCarrot.png";
constexpr float kLaneChangeSeconds = 0.2f;
constexpr float kFlySeconds = 0.5f;
constexpr int kFlyingZOrder = 5;  // over the track and the runner, under the dimmer
constexpr float kFallSeconds = 0.25f;
constexpr float kFallDepth = 200;
constexpr float kHoleDrop = 45;
}  // namespace

// --- touches -----------------------------------------------------------------------------------

bool MiniGame2::onTouchBegan(hop::Touch& touch) {
  const hop::Vec2 p = touchPoint(touch);
  if (handleFrameTouch(p)) return true;
  if (background->boundingBox().containsPoint(p) && background->opacity() == kReady && !touchLocked) {
    background->setOpacity(kMoving);
    startAction();
    swipeStart = p;
    touchFollower->setPosition(p);
    swipeActive = true;
  }
  return true;
}

void MiniGame2::onTouchMoved(hop::Touch& touch) {
  if (!swipeActive) return;
  touchFollower->setPosition(touchPoint(touch));
  const float x = touchFollower->positionX();
  if (x == swipeStart.x) return;
  swipeActive = false;
  changeLane(x < swipeStart.x ? -1 : 1);
}

void MiniGame2::onTouchEnded(hop::Touch&) {
  if (!swipeActive) return;
  swipeActive = false;
  const float x = touchFollower->positionX();
  changeLane(x == swipeStart.x ? 0 : (x < swipeStart.x ? -1 : 1));
}

void MiniGame2::changeLane(int direction) {
  const float x = character->positionX();
  float step = 0;
  if (direction < 0 && x != kLaneX[0]) step = -kLaneStep;
  if (direction > 0 && x != kLaneX[kLanes - 1]) step = kLaneStep;
  if (step != 0) {
    // Each change ends exactly on the lane, so the edge tests above stay exact change after change.
    for (hop::Node* n : {static_cast<hop::Node*>(character), static_cast<hop::Node*>(hitBoxMarker)}) {
      const hop::Vec2 to = n->position() + hop::Vec2{step, 0};
      n->run(act::seq(act::moveBy(kLaneChangeSeconds, {step, 0}), act::place(to)));
    }
  }
  background->run(act::seq(act::delay(kRearmSeconds), act::call([this] { background->setOpacity(kReady); })).tag(kRearmTag));
  scheduleAllTouchSet(kRearmSeconds);
}

// --- collisions --------------------------------------------------------------------------------

void MiniGame2::update(float) {
  if (!running) return;
  const hop::Rect box = hitBoxMarker->boundingBox();
  for (size_t i = 0; i < carrots.size();) {
    hop::Sprite* carrot = carrots[i];
    if (carrot->isVisible() && box.intersectsRect(carrot->boundingBox())) {
      carrots.erase(carrots.begin() + static_cast<std::ptrdiff_t>(i));
      collect(carrot);
    } else {
      ++i;
    }
  }
  for (hop::Sprite* hole : holes)
    if (hole->isVisible() && box.intersectsRect(hole->boundingBox())) {
      fall(hole);
      return;
    }
}

void MiniGame2::collect(hop::Sprite* carrot) {
  addCarrot();
  kit::playAtMusicVolume(kPickSound);
  hop::Sprite* copy = Gen.GetSprite(this, 1, kFlyingCarrot, character->position(), kFlyingZOrder);
  copy->run(act::seq(act::moveTo(kFlySeconds, counterPlate->position()), kit::park()));
  flyingCarrots.push_back(copy);
  carrot->setVisible(false);
  carrot->removeFromParent();
}

// --- the fall ----------------------------------------------------------------------------------

void MiniGame2::fall(hop::Sprite* hole) {
  running = false;
  character->stopAllActions();
  // The track stops running and is not made ready again. (Only its own actions: the back key's
  // guard is cleared by an action on the track too, and stopping that would leave the back key
  // dead for the rest of the screen.)
  background->stopActionByTag(kTrackAnimationTag);
  background->stopActionByTag(kRearmTag);
  background->setOpacity(kOver);
  unschedule(kCarrotCreateKey);
  unschedule(kHallCreateKey);
  disableFrameUpdate();
  endGame();

  character->setAnimation(rig::kTrack, "Jump", false);
  character->addAnimation(rig::kTrack, "Dwon", true, 0);
  const hop::Animation* jump = character->findAnimation("Jump");
  const float jumpSeconds = jump ? jump->duration() : 0;
  const hop::Vec2 into = hole->position() - hop::Vec2{0, kFallDepth};
  character->run(act::seq(act::delay(jumpSeconds),
                          act::spawn(act::moveTo(kFallSeconds, into), act::scaleTo(kFallSeconds, 0)),
                          act::call([this] { openPopup(minigame::PopupKind::fail); })));

  hole->setScale(0);
  hole->setPositionY(hole->positionY() - kHoleDrop);
  for (hop::Sprite* c : carrots) c->stopAllActions();
  for (hop::Sprite* h : holes) h->stopAllActions();

  // The runner lands in the lane it is nearest to, over that lane's big hole.
  const float x = character->positionX();
  int lane = 1;
  if (x == kLaneX[2] || (x >= 537 && x <= kLaneX[2]))
    lane = 2;
  else if (x == kLaneX[0] || (x >= kLaneX[0] && x <= 261))
    lane = 0;
  character->setPosition({kLaneX[lane], kRunnerY});
  bigHoles[lane].hole->setVisible(true);
  bigHoles[lane].lip->setVisible(true);
}
