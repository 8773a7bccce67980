// The bath screen: construction and the arming of each step.
#include "activities/bath/view2.h"

#include "app/globals.h"
#include "frame/button_rule.h"
#include "frame/make_scene.h"
#include "hop/engine.h"
#include "hop/particle_system.h"
#include "hop/progress_bar.h"
#include "hop/random.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "kit/motion.h"
#include "toolkit/character_rig.h"
#include "toolkit/generator_class2.h"

using kit::numbered;

namespace act = hop::act;

namespace {
// One place for each entry of waterDrops, in the same order. The array takes its size from
// kDropCount, so a list that is too short still compiles and leaves the last drops at (0, 0).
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

bool View2::createContent() {
  animationNames = {"Idle_bath", "Idle_eb_bath", "Laugh_bath", "Look_down_bath", "Random_bath"};

  background = Gen.GetSprite(this, 1, "ZNV_280721_V2BG.png", {384, 512});
  showerHandle = Gen.GetSprite(this, 1, "ZNV_280721_V2Handle1.png", {679, 630});
  shower = Gen.GetSprite(this, 1, "ZNV_280721_V2Shower.png", {406, 883});
  character = Gen.GetSkeletonAnimation(this, 1, rig::characterSkeleton(CHARACTER_NO), {398, 54}, "Idle_eb_bath_eyr");
  rig::hideStandardSlots(character);
  // The sponge's foam, the brush's foam and the water slots start invisible; latherRub brings in
  // the two kinds of foam later.
  for (const char* pattern : {"S_b_%d", "So_b_%d", "Wd_%d"}) setAllSlots(pattern, 0);

  showerParticles = hop::ParticleSystem::create("ZNV_280721_V2ShowerPar.plist");
  showerParticles->setPosition(401, 951);
  // No water may fall yet; showerOn starts the particles with resetSystem.
  showerParticles->stopSystem();
  addChild(showerParticles);

  // Every drop runs down a little and starts again, each at a pace of its own; they stay
  // transparent until the bunny is wet.
  hop::Engine* e = hop::engine();
  for (hop::Sprite*& drop : waterDrops) {
    drop = Gen.GetSprite(this, 1, "ZNV_280721_LVLWaterDrop.png", kFirstBackAt);
    drop->setOpacity(0);
    // Without an engine there is no random source, so every drop takes the middle of the range.
    const float fall = e ? e->random().uniformReal(0.7f, 0.9f) : 0.8f;
    // The two moves cancel out, 25 down and 25 up while hidden, so a drop ends each cycle where it
    // began and does not creep down the screen.
    drop->run(act::forever(act::seq(act::moveBy(fall, {0, -25}), act::hide(), act::moveBy(0, {0, 25}),
                                    act::delay(0.2f), act::show())));
  }
  for (int i = 0; i < kDropCount; ++i) waterDrops[i]->setPosition(kDropAt[i]);

  for (int i = 0; i < kToolCount; ++i) {
    toolBacks[i] = Gen.GetSprite(this, 1, "ZNV_280721_V2ToolBck.png",
                                 kFirstBackAt + hop::Vec2{kBackSpacing * static_cast<float>(i), 0});
    toolIcons[i] = Gen.GetSprite(toolBacks[i], 1, numbered("ZNV_280721_V2Tool%d.png", i + 1), Gen.GetCenter(toolBacks[i]));
  }
  // A hidden picture that serves as a place: the tube is dragged onto it and the first hint points
  // to it.
  tubeTarget = Gen.GetSprite(this, 1, "CloseNormal.png", {265, 761});
  tubeTarget->setVisible(false);
  tubeTarget->setHitArea(true);

  progressBack = Gen.GetSprite(this, 0.7f, "ZNV_280721_LSPBBck.png", {424, 1700.0f + static_cast<float>(ToolPosI5)});
  progressBar = Gen.GetHorizontalProgress(progressBack, 1, "ZNV_280721_LSPBUp.png", Gen.GetCenter(progressBack));
  progress = {progressBack, progressBar};

  const char* const inHand[kToolCount] = {"ZNV_280721_V2UTool1.png", "ZNV_280721_V2UTool2.png",
                                           "ZNV_280721_V2UTool3.png", "ZNV_280721_V2UTool4.png"};
  for (int i = 0; i < kToolCount; ++i) {
    toolsInHand[i] = Gen.GetSprite(this, 1, inHand[i], frame::kParked);
    // The panel is filled in the order of the sprite arrays, so tools[1] and toolsInHand[1] are
    // both the sponge. The touch code uses one index for both.
    tools.tools.push_back({.back = toolBacks[i], .icon = toolIcons[i], .inHand = toolsInHand[i]});
  }
  return true;
}

// Wires the drag, the rubs and the step table to the sprites. It copies their pointers, so
// createContent must have filled them before.
void View2::topBarCreated() {
  rubMarker = closeMarkers[0];
  bodyMarker = closeMarkers[1];
  tubeDrag = {.carried = toolsInHand[0], .target = tubeTarget, .markerBox = false};

  // The bunny's body is the one piece each rubbing step works on; what a rub needs and when the
  // step is done are the levels of foam and water, not the marker's opacity.
  auto body = [this](int tool, hop::Vec2 offset) {
    return kit::Rubbing{.tool = toolsInHand[tool], .marker = rubMarker, .offset = offset, .targets = {bodyMarker}};
  };
  spongeRub = body(1, kSpongeOffset);
  brushRub = body(2, kBrushOffset);
  for (kit::Rubbing* lather : {&spongeRub, &brushRub}) {
    const int tool = lather == &spongeRub ? 1 : 2;
    // The first body part speaks for all six, because latherRub raises them by the same amount and
    // showerOff clears them together.
    lather->canRub = [this](int) { return foamLevels[0] <= kFoamFull; };
    lather->onRub = [this, tool](int) { latherRub(tool); };
    lather->finished = [this](int) { return foamLevels[0] >= kFoamFull; };
    lather->onDone = [this, tool] { lathered(tool); };
  }
  dryRub = body(3, kTowelOffset);
  // The first drop speaks for all of them in the same way: towelRub and rinse change every drop
  // alike.
  dryRub.canRub = [this](int) { return waterDrops[0]->opacity() >= kDry; };
  dryRub.onRub = [this](int) { towelRub(); };
  dryRub.finished = [this](int) { return waterDrops[0]->opacity() <= kDry; };
  // The flag is read when drying finishes, not now, and tells the second drying from the first. It
  // goes in by value because dried clears it.
  dryRub.onDone = [this] { dried(dragTowel2); };

  using kit::moveHint, kit::node, kit::tapHint;
  auto showerAt = [this](int opacity) { return [this, opacity] { shower->setOpacity(opacity); }; };
  // Each row holds a step, the action that arms it and its hint. Arming mostly means setting the
  // exact opacity that onTouchBegan or touchShower compares with, so a value changed here has to
  // change there too.
  steps = {{
      {kBringTube, [this] { toolBacks[0]->setOpacity(kArmed); }, moveHint(node(toolBacks[0]), node(tubeTarget))},
      {kTapTube,
       [this] {
         // The tap does not use the marker, but tubeArrived plays its effect at the marker's
         // position after the last tap.
         bodyMarker->setPosition(kBodyAt);
         toolsInHand[0]->setOpacity(kArmed);
       },
       tapHint(node(toolsInHand[0]))},
      {kLatherSponge,
       [this] {
         toolBacks[1]->setOpacity(kArmed);
         markBody();
       },
       moveHint(node(toolBacks[1]), node(bodyMarker))},
      {kShowerOn, showerAt(kShowerArmedOn), tapHint(node(shower))},
      {kShowerOff, showerAt(kShowerArmedOff), tapHint(node(shower))},
      {kDryTowel,
       [this] {
         // Lathering left the marker at scale 3, so it is stretched over the body again before the
         // towel can rub.
         markBody();
         toolBacks[3]->setOpacity(kArmed);
       },
       moveHint(node(toolBacks[3]), node(bodyMarker))},
      {kLatherBrush,
       [this] {
         markBody();
         toolBacks[2]->setOpacity(kArmed);
       },
       moveHint(node(toolBacks[2]), node(bodyMarker))},
      {kShowerOnAgain, showerAt(kShowerArmedOnAgain), tapHint(node(shower))},
      {kShowerOffAgain, showerAt(kShowerArmedOffAgain), tapHint(node(shower))},
      {kDryTowelAgain,
       [this] {
         markBody();
         // A value different from the first drying lets onTouchBegan set dragTowel2 instead of
         // dragTowel1, and so leads to the end of the level instead of the brush.
         toolBacks[3]->setOpacity(kTowelArmedAgain);
       },
       moveHint(node(toolBacks[3]), node(bodyMarker))},
  }};

  startIdleAnimations();
  // This only names the first step; AllTouchSet does the arming.
  taskStep = kBringTube;
}

void View2::markBody() {
  bodyMarker->setPosition(kBodyAt);
  bodyMarker->setScale(7, 14);
}

// Arms whatever taskStep holds at the time of the call, so callers set taskStep before they call
// or schedule this.
void View2::AllTouchSet() {
  LevelLayer::AllTouchSet();
  steps.arm(this, taskStep);
}
