// The stone-hop screen: swipes, hops and the fall into the water, picking up, the win and
// time-over.
#include "app/globals.h"
#include "frame/button_rule.h"
#include "hop/events.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "kit/sounds.h"
#include "minigames/stone_hop/mini_game1.h"
#include "toolkit/character_rig.h"

namespace act = hop::act;

namespace {
constexpr const char* kJumpSound = "ZNV_280721_Mini1Jumpsound.mp3";
constexpr const char* kPickSound = "EventCompleteSFX9.mp3";
constexpr int kRearmTag = 70;  // the background's fade back to the ready state
constexpr float kRearmSeconds = 0.52f;
constexpr float kStep = 220;
// The bunny's outer columns and rows.
constexpr float kLeftX = 155, kRightX = 595, kTopY = 865, kBottomY = 425;
constexpr float kWaterY = 90;
}  // namespace

MiniGame1::Direction MiniGame1::swipeDirection(hop::Vec2 s, hop::Vec2 p) {
  if (p.y >= s.y + 25 && p.x >= s.x - 20) return Direction::up;
  if (p.y <= s.y - 25 && p.x >= s.x - 20) return Direction::down;
  if (p.x >= s.x + 25 && p.y >= s.y - 20) return Direction::right;
  if (p.x <= s.x - 22 && p.y >= s.y - 20) return Direction::left;
  return Direction::none;
}

// --- touches -----------------------------------------------------------------------------------

bool MiniGame1::onTouchBegan(hop::Touch& touch) {
  const hop::Vec2 p = touchPoint(touch);
  if (handleFrameTouch(p)) return true;
  if (background->boundingBox().containsPoint(p) && background->opacity() == kReady && !touchLocked &&
      carrotCount != carrotTarget) {
    startAction();
    background->setOpacity(kMoving);
    swipeStart = p;
    touchFollower->setPosition(p);
    swipeActive = true;
  }
  return true;
}

void MiniGame1::onTouchMoved(hop::Touch& touch) {
  if (!swipeActive) return;
  touchFollower->setPosition(touchPoint(touch));
  const Direction d = swipeDirection(swipeStart, touchFollower->position());
  if (d == Direction::none) return;
  swipeActive = false;
  jump(d);
}

void MiniGame1::onTouchEnded(hop::Touch&) {
  if (!swipeActive) return;
  swipeActive = false;
  const Direction d = swipeDirection(swipeStart, touchFollower->position());
  if (d == Direction::none)
    rearm();
  else
    jump(d);
}

void MiniGame1::rearm() {
  background->run(act::fadeIn(kRearmSeconds).tag(kRearmTag));
  scheduleAllTouchSet(kRearmSeconds);
}

// --- hops --------------------------------------------------------------------------------------

void MiniGame1::jump(Direction d) {
  character->setAnimation(rig::kTrack, "Jump_1", false);
  character->addAnimation(rig::kTrack, "Idle_eb", true, 0);
  kit::playAtMusicVolume(kJumpSound);

  const hop::Vec2 at = character->position();
  hop::Vec2 delta;
  int stoneStep = 0;
  bool onGrid = false;
  switch (d) {
    case Direction::up: onGrid = at.y < kTopY; delta = {0, kStep}; stoneStep = -3; break;
    case Direction::down: onGrid = at.y > kBottomY; delta = {0, -kStep}; stoneStep = 3; break;
    case Direction::right: onGrid = at.x < kRightX; delta = {kStep, 0}; stoneStep = 1; break;
    case Direction::left: onGrid = at.x > kLeftX; delta = {-kStep, 0}; stoneStep = -1; break;
    case Direction::none: return;
  }
  if (!onGrid) {
    fallIntoWater(d);
    return;
  }
  jumperStone += stoneStep;
  // Each jump ends exactly on the stone, so the grid tests above stay exact hop after hop.
  character->run(act::seq(act::jumpBy(0.5f, delta, 150, 1), act::place(at + delta)));
  const hop::Vec2 markerAt = hitBoxMarker->position();
  hitBoxMarker->run(act::seq(act::jumpBy(0.5f, delta, 150, 1), act::place(markerAt + delta), act::call([this] {
                               scheduleOnce([this] { Collect(); }, 0.1f, kCollectKey);
                             })));
  rearm();
}

void MiniGame1::fallIntoWater(Direction d) {
  const hop::Vec2 at = character->position();
  hop::Vec2 splash{at.x, kWaterY};
  if (d == Direction::right) splash.x += 120;
  if (d == Direction::left) splash.x -= 120;
  const bool fromTop = d == Direction::up || ((d == Direction::right || d == Direction::left) && at.y >= kTopY);
  const float seconds = fromTop ? 0.8f : 0.5f;
  const float height = fromTop ? 400.0f : 300.0f;
  character->run(
      act::seq(act::jumpTo(seconds, splash, height, 1), act::call([this] { openPopup(minigame::PopupKind::fail); })));
  // The background stays at 254 and touchLocked stays set: nothing starts again.
  stopPlay(false);
}

// --- picking up --------------------------------------------------------------------------------

void MiniGame1::Collect() {
  if (gameEnded) return;
  const hop::Rect box = hitBoxMarker->boundingBox();
  for (size_t i = 0; i < carrots.size(); ++i) {
    hop::Sprite* carrot = carrots[i];
    if (!box.intersectsRect(carrot->boundingBox()) || carrot->scale() == 0 || !carrot->isVisible() ||
        carrot->tag() != 1)
      continue;
    addCarrot();
    carrot->setTag(2);
    kit::playAtMusicVolume(kPickSound);
    carrot->setScale(0);
    // The carrot's own stone is free again. (Not simply the bunny's: the board is ready 0.02 s
    // after a landing, so a quick second swipe has already moved jumperStone on when this runs,
    // and the stone left behind would stay taken for the rest of the game.)
    stones[stoneUnder(carrot) - 1]->setTag(0);
    frame::park(carrot);
    carrot->setVisible(false);
    carrot->removeFromParent();
    carrots.erase(carrots.begin() + static_cast<std::ptrdiff_t>(i));
    --i;
    if (carrotCount >= carrotTarget) {
      win();
      return;
    }
  }
}

// --- the end -----------------------------------------------------------------------------------

void MiniGame1::stopPlay(bool over) {
  if (over) {
    background->stopActionByTag(kRearmTag);
    background->setOpacity(kOver);
  }
  endGame();
  unschedule(kCarrotCreateKey);
  unschedule(kCollectKey);
}

void MiniGame1::win() {
  stopPlay(true);
  openPopup(minigame::PopupKind::complete);
  celebrateWin();
}

void MiniGame1::onTimeOver() {
  stopPlay(true);
  for (hop::Sprite* carrot : carrots) {
    carrot->setVisible(false);
    carrot->removeFromParent();
  }
  carrots.clear();
  openPopup(minigame::PopupKind::fail);
}
