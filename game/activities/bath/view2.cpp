// The bath screen: construction and the arming of each step.
#include "activities/bath/view2.h"

#include <cstdio>

#include "app/globals.h"
#include "frame/button_rule.h"
#include "frame/make_scene.h"
#include "hop/engine.h"
#include "hop/particle_system.h"
#include "hop/progress_bar.h"
#include "hop/random.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "toolkit/character_rig.h"
#include "toolkit/generator_class2.h"

namespace act = hop::act;

namespace {
std::string numbered(const char* pattern, int n) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, pattern, n);
  return buffer;
}

constexpr hop::Vec2 kDropAt[View2::kDropCount] = {
    {220, 813}, {303, 815}, {271, 751}, {227, 677}, {351, 680}, {301, 647}, {308, 565}, {371, 563}, {437, 562},
    {497, 542}, {477, 817}, {563, 829}, {531, 798}, {454, 751}, {580, 744}, {508, 705}, {443, 651}, {509, 609},
    {487, 657}, {288, 504}, {518, 502}, {399, 482}, {399, 404}, {341, 521}, {453, 520}, {243, 441}, {549, 449},
    {322, 359}, {258, 353}, {483, 357}, {552, 359}, {519, 328}, {289, 320}, {348, 280}, {436, 281}, {394, 249},
    {346, 224}, {453, 226}, {352, 157}, {480, 153}, {328, 126}, {462, 118}, {394, 120}, {415, 169}};

// The first back sits at (140, -54); each next one 160 to the right.
constexpr hop::Vec2 kFirstBackAt{140, -54};
constexpr float kBackSpacing = 160;
constexpr hop::Vec2 kBodyAt{395, 410};
}  // namespace

hop::Scene* View2::createScene() { return makeScreenScene<View2>(); }

bool View2::init() {
  initLevelFrame();
  animationNames = {"Idle_bath", "Idle_eb_bath", "Laugh_bath", "Look_down_bath", "Random_bath"};

  background = Gen.GetSprite(this, 1, "ZNV_280721_V2BG.png", {384, 512});
  showerHandle = Gen.GetSprite(this, 1, "ZNV_280721_V2Handle1.png", {679, 630});
  shower = Gen.GetSprite(this, 1, "ZNV_280721_V2Shower.png", {406, 883});
  character = Gen.GetSkeletonAnimation(this, 1, rig::characterSkeleton(CHARACTER_NO), {398, 54}, "Idle_eb_bath_eyr");
  rig::hideStandardSlots(character);
  for (const char* pattern : {"S_b_%d", "So_b_%d", "Wd_%d"})
    for (int k = 1; k <= kBodyParts; ++k) rig::hideSlot(character, numbered(pattern, k));

  showerParticles = hop::ParticleSystem::create("ZNV_280721_V2ShowerPar.plist");
  showerParticles->setPosition(401, 951);
  showerParticles->stopSystem();
  addChild(showerParticles);

  // Every drop runs down a little and starts again, each at a pace of its own; they stay
  // transparent until the bunny is wet.
  hop::Engine* e = hop::engine();
  for (hop::Sprite*& drop : waterDrops) {
    drop = Gen.GetSprite(this, 1, "ZNV_280721_LVLWaterDrop.png", kFirstBackAt);
    drop->setOpacity(0);
    const float fall = e ? e->random().uniformReal(0.7f, 0.9f) : 0.8f;
    drop->run(act::forever(act::seq(act::moveBy(fall, {0, -25}), act::hide(), act::moveBy(0, {0, 25}),
                                    act::delay(0.2f), act::show())));
  }
  for (int i = 0; i < kDropCount; ++i) waterDrops[i]->setPosition(kDropAt[i]);

  for (int i = 0; i < kToolCount; ++i) {
    toolBacks[i] = Gen.GetSprite(this, 1, "ZNV_280721_V2ToolBck.png",
                                 kFirstBackAt + hop::Vec2{kBackSpacing * static_cast<float>(i), 0});
    toolIcons[i] = Gen.GetSprite(toolBacks[i], 1, numbered("ZNV_280721_V2Tool%d.png", i + 1), Gen.GetCenter(toolBacks[i]));
  }
  tubeTarget = Gen.GetSprite(this, 1, "CloseNormal.png", {265, 761});
  tubeTarget->setVisible(false);

  progressBack = Gen.GetSprite(this, 0.7f, "ZNV_280721_LSPBBck.png", {424, 1700.0f + static_cast<float>(ToolPosI5)});
  progressBar = Gen.GetHorizontalProgress(progressBack, 1, "ZNV_280721_LSPBUp.png", Gen.GetCenter(progressBack));

  const char* const inHand[kToolCount] = {"ZNV_280721_V2UTool1.png", "ZNV_280721_V2UTool2.png",
                                           "ZNV_280721_V2UTool3.png", "ZNV_280721_V2UTool4.png"};
  for (int i = 0; i < kToolCount; ++i) toolsInHand[i] = Gen.GetSprite(this, 1, inHand[i], frame::kParked);

  createTopBar();
  rubMarker = closeMarkers[0];
  bodyMarker = closeMarkers[1];

  startIdleAnimations();
  taskStep = kBringTube;
  lockTouches(0.75f);
  return true;
}

void View2::markBody() {
  bodyMarker->setPosition(kBodyAt);
  bodyMarker->setScale(7, 14);
}

void View2::AllTouchSet() {
  LevelLayer::AllTouchSet();
  auto moveHint = [this](const hop::Node* from, const hop::Node* to) {
    Gen.SetMoveInstruction(this, from->position(), to->position(), 0);
  };
  auto tapHint = [this](const hop::Node* at) { Gen.SetScaleInstruction(this, at->position(), 0); };

  switch (taskStep) {
    case kBringTube:
      toolBacks[0]->setOpacity(kArmed);
      moveHint(toolBacks[0], tubeTarget);
      break;
    case kTapTube:
      bodyMarker->setPosition(kBodyAt);
      toolsInHand[0]->setOpacity(kArmed);
      tapHint(toolsInHand[0]);
      break;
    case kLatherSponge:
      toolBacks[1]->setOpacity(kArmed);
      markBody();
      moveHint(toolBacks[1], bodyMarker);
      break;
    case kShowerOn:
      shower->setOpacity(kShowerArmedOn);
      tapHint(shower);
      break;
    case kShowerOff:
      shower->setOpacity(kShowerArmedOff);
      tapHint(shower);
      break;
    case kDryTowel:
      markBody();
      toolBacks[3]->setOpacity(kArmed);
      moveHint(toolBacks[3], bodyMarker);
      break;
    case kLatherBrush:
      markBody();
      toolBacks[2]->setOpacity(kArmed);
      moveHint(toolBacks[2], bodyMarker);
      break;
    case kShowerOnAgain:
      shower->setOpacity(kShowerArmedOnAgain);
      tapHint(shower);
      break;
    case kShowerOffAgain:
      shower->setOpacity(kShowerArmedOffAgain);
      tapHint(shower);
      break;
    case kDryTowelAgain:
      markBody();
      toolBacks[3]->setOpacity(kTowelArmedAgain);
      moveHint(toolBacks[3], bodyMarker);
      break;
    default:
      break;
  }
}
