// The bedtime screen: construction, the ambient sky, the two 3-second timers, leaving the screen.
#include "activities/bedtime/view3.h"

#include <string>

#include "app/globals.h"
#include "frame/button_rule.h"
#include "frame/make_scene.h"
#include "hop/audio.h"
#include "hop/engine.h"
#include "hop/particle_system.h"
#include "hop/random.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "kit/motion.h"
#include "kit/sounds.h"
#include "toolkit/character_rig.h"
#include "toolkit/generator_class2.h"

namespace act = hop::act;

using kit::numbered;

namespace {
constexpr hop::Vec2 kFirstToolBack{85, -54};
// Tool i's back goes to x 85 + 150 (i - 1), so the five stand at 85, 235, 385, 535 and 685.
constexpr float kToolSpacing = 150;
constexpr hop::Vec2 kClockIconNudge{5, 2};
}  // namespace

hop::Scene* View3::createScene() { return makeScreenScene<View3>(); }

bool View3::createContent() {
  animationNames = {"Hii", "Random_4", "Random_5", "Laugh_1", "Laugh_2", "Laugh_3", "Idle_eb"};

  // The night outside the window, behind the room picture.
  sky = Gen.GetSprite(this, 1, "ZNV_280721_V3BGBck.png", {384, 512});
  starParticles = hop::ParticleSystem::create("ZNV_280721_V3StarPar.plist");
  starParticles->setPosition(38, 1030);
  addChild(starParticles);
  // Only the first pass starts at (-7, 1136); every later one starts at (7, 1146).
  shootingStar = Gen.GetSprite(this, 0.5f, "ZNV_280721_V3ShootingStar.png", {-7, 1136});
  shootingStar->setRotation(40);
  shootingStar->run(act::forever(act::seq(act::spawn(act::moveTo(1.5f, {248, 807}), act::scaleTo(1.5f, 1.0f)),
                                          act::place({7, 1146}), act::scaleTo(0, 0.5f), act::delay(2.0f))));
  moon = Gen.GetSprite(this, 1, "ZNV_280721_V3BGMoon.png", {133, 1114});
  moon->run(frame::pulse(1.0f, 0.95f));

  background = Gen.GetSprite(this, 1, "ZNV_280721_V3BG.png", {384, 512});

  bedBack = Gen.GetSprite(this, 1, "ZNV_280721_V3BedBck.png", {631, 319});
  lamp = Gen.GetSprite(bedBack, 1, "ZNV_280721_V3LampLight.png", {-17, 765});
  musicTool = Gen.GetSprite(bedBack, 1, "ZNV_280721_V3UTool1.png", {121, 782});
  musicTool->setVisible(false);
  musicParticles = hop::ParticleSystem::create("ZNV_280721_V3MusicPar.plist");
  musicParticles->stopSystem();
  musicParticles->setPosition(29, 54);
  musicTool->addChild(musicParticles);
  clockShade = Gen.GetSprite(bedBack, 1, "ZNV_280721_V3ClockShade.png", {120, 706});
  clockShade->setVisible(false);
  clock = Gen.GetSprite(bedBack, 1, "ZNV_280721_V3Clock.png", {121, 755});
  clock->setVisible(false);
  clockHand = Gen.GetSprite(clock, 1, "ZNV_280721_V3ClockSpike.png", {48, 46});
  clockHand->setAnchorPoint({0.5f, 0.1f});
  clockDot = Gen.GetSprite(clock, 1, "ZNV_280721_V3ClockDot.png", {48, 48});

  character = Gen.GetSkeletonAnimation(bedBack, 0.7f, rig::characterSkeleton(CHARACTER_NO), {348, 460}, "Idle_eb");
  rig::hideStandardSlots(character);
  // The blanket and the bed's front edge cover the bunny.
  blanket = Gen.GetSprite(bedBack, 1, "ZNV_280721_V3BedRajai.png", Gen.GetCenter(bedBack));
  bedFront = Gen.GetSprite(bedBack, 1, "ZNV_280721_V3BedUp.png", Gen.GetCenter(bedBack));

  lampSwitch = Gen.GetSprite(this, 1, "CloseNormal.png", {60, 661});
  lampSwitch->setVisible(false);
  lampSwitch->setHitArea(true);
  lampSwitch->setScale(3, 5);
  duckSpot = Gen.GetSprite(this, 1, "ZNV_280721_V3UTool5.png", {579, 398});
  duckSpot->setVisible(false);
  duckSpot->setHitArea(true);

  for (int i = 1; i <= kToolCount; ++i) {
    const hop::Vec2 at{kFirstToolBack.x + kToolSpacing * static_cast<float>(i - 1), kFirstToolBack.y};
    toolBacks[i] = Gen.GetSprite(this, 1, "ZNV_280721_V2ToolBck.png", at);
    const hop::Vec2 nudge = i == kClock ? kClockIconNudge : hop::Vec2{0, 0};
    toolIcons[i] = Gen.GetSprite(toolBacks[i], 1, numbered("ZNV_280721_V3Btn%d.png", i), Gen.GetCenter(toolBacks[i]) + nudge);
  }

  // The night falls over everything so far, the tool panel included.
  darkness = Gen.GetSprite(this, 1, "ZNV_280721_V3LampBG.png", {384, 512});
  darkness->setOpacity(0);

  for (int i = 1; i <= kToolCount; ++i)
    toolsInHand[i] = Gen.GetSprite(this, 1, numbered("ZNV_280721_V3UTool%d.png", i), frame::kParked);

  startTimer(kRandomAnimKey);
  startTimer(kRandomSoundKey);

  // The hand ends on the bed, inside the drop target: a child who follows it sees the tune play.
  // (Ending on the music box's place on the bedside table, outside the target, showed a drop that
  // flies home.)
  Gen.SetMoveInstruction(this, toolBacks[kMusic]->position(), kDropMarkerAt, 0.5f);
  return true;
}

