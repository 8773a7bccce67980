// The bedtime screen's sleep sequences (one shape for all six ways, see sleep_sequence.h), the
// alarm clock's ring and the completion.
#include <vector>

#include "activities/bedtime/sleep_sequence.h"
#include "activities/bedtime/view3.h"
#include "app/globals.h"
#include "frame/button_rule.h"
#include "hop/audio.h"
#include "hop/engine.h"
#include "hop/particle_system.h"
#include "hop/skeleton_data.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "kit/completion.h"
#include "kit/sounds.h"
#include "toolkit/character_rig.h"
#include "toolkit/generator_class2.h"

namespace act = hop::act;

namespace {
using kit::playAtMusicVolume;

void stopSound(int id) {
  if (hop::Engine* e = hop::engine()) e->audio().stop(id);
}

// SlotChange::keep matches neither test, so the slot stays as it is.
void setSlot(hop::SkeletonNode* character, const char* slot, SlotChange change) {
  if (change == SlotChange::hide) rig::hideSlot(character, slot);
  if (change == SlotChange::show) rig::showSlot(character, slot);
}

constexpr float kCelebrationDelay = 1.0f;
constexpr float kNextButtonDelay = 1.5f;
constexpr float kTickAfter = 3.0f;
constexpr float kHandTurn = 3.0f;
}  // namespace

// The chain lives on runner, so stopping that node's actions midway would also lose the end step,
// which re-arms the trigger and restarts the timers. The lamp passes the bunny as runner, a
// dropped tool passes itself.
void View3::runSleepSequence(const SleepMember& m, hop::Node* runner, act::Action lead) {
  sequenceRunning_ = true;
  // The steps run long after this method has returned and keep only this pointer, so the member
  // must outlive the chain.
  const SleepMember* member = &m;
  std::vector<act::Action> chain{lead, act::call([this, member] { sleepStep(*member); })};
  if (m.playsMusic) {
    // The music box plays first; the rest of the sleep step follows a moment later.
    chain.push_back(act::delay(bedtime::kMusicLead));
    chain.push_back(act::call([this, member] { fallAsleep(*member); }));
  }
  // The sleep time counts from fallAsleep. With the music box the wake step therefore comes 0.4 s
  // + sleepTime after the sleep step, otherwise just sleepTime after it.
  chain.push_back(act::delay(m.sleepTime));
  chain.push_back(act::call([this, member] { wakeStep(*member); }));
  chain.push_back(act::delay(bedtime::kWakeToEnd));
  chain.push_back(act::call([this, member] { endStep(*member); }));
  runner->run(act::seqOf(chain));
}

void View3::sleepStep(const SleepMember& m) {
  // The entries are pointers to fields of View3, looked up on this screen when the step runs; an
  // empty entry is nullptr and is skipped.
  for (hop::Sprite* View3::*prop : m.props)
    if (prop) (this->*prop)->setVisible(true);
  if (m.playsMusic) {
    if (hop::Engine* e = hop::engine()) e->audio().setVolume(soundID, 0);
    // Tells the destructor to turn the music up again if the child leaves before the tidy-up has
    // done it.
    musicLowered_ = true;
    loopSoundId = playAtMusicVolume(bedtime::kMusicSound);
    musicParticles->resetSystem();
    // The chain calls fallAsleep itself after the lead; going on from here would run it twice.
    return;
  }
  fallAsleep(m);
}

void View3::fallAsleep(const SleepMember& m) {
  if (m.putsLightOut) lightOut();
  setSlot(character, bedtime::kPacifierSlot, m.pacifier);
  if (m.hidesToy) rig::hideSlot(character, bedtime::kToySlot);
  if (m.yawnSound && !m.yawnSoundAfterFirst) playAtMusicVolume(bedtime::kYawnSound);

  // Counts the names before the first nullptr and stops at four, so a full list needs no end mark.
  int count = 0;
  while (count < 4 && m.animations[count]) ++count;
  // With three names the first plays once, the second is queued once and the third loops until
  // wakeStep replaces it. A single name is both first and last, so it loops at once.
  for (int n = 0; n < count; ++n) {
    const bool loop = n == count - 1;
    if (n == 0)
      character->setAnimation(rig::kTrack, m.animations[n], loop);
    else
      character->addAnimation(rig::kTrack, m.animations[n], loop, 0);
  }
  if (m.yawnSound && m.yawnSoundAfterFirst) {
    // An animation that is not found gives a wait of 0, and the yawn then sounds at once. The wait
    // is an action of its own on the bunny and does not lengthen the chain.
    const hop::Animation* first = character->findAnimation(m.animations[0]);
    const float wait = first ? first->duration() : 0.0f;
    character->run(act::seq(act::delay(wait), act::call([] { playAtMusicVolume(bedtime::kYawnSound); })));
  }
  if (m.ringsClock) ringClock();
}

