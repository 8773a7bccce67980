// The feeding screen: a meal, from the food flying into the mouth to the re-arming 8.2 s after it
// set off, and the celebration at the third meal.
//
// The eating loop is a tool sound: always started, at volume MUSIC, its id kept in eatSoundId.
// Everything else here follows the button sound rule (only with MUSIC on, id into MuteSnd2).
#include "activities/feeding/view4.h"

#include "hop/audio.h"
#include "hop/engine.h"
#include "hop/skeleton_data.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "kit/completion.h"
#include "kit/motion.h"
#include "kit/sounds.h"
#include "toolkit/character_rig.h"
#include "toolkit/generator_class2.h"

namespace act = hop::act;

namespace {
constexpr const char* kEatingSound = "ZNV_280721_V4EatingSFX.mp3";
constexpr const char* kCornCob = "ZNV_280721_V4UCorn.png";
constexpr int kCorn = 3;
// The pause before the eating loop that Next may still have to cancel.
constexpr int kEatingSoundStartTag = 4401;

constexpr float kFlight = 0.5f;
constexpr float kEating = 5.0f;
constexpr float kAfterMeal = 2.5f;
constexpr float kRearm = 0.2f;
constexpr float kCobThrownAfter = 4.6f;
constexpr hop::Vec2 kCobThrow{900, 0};  // off the screen to the right
}  // namespace

void View4::startMeal() {
  draggingFood = false;
  carriedFood->run(act::seq(act::moveTo(kFlight, mouthMarker->position()), kit::park(),
                            act::call([this] { eatingStart(); }), act::delay(kEating),
                            act::call([this] { mealEnd(); }), act::delay(kAfterMeal),
                            act::call([this] { scheduleAllTouchSet(kRearm); })));
}

void View4::eatingStart() {
  // The loop waits as long as the apple's first animation, whatever the food.
  const hop::Animation* apple = character->findAnimation(firstEatingAnimation(1));
  const float wait = apple ? apple->duration() : 0;
  background->run(
      act::seq(act::delay(wait), act::call([this] { eatSoundId = kit::playAtMusicVolume(kEatingSound, true); }))
          .tag(kEatingSoundStartTag));

  character->setAnimation(rig::kTrack, firstEatingAnimation(selectedFood), false);
  character->addAnimation(rig::kTrack, secondEatingAnimation(selectedFood), false, 0);
  character->addAnimation(rig::kTrack, "Eat_full", false, 0);
  character->addAnimation(rig::kTrack, "Idle_eb", true, 0);

  if (selectedFood == kCorn) {
    const hop::Vec2 mouth = mouthMarker->position();
    background->run(act::seq(act::delay(kCobThrownAfter), act::call([this, mouth] {
                               Gen.GetSprite(this, 1, kCornCob, mouth, 0)->run(act::moveBy(0.5f, kCobThrow));
                             })));
  }
}

void View4::mealEnd() {
  stopEatingSound();
  ++mealsEaten;
  foodIcons[selectedFood - 1]->setVisible(true);
  Gen.PlayCompPar(this, mouthMarker->position(), true);
  // Only the third meal celebrates; later ones count but stay quiet.
  if (mealsEaten == kMealsToFinish) kit::finishLevel(*this, 1.0f, 1.5f);
}

void View4::stopEatingSound() {
  background->stopActionByTag(kEatingSoundStartTag);
  if (hop::Engine* e = hop::engine()) e->audio().stop(eatSoundId);
}
