// The feeding screen: construction, the page turns, taking a food and carrying it.
#include "activities/feeding/view4.h"

#include "app/globals.h"
#include "frame/button_rule.h"
#include "frame/make_scene.h"
#include "hop/events.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "kit/drag_target.h"
#include "kit/motion.h"
#include "kit/sounds.h"
#include "toolkit/character_rig.h"
#include "toolkit/generator_class2.h"

using kit::numbered;

namespace {
struct Food {
  const char* first;
  const char* second;
};
// Apple, banana, corn, beetroot, cabbage, cucumber, carrot, plum.
constexpr Food kFoods[View4::kFoodCount] = {
    {"Eating_idle_apple", "Eating_apple"},         {"Eating_idle_banana", "Eating_banana"},
    {"Eating_idle_corn", "Eating_corn"},           {"Eating_idle_beetroot", "Eating_beetroot"},
    {"Eating_idle_cabbage", "Eating_cabbage"},     {"Eating_idle_Cucumber", "Eating_Cucumber"},
    {"Eating_idle_caret", "Eating_caret"},         {"Eating_idle_plum", "Eating_plum"},
};

// The backs of both pages are laid out from this point, so moving it moves all eight foods.
constexpr hop::Vec2 kFirstBackAt{195, -54};
constexpr float kBackSpacing = 135;
constexpr hop::Vec2 kRightArrowAt{718, -54};
constexpr hop::Vec2 kLeftArrowAt{77, -54};
constexpr float kPageTurnLock = 0.7f;
}  // namespace

// The food number must be 1 to 8. It is 1-based like selectedFood, and the table is indexed with
// one less.
const char* View4::firstEatingAnimation(int food) { return kFoods[food - 1].first; }
const char* View4::secondEatingAnimation(int food) { return kFoods[food - 1].second; }

hop::Scene* View4::createScene() { return makeScreenScene<View4>(); }

bool View4::createContent() {
  background = Gen.GetSprite(this, 1, "ZNV_280721_V4BG.png", {384, 512});
  character = Gen.GetSkeletonAnimation(this, 1, rig::characterSkeleton(CHARACTER_NO), {399, 234}, "Idle_eb");
  rig::hideStandardSlots(character);
  table = Gen.GetSprite(this, 1, "ZNV_280721_V4Table.png", {384, 492});

  for (int i = 0; i < kFoodCount; ++i) {
    const float page = i < kFoodsPerPage ? 0 : kPageShift;
    // Foods 5 to 8 repeat the first row 900 points to the right. Entry 5 (food 6) starts at x =
    // 195 + 900 + 135 = 1230, and a page turn brings it to 330, where food 2 stood.
    const hop::Vec2 at = kFirstBackAt + hop::Vec2{page + kBackSpacing * static_cast<float>(i % kFoodsPerPage), 0};
    foodBacks[i] = Gen.GetSprite(this, 1, "ZNV_280721_V2ToolBck.png", at);
    foodIcons[i] = Gen.GetSprite(foodBacks[i], 1, numbered("ZNV_280721_V4Tool%d.png", i + 1), Gen.GetCenter(foodBacks[i]));
  }

  rightArrow = Gen.GetSprite(this, 1, "ZNV_280721_V4Prev.png", kRightArrowAt);
  rightArrow->setOpacity(kLive);
  leftArrow = Gen.GetSprite(this, 1, "ZNV_280721_V4Next.png", kLeftArrowAt);
  leftArrow->setOpacity(kDimmed);

  carriedFood = Gen.GetSprite(this);
  carriedFood->setPosition(0, 0);
  return true;
}

void View4::topBarCreated() {
  mouthMarker = closeMarkers[1];
  Gen.SetMoveInstruction(this, foodBacks[0]->position(), kMouthAt, 0.5f);
}

// --- touch began -------------------------------------------------------------------------------

