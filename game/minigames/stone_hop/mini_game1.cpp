// The stone-hop screen: construction and carrot spawning.
#include "minigames/stone_hop/mini_game1.h"

#include <cstdio>
#include <string>

#include "app/globals.h"
#include "frame/make_scene.h"
#include "hop/engine.h"
#include "hop/random.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "toolkit/character_rig.h"
#include "toolkit/generator_class2.h"

namespace act = hop::act;

namespace {
constexpr const char* kCarrotPicture = "ZNV_280721_Mini1Carrot.png";
// The arrow pad: pictures only, below the pond.
constexpr hop::Vec2 kPadAt[] = {{653, -298}, {653, -430}, {730, -363}, {585, -363}};
// Equal to kMarkerOffset, so after a landing the hit-box marker sits exactly where that stone's
// carrot stands, which is what Collect's overlap test relies on.
constexpr hop::Vec2 kCarrotOffset{0, 50};
}  // namespace

hop::Scene* MiniGame1::createScene() { return makeScreenScene<MiniGame1>(); }

bool MiniGame1::createContent() {
  carrotCount = 0;
  carrotTarget = minigame::kStoneHopRules.carrotTarget;
  // The clock starts as 1 minute plus 60 seconds, 120 s in all.
  timerMinutes = 1;
  timerSeconds = 60;
  jumperStone = kStartStone;

  background = Gen.GetSprite(this, 1, "ZNV_280721_Mini1BG.png", {384, 512});
  for (int n = 0; n < kStoneCount; ++n) {
    stones[n] = Gen.GetSprite(this, 1, "ZNV_280721_Mini1Stone.png", kStoneAt[n]);
    stones[n]->setTag(0);
  }

  // Stone 8 is kStoneAt[7], {374, 389}, so the bunny starts at {375, 425}. That is the bottom
  // row's y in the hop tests: a first swipe down ends in the water.
  const hop::Vec2 start = kStoneAt[kStartStone - 1];
  character = Gen.GetSkeletonAnimation(this, 0.25f, rig::characterSkeleton(CHARACTER_NO), start + kJumperOffset,
                                       "Idle_eb");
  // Carrots are added later at z-order 0; this keeps the bunny in front of them.
  character->setLocalZOrder(1);
  rig::hideStandardSlots(character);

  // Never shown: it hops along with the bunny and only its bounding box matters, to Collect.
  hitBoxMarker = Gen.GetSprite(this, 3, "CloseNormal.png", start + kMarkerOffset);
  hitBoxMarker->setVisible(false);
  hitBoxMarker->setHitArea(true);

  for (int n = 0; n < 4; ++n) {
    char picture[48];
    std::snprintf(picture, sizeof picture, "ZNV_280721_Mini1Btn%d.png", n + 1);
    pads[n] = Gen.GetSprite(this, 1, picture, kPadAt[n]);
  }

  createFrame();
  return true;
}

void MiniGame1::topBarCreated() {
  touchFollower = closeMarkers[0];
  hint = Gen.GetSprite(this, 1, "ZNV_280721_Mini1Hint.png", {150, 100});
  startHint();
  schedule([this] { CarrotCreate(); }, 0.5f, kCarrotCreateKey);
  startClock();
}

// Either attempt may be refused by placeCarrot, so one tick adds zero, one or two carrots.
void MiniGame1::CarrotCreate() {
  hop::Engine* e = hop::engine();
  if (!e) return;
  hop::Random& random = e->random();
  const int first = random.uniformInt(1, kStoneCount);
  placeCarrot(first);
  int second = random.uniformInt(1, kStoneCount);
  // Only a repeat of the first draw is drawn again, and then never onto the bunny's stone.
  if (second == first) {
    while (second == first || second == jumperStone) second = random.uniformInt(1, kStoneCount);
  }
  placeCarrot(second);
}

// Finds the nearest stone by distance, which is 0 for the right one. It needs the carrot still in
// place, so Collect calls it before parking the carrot.
int MiniGame1::stoneUnder(const hop::Sprite* carrot) const {
  int best = 1;
  float bestDistance = 1e9f;
  for (int n = 1; n <= kStoneCount; ++n) {
    const float d = (kStoneAt[n - 1] + kCarrotOffset - carrot->position()).length();
    if (d < bestDistance) {
      bestDistance = d;
      best = n;
    }
  }
  return best;
}

void MiniGame1::placeCarrot(int d) {
  hop::Sprite* stone = stones[d - 1];
  if (stone->tag() != 0 || static_cast<int>(carrots.size()) >= kMaxCarrots) return;
  hop::Sprite* carrot = Gen.GetSprite(this, 0, kCarrotPicture, stone->position() + kCarrotOffset);
  carrot->setTag(0);
  // Until the 0.2 s pop-up ends the tag stays 0 and Collect passes the carrot over.
  carrot->run(act::seq(act::scaleTo(0.2f, 1.0f).ease(hop::Ease::backOut), act::call([carrot] { carrot->setTag(1); })));
  carrots.push_back(carrot);
  // Taken from the start of the pop-up until Collect frees it, so a later draw cannot stack a
  // second carrot here.
  stone->setTag(1);
}
