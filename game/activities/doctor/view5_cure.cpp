// The doctor's second row: the thermometer, the injection, the tablet and the glass of water, and
// the completion after the water.
#include <string>

#include "activities/doctor/view5.h"
#include "hop/audio.h"
#include "hop/engine.h"
#include "hop/label.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "kit/completion.h"
#include "kit/motion.h"
#include "kit/sounds.h"
#include "toolkit/character_rig.h"
#include "toolkit/generator_class2.h"

namespace act = hop::act;
using kit::playAtMusicVolume;

namespace {
// Where each tool glides once its drop is accepted, so the treatment looks the same wherever in
// the area the finger was. The sparkle plays at dropMarker instead, so moving one of these points
// does not move it.
constexpr hop::Vec2 kThermometerAt{465, 253};
constexpr hop::Vec2 kSyringeAt{570, 231};
constexpr hop::Vec2 kTabletSwallowedAt{383, 357};
constexpr hop::Vec2 kGlassAt{452, 430};

// Both ends are included: from 2 to 5 at 0.4 s gives four pictures and 1.6 s of animation. Callers
// set their waits to match, so a changed range or speed needs the wait beside it changed too.
hop::FrameAnimation frames(const char* pattern, int from, int to, float perFrame) {
  hop::FrameAnimation a;
  for (int n = from; n <= to; ++n) a.pictures.push_back(kit::numbered(pattern, n));
  a.delayPerUnit = perFrame;
  return a;
}
}  // namespace

// --- thermometer -------------------------------------------------------------------------------

void View5::moveThermometer(hop::Vec2 p) {
  if (!thermometerDrop.follow(p)) return;
  hop::Sprite* thermometer = toolsInHand[5];
  // Ends the dragging before the sequence starts, otherwise further finger moves would pull
  // against it and could start it twice. Tool 5 is flag 6 here, because flag 4 belongs to the bone
  // piece.
  toolActive(kThermometerTool) = false;
  character->setAnimation(rig::kTrack, "Thermometer", true);

  // The display counts on from doneCount, one degree every 0.05 s, and keeps the last number.
  act::Action count = act::seq(act::delay(0.05f), act::call([this] {
                                 ++doneCount;
                                 thermometerLabel->setString(std::to_string(doneCount));
                               }));
  // The count takes 104 x 0.05 = 5.2 s, and the 5.3 s wait lets it finish before the sound stops
  // and the thermometer leaves. Raising kThermometerTop needs a longer wait here.
  thermometer->run(act::seq(
      act::moveTo(0.5f, kThermometerAt), act::delay(0.1f), act::call([this, count] {
        // The id is kept in a member because the sound is stopped by a later call of this
        // sequence.
        thermometerSoundId = playAtMusicVolume("ZNV_280721_V5ThermometerSfx.mp3", true);
        thermometerLabel->run(act::repeat(count, kThermometerTop));
      }),
      act::delay(5.3f), act::call([this] {
        if (hop::Engine* e = hop::engine()) e->audio().stop(thermometerSoundId);
        Gen.PlayCompPar(this, dropMarker->position(), true);
        character->setAnimation(rig::kTrack, "Idle_eb", true);
      }),
      toolHome(kThermometerTool, [this] { nextStep(kInjection, 0.2f); })));
}

// --- injection ---------------------------------------------------------------------------------

void View5::moveSyringe(hop::Vec2 p) {
  if (!syringeDrop.follow(p)) return;
  hop::Sprite* syringe = toolsInHand[6];
  toolActive(kSyringeTool) = false;
  syringe->run(act::seq(
      act::moveTo(0.5f, kSyringeAt), act::call([this] {
        playAtMusicVolume("ZNV_280721_V5Injection.mp3");
        character->setAnimation(rig::kTrack, "Injection", true);
      }),
      act::spawn(act::seq(act::animate(frames("ZNV_280721_V5UTool6A%d.png", 1, 5, 0.3f)),
                          act::call([this] { character->setAnimation(rig::kTrack, "Idle_eb", true); })),
                 act::delay(1.5f)),
      act::call([this] { Gen.PlayCompPar(this, dropMarker->position(), true); }),
      toolHome(kSyringeTool, [this] { nextStep(kTablet, 0.2f); })));
}

// --- tablet ------------------------------------------------------------------------------------

void View5::moveTablet(hop::Vec2 p) {
  if (!tabletDrop.follow(p)) return;
  hop::Sprite* tablet = toolsInHand[7];
  toolActive(kTabletTool) = false;
  character->setAnimation(rig::kTrack, "Medicin", true);
  playAtMusicVolume("ZNV_280721_V5TabletEatSFX.mp3");
  // The water is armed on its own clock, whether or not the tablet is down yet.
  nextStep(kWater, 1.2f);
  hop::Sprite* icon = toolIcons[7];
  // Swallowed, the tablet stays where it went, at scale 0.
  tablet->run(act::seq(act::delay(0.1f), act::spawn(act::moveTo(1.0f, kTabletSwallowedAt), act::scaleTo(1.0f, 0)),
                       act::delay(0.1f), act::call([this, icon] {
                         character->setAnimation(rig::kTrack, "Idle_eb", true);
                         Gen.PlayCompPar(this, dropMarker->position(), true);
                         icon->setVisible(true);
                       })));
}

// --- water -------------------------------------------------------------------------------------

void View5::moveGlass(hop::Vec2 p) {
  if (!glassDrop.follow(p)) return;
  hop::Sprite* glass = toolsInHand[8];
  toolActive(kGlassTool) = false;

  // Runs once the glass has tipped. The water plays its own sequence next to the glass's: four
  // pictures at 0.4 s, 1.6 s in all, then it hides and the sparkle follows.
  auto drink = [this, glass] {
    glassWater->setPicture("ZNV_280721_V5UTool8A2.png");
    playAtMusicVolume("ZNV_280721_V5WaterDrinkSnd.mp3");
    Gen.PlayParAny(glass, "ZNV_280721_V5WaterPar.plist", {8, 110}, false, 1, 1.2f, 90);
    glassWater->run(act::seq(act::animate(frames("ZNV_280721_V5UTool8A%d.png", 2, 5, 0.4f)), act::hide(),
                             act::call([this] { Gen.PlayCompPar(this, dropMarker->position(), true); })));
  };
  // The 1.7 s wait outlasts the 1.6 s of drinking, so the glass turns upright only after the water
  // is gone. This is the last step, so the flight home ends in complete() and not in nextStep().
  glass->run(act::seq(act::moveTo(0.5f, kGlassAt),
                      act::call([this] { character->setAnimation(rig::kTrack, "Water_drink", true); }),
                      act::rotateTo(0.3f, -90), act::call(drink), act::delay(1.7f),
                      act::call([this] { character->setAnimation(rig::kTrack, "Idle_eb", true); }),
                      act::rotateTo(0.3f, 0), toolHome(kGlassTool, [this] { complete(); })));
}

// --- completion --------------------------------------------------------------------------------

void View5::complete() {
  // Takes the second row down by the same 500 that swapPanelRows() raised it; the two distances
  // belong together.
  for (int i = 5; i <= 8; ++i) toolBacks[i]->run(act::moveBy(0.5f, {0, -500}).ease(hop::Ease::backIn));
  // Once the panel has gone: the celebration a second later, Next half a second after that.
  background->run(act::seq(act::delay(0.5f), act::call([this] { kit::finishLevel(*this, 1.0f, 1.5f); })));
}