bool View4::onTouchBegan(hop::Touch& touch) {
  const hop::Vec2 p = touchPoint(touch);
  // Next leaves the level: the eating loop must not follow the child to the next screen.
  if (frame::isButtonHit(nextButton, p, frame::kArmed)) stopEatingSound();
  // The top bar is asked before touchLocked is tested, so its touches are handled even during a
  // meal or a page turn.
  if (handleTopBarTouch(p)) return true;

  if (touchLocked) return true;
  // The right arrow starts live and the left one dimmed, and each turn swaps them. The left arrow
  // can therefore be used only after a right turn has already called startAction.
  if (frame::isButtonHit(rightArrow, p, kLive)) {
    startAction();
    turnPage(rightArrow, leftArrow, -kPageShift);
    return true;
  }
  if (frame::isButtonHit(leftArrow, p, kLive)) {
    // The hint went with the first pick-up or page turn: this arrow has none to clear.
    touchLocked = true;
    turnPage(leftArrow, rightArrow, kPageShift);
    return true;
  }
  // The foods of both pages are tested, since turning a page does not change the opacity of the
  // backs. What keeps the other page out of reach is its position, 900 points aside.
  for (int i = 0; i < kFoodCount; ++i) {
    if (!frame::isButtonHit(foodBacks[i], p, kLive)) continue;
    pickUp(i + 1, p);
    return true;
  }
  return true;
}

// The slides are relative, so the two directions must alternate: 195 goes to -705 and back to 195.
// Swapping the opacities at once ensures this, because the tapped arrow no longer passes the live
// test. The icons are children of the backs and move with them.
void View4::turnPage(hop::Sprite* tapped, hop::Sprite* other, float shift) {
  kit::playGated(frame::kTapButtonSound);
  tapped->setOpacity(kDimmed);
  other->setOpacity(kLive);
  tapped->run(frame::pressAnimation(false));
  for (hop::Sprite* back : foodBacks) back->run(kit::slideBy({.by = {shift, 0}, .ease = hop::Ease::backIn}));
  scheduleAllTouchSet(kPageTurnLock);
}

// The icon on the back is hidden and carriedFood, one sprite shared by all foods, takes over with
// that food's picture. selectedFood must stay unchanged until the food is back or eaten, because
// the return flight and the meal use it to find the icon and the animations.
void View4::pickUp(int food, hop::Vec2 p) {
  kit::playGated(frame::kTapButtonSound);
  startAction();
  selectedFood = food;
  foodIcons[food - 1]->setVisible(false);
  carriedFood->setPicture(numbered("ZNV_280721_V4UTool%d.png", food));
  carriedFood->setPosition(p);
  draggingFood = true;
  mouthMarker->setPosition(kMouthAt);
}

// --- touch moved and ended ---------------------------------------------------------------------

void View4::onTouchMoved(hop::Touch& touch) {
  if (!draggingFood) return;
  // The food's own box meets the mouth's.
  const kit::DragTarget toMouth{.carried = carriedFood, .target = mouthMarker, .markerBox = false};
  // startMeal clears draggingFood, so later moves of the same touch cannot start a second meal,
  // and lifting the finger does not send the food back.
  if (toMouth.follow(touchPoint(touch))) startMeal();
}

// A food dropped short of the mouth flies to its back's current position, which is right on either
// page. The icon reappears only on landing, so the food is not seen twice, and touches are
// released 0.2 s after that.
void View4::onTouchEnded(hop::Touch&) {
  if (!draggingFood) return;
  draggingFood = false;
  hop::Sprite* icon = foodIcons[selectedFood - 1];
  // The callback holds the icon itself, so it does not have to read selectedFood again after the
  // flight.
  carriedFood->run(kit::flyBackAndPark(foodBacks[selectedFood - 1]->position(), 0.5f, [this, icon] {
    icon->setVisible(true);
    scheduleAllTouchSet(0.2f);
  }));
}