void View3::lightOut() {
  lamp->setPicture(bedtime::kLampUnlit);
  darkness->run(act::fadeIn(bedtime::kDarknessFade));
}

// Setting the wake animation ends the looping sleep, and the idle loop is queued behind it. The
// lamp picture changes 0.25 s later, halfway through the 0.5 s in which the darkness fades.
void View3::wakeStep(const SleepMember& m) {
  playAtMusicVolume(bedtime::kWakeSound);
  character->setAnimation(rig::kTrack, m.wakeAnimation, false);
  character->addAnimation(rig::kTrack, "Idle_eb", true, 0);
  hop::Sprite* lit = lamp;
  lamp->run(act::seq(act::delay(bedtime::kLampLitAfter), act::call([lit] { lit->setPicture(bedtime::kLampLit); })));
  darkness->run(act::fadeOut(bedtime::kDarknessFade));
  // Also keeps trigger 0 out of the tidy-up: index 0 of toolIcons is unused and null, so a member
  // for the lamp needs a negative delay.
  if (m.tidyDelay < 0) return;

  const SleepMember* member = &m;
  // Run on the background, apart from the chain, so the delay neither holds up the end step nor
  // has to be shorter than the 1.5 s before it.
  background->run(act::seq(act::delay(m.tidyDelay), act::call([this, member] {
                             if (member->playsMusic) {
                               // Back to what the sound switch says: with sound off it stays silent.
                               if (hop::Engine* e = hop::engine()) e->audio().setVolume(soundID, static_cast<float>(MUSIC));
                               musicLowered_ = false;
                             }
                             for (hop::Sprite* View3::*prop : member->props)
                               if (prop) (this->*prop)->setVisible(false);
                             toolIcons[member->trigger]->setVisible(true);
                           })));
}

void View3::endStep(const SleepMember& m) {
  // From here on the destructor leaves loopSoundId alone.
  sequenceRunning_ = false;
  startTimer(kRandomSoundKey);
  Gen.PlayCompPar(this, layerPointOf(character), false);
  startTimer(kRandomAnimKey);
  // A member that left the toy in place keeps its slots as fallAsleep set them.
  if (m.hidesToy) {
    rig::showSlot(character, bedtime::kToySlot);
    rig::showSlot(character, bedtime::kPacifierSlot);
  }
  // The test is for equality, so the celebration starts once, at the third sequence, and not again
  // at a later one.
  if (++doneCount == bedtime::kDoneForCelebration) {
    kit::finishLevel(*this, kCelebrationDelay, kNextButtonDelay);
  }
  // The hit tests ask for exactly kArmed, so the trigger answers again only when this fade from
  // kInUse has finished. The fade takes 0.2 s, as long as the delay before AllTouchSet.
  hop::Sprite* trigger = m.trigger == 0 ? lampSwitch : toolBacks[m.trigger];
  trigger->run(act::fadeTo(bedtime::kRearmFade, frame::kArmed));
  scheduleAllTouchSet(bedtime::kRearmDelay);
}

// The hand goes round once to the ticking, then the alarm rings while the clock jumps and shakes.
void View3::ringClock() {
  // Counted from the call, the ticking starts at 3 s, the alarm at 6 s, and the alarm stops at 7.1
  // s, after a squash of 0.1 s and a jump of 1 s.
  clockHand->run(act::seq(
      act::delay(kTickAfter), act::call([this] { loopSoundId = playAtMusicVolume(bedtime::kTickSound, true); }),
      act::rotateBy(kHandTurn, 360), act::call([this] {
        // Both sounds share loopSoundId, so the ticking has to be stopped before the alarm's id
        // overwrites it.
        stopSound(loopSoundId);
        loopSoundId = playAtMusicVolume(bedtime::kAlarmSound, true);
        // Shrinks for 0.5 s and grows for 0.5 s, so the shade is smallest about when the clock is
        // highest.
        clockShade->run(act::seq(act::scaleTo(0.5f, 0.7f), act::scaleTo(0.5f, 1.0f)));
        // One shake takes 0.08 s and ends upright; ten take 0.8 s and are over before the 1 s jump
        // lands.
        const act::Action shake = act::seq(act::rotateTo(0.02f, -10), act::rotateTo(0.02f, 0), act::rotateTo(0.02f, 10),
                                            act::rotateTo(0.02f, 0));
        clock->run(act::seq(act::scaleTo(0.1f, 1.0f, 0.8f),
                            act::spawn(act::scaleTo(0.5f, 1.0f), act::jumpBy(1.0f, {0, 0}, 130, 1), act::repeat(shake, 10)),
                            act::call([this] { stopSound(loopSoundId); })));
      })));
}
