// The feeding screen: a meal, from the food flying into the mouth to the re-arming 8.2 s after it
// set off, and the celebration at the third meal.
//
// The eating loop is a tool sound: always started, at volume MUSIC, its id kept in eatSoundId.
// Everything else here follows the button sound rule (only with MUSIC on, id into MuteSnd2).
#include "activities/feeding/view4.h"

#include "app/globals.h"
#include "frame/button_rule.h"
#include "hop/audio.h"
#include "hop/engine.h"
#include "hop/particle_system.h"
#include "hop/random.h"
#include "hop/skeleton_data.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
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
}  // namespace

void View4::startMeal() {
  draggingFood = false;
  carriedFood->run(act::seq(act::moveTo(kFlight, mouthMarker->position()), act::place(frame::kParked),
                            act::call([this] { eatingStart(); }), act::delay(kEating),
                            act::call([this] { mealEnd(); }), act::delay(kAfterMeal),
                            act::call([this] { scheduleAllTouchSet(kRearm); })));
}

void View4::eatingStart() {
  // The loop waits as long as the apple's first animation, whatever the food.
  const hop::Animation* apple = character->findAnimation(firstEatingAnimation(1));
  const float wait = apple ? apple->duration() : 0;
  background->run(act::seq(act::delay(wait), act::call([this] {
                             hop::Engine* e = hop::engine();
                             if (e) eatSoundId = e->audio().play(kEatingSound, true, static_cast<float>(MUSIC));
                           }))
                      .tag(kEatingSoundStartTag));

  character->setAnimation(rig::kTrack, firstEatingAnimation(selectedFood), false);
  character->addAnimation(rig::kTrack, secondEatingAnimation(selectedFood), false, 0);
  character->addAnimation(rig::kTrack, "Eat_full", false, 0);
  character->addAnimation(rig::kTrack, "Idle_eb", true, 0);

  if (selectedFood == kCorn) {
    const hop::Vec2 mouth = mouthMarker->position();
    background->run(act::seq(act::delay(kCobThrownAfter), act::call([this, mouth] {
                               Gen.GetSprite(this, 1, kCornCob, mouth, 0)->run(act::moveBy(0.5f, {kPageShift, 0}));
                             })));
  }
}

void View4::mealEnd() {
  stopEatingSound();
  ++mealsEaten;
  foodIcons[selectedFood - 1]->setVisible(true);
  Gen.PlayCompPar(this, mouthMarker->position(), true);
  if (mealsEaten == kMealsToFinish) celebrate();
}

void View4::celebrate() {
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

void View4::stopEatingSound() {
  background->stopActionByTag(kEatingSoundStartTag);
  if (hop::Engine* e = hop::engine()) e->audio().stop(eatSoundId);
}
