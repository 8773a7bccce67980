/*
 * Ends a level with two independent timers: one starts the sounds and particles, the other brings
 * in the Next button. Both run as actions on nodes, so the calls return at once and the effects
 * follow later.
 */
#include "kit/completion.h"

#include "app/globals.h"
#include "frame/button_rule.h"
#include "frame/level_layer.h"
#include "hop/actions.h"
#include "hop/easing.h"
#include "hop/engine.h"
#include "hop/particle_system.h"
#include "hop/random.h"
#include "hop/sprite.h"
#include "kit/sounds.h"

namespace act = hop::act;

namespace kit {

void celebrate(hop::Node* layer, hop::Node* runner, float delay) {
  runner->run(act::seq(act::delay(delay), act::call([layer] {
                         hop::Engine* e = hop::engine();
                         if (MUSIC == 1 && e) {
                           // A draw of 1 picks the first voice, 2 the second; with MUSIC off
                           // nothing is drawn.
                           const int voice = e->random().uniformInt(1, 2);
                           playGated(kCheerVoices[voice == 1 ? 0 : 1]);
                           playGated(kFanfareSound);
                         }
                         hop::ParticleSystem* burst = hop::ParticleSystem::create(kCelebrationParticles);
                         burst->setPosition(kCelebrationAt.x, kCelebrationAt.y);
                         layer->addChild(burst, kCelebrationZOrder);
                       })));
}

hop::Vec2 nextButtonPlace() { return {700, 950.0f + static_cast<float>(BtnPosI5)}; }

void showNextButton(hop::Sprite* next, hop::Vec2 at, float delay) {
  // Placing and arming must precede the pulse: it never ends, so no later step would run.
  next->run(act::seq(
      act::delay(delay), act::place(at), act::fadeTo(0, frame::kArmed),
      act::forever(act::seq(act::scaleTo(0.2f, 0.7f), act::scaleTo(0.5f, 1.0f).ease(hop::Ease::elasticOut(0.3f))))));
}

// Both delays count from this call: 1 and 3 bring Next after 3 s, not 4.
void finishLevel(LevelLayer& level, float celebrationDelay, float nextDelay) {
  celebrate(&level, level.background, celebrationDelay);
  showNextButton(level.nextButton, nextButtonPlace(), nextDelay);
}

}  // namespace kit