void View3::topBarCreated() {
  // Until this runs both pointers are null, so dropTarget is of use only afterwards. pickUpTool
  // moves the drop marker to the bed for the tools that use it.
  rubMarker = closeMarkers[0];
  dropMarker = closeMarkers[1];
  dropMarker->setScale(11, 6);
}

// Leaving in the middle of the music box or the alarm clock: the tune, the ticking or the alarm
// must not follow the child onto the next screen, and the background music comes back.
View3::~View3() {
  hop::Engine* e = hop::engine();
  if (!e) return;
  // Two flags are needed because the two states end apart: endStep clears this one, while the
  // background music comes back in the tidy-up, which runs on another node with its own delay.
  if (sequenceRunning_) e->audio().stop(loopSoundId);
  if (musicLowered_) e->audio().setVolume(soundID, static_cast<float>(MUSIC));
}

void View3::randomplayAnim1() { rig::randomplayAnim1(character, animationNames); }

void View3::RandomSound() {
  hop::Engine* e = hop::engine();
  if (!e) return;
  const int n = e->random().uniformInt(1, 10);
  kit::playAtMusicVolume(numbered("Char_Happy_SFX%d.mp3", n));
}

// (Re)starts a timer counting from now.
void View3::startTimer(const char* key) {
  // Removing the running entry first makes the next call come a full interval from now. The keys
  // are compared as text, and a key other than kRandomAnimKey gets the sound callback.
  unschedule(key);
  if (std::string(key) == kRandomAnimKey)
    schedule([this] { randomplayAnim1(); }, kTimerInterval, key);
  else
    schedule([this] { RandomSound(); }, kTimerInterval, key);
}

void View3::stopTimer(const char* key) { unschedule(key); }

hop::Vec2 View3::layerPointOf(const hop::Node* node) const { return kit::pointInLayer(this, node); }

// The music box and the clock are children of the bed and need converting; duckSpot is a child of
// the layer, so its position already fits. The pacifier and the toy share the default point on the
// bed.
hop::Vec2 View3::restingPoint(int tool) const {
  switch (tool) {
    case kMusic:
      return layerPointOf(musicTool);
    case kClock:
      return layerPointOf(clock);
    case kDuck:
      return duckSpot->position();
    default:
      return {575, 476};
  }
}

hop::Sprite* View3::dropTarget(int tool) const { return tool == kDuck ? duckSpot : dropMarker; }
