#pragma once
// Level 4, feeding: the bunny sits behind a table and eight foods lie on two pages along the
// bottom edge, four in view at a time; two arrows turn the page. The child drags a food to the
// bunny's mouth and the bunny eats it (each food has its own two eating animations). The third
// meal, whatever the foods, plays the celebration and brings Next, which leads to the
// level-complete screen for level 5; feeding goes on after that.
//
// Opacity is the state of the arrows (255 the live one, 150 the dimmed one) and of the food
// backs (a food can be taken while its back is at 255). touchLocked guards pick-ups and page
// turns: the start, a page turn (0.7 s), a food in hand and a whole meal (8.2 s) hold it.
//
// view4.cpp builds the screen and has the touches and page turns; view4_meal.cpp has the meal
// from the food reaching the mouth to the celebration.
#include "frame/level_layer.h"

namespace hop {
class Scene;
class SkeletonNode;
class Sprite;
class Touch;
}  // namespace hop

class View4 final : public LevelLayer {
 public:
  static hop::Scene* createScene();
  const char* typeName() const override { return "View4"; }

  bool onTouchBegan(hop::Touch& touch) override;
  void onTouchMoved(hop::Touch& touch) override;
  void onTouchEnded(hop::Touch& touch) override;

  static constexpr int kFoodCount = 8;
  static constexpr int kFoodsPerPage = 4;
  static constexpr int kLive = 255;     // the arrow that turns the page, a food that can be taken
  static constexpr int kDimmed = 150;   // the arrow that does nothing
  static constexpr float kPageShift = 900;
  static constexpr int kMealsToFinish = 3;
  static constexpr hop::Vec2 kMouthAt{394, 396};

  // The bunny's eating animations for food n (1 to 8): the first plays, the second follows.
  static const char* firstEatingAnimation(int food);
  static const char* secondEatingAnimation(int food);

  // Arrays are indexed from 0 here; food n is entry n - 1.
  hop::SkeletonNode* character = nullptr;
  hop::Sprite* table = nullptr;
  hop::Sprite* foodBacks[kFoodCount] = {};
  hop::Sprite* foodIcons[kFoodCount] = {};  // children of their backs
  hop::Sprite* rightArrow = nullptr;        // brings the second page
  hop::Sprite* leftArrow = nullptr;         // brings the first page back
  hop::Sprite* carriedFood = nullptr;       // no picture until a food is taken
  hop::Sprite* mouthMarker = nullptr;       // closeMarkers[1], scale 3

  int selectedFood = 0;  // 1-based number of the food in hand
  int mealsEaten = 0;
  bool draggingFood = false;
  int eatSoundId = 0;

 protected:
  bool createContent() override;
  // The mouth marker and the one hint of the screen.
  void topBarCreated() override;
  float firstUnlockDelay() const override { return 0.5f; }

 private:
  // An arrow tap: the live arrow is dimmed, the other made live, and all eight backs slide by
  // `shift` (back-in easing, 0.5 s); the screen re-arms 0.7 s later.
  void turnPage(hop::Sprite* tapped, hop::Sprite* other, float shift);
  void pickUp(int food, hop::Vec2 p);

  // The food has reached the mouth: it flies in, the bunny eats, and 8.2 s after it set off the
  // screen is armed again.
  void startMeal();
  void eatingStart();
  void mealEnd();
  // Stops the eating loop, or keeps it from starting when it has not started yet.
  void stopEatingSound();
};
