// The lane-runner screen: construction, the countdown and the spawning of carrots and holes.
#include "minigames/lane_runner/mini_game2.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/globals.h"
#include "frame/make_scene.h"
#include "hop/engine.h"
#include "hop/random.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "kit/motion.h"
#include "kit/sounds.h"
#include "toolkit/character_rig.h"
#include "toolkit/generator_class2.h"

namespace act = hop::act;

namespace {
constexpr hop::Vec2 kCentre{384, 512};
// One entry per lane, left to right. The hole is drawn at order 2, the runner at 3 and the lip at
// 4, so the runner appears between the hole and its front edge.
constexpr hop::Vec2 kBigHoleAt[MiniGame2::kLanes] = {{123, 15}, {381, 15}, {649, 15}};
constexpr hop::Vec2 kBigHoleLipAt[MiniGame2::kLanes] = {{111, -62}, {380, -121}, {660, -62}};
// The countdown shows "3", "2", "1", then "GO!".
constexpr int kCountdownOrder[4] = {3, 2, 1, 4};
// Four frames of 0.13 s make a track loop of 0.52 s.
constexpr float kTrackFrameSeconds = 0.13f;
}  // namespace

hop::Scene* MiniGame2::createScene() { return makeScreenScene<MiniGame2>(); }

bool MiniGame2::createContent() {
  carrotCount = 0;

  // The lanes and the rest are laid out for the portrait screen; a landscape one only centres the
  // pictures behind them on its own middle.
  const hop::Vec2 centre = visibleSize.width > visibleSize.height ? hop::Vec2{512, 384} : kCentre;
  backPicture = Gen.GetSprite(this, 1, "ZNV_280721_mini2BGBck.png", centre);
  background = Gen.GetSprite(this, 1, "ZNV_280721_Mini2BGAni1.png", centre);

  // Pictures are numbered from 1 and lanes from 0, hence k + 1. Holes and lips are built once and
  // kept hidden.
  for (int k = 0; k < kLanes; ++k) {
    bigHoles[k].hole = Gen.GetSprite(this, 1, kHolePicture, kBigHoleAt[k], 2);
    bigHoles[k].lip = Gen.GetSprite(this, 1, kit::numbered("ZNV_280721_Mini2Hall%dUp.png", k + 1), kBigHoleLipAt[k], 4);
    bigHoles[k].hole->setVisible(false);
    bigHoles[k].lip->setVisible(false);
  }
  bigHoles[2].lip->setFlippedX(true);

  // The runner begins in the middle lane, index 1.
  character = Gen.GetSkeletonAnimation(this, 0.7f, rig::runnerSkeleton(CHARACTER_NO), {kLaneX[1], kRunnerY}, "Idle");
  character->setLocalZOrder(3);
  character->setTimeScale(1.7f);
  rig::hideStandardSlots(character);
  // A child of the runner, so it moves along with it; the order -1 draws it behind its parent.
  shadow = Gen.GetSprite(character, 1, "ZNV_280721_Mini2CharShade.png", Gen.GetCenter(character) + hop::Vec2{0, -10}, -1);

  createHud();

  hitBoxMarker = Gen.GetSprite(this, 1, "CloseNormal.png", {kLaneX[1], kRunnerY - kMarkerBelow}, 200);
  hitBoxMarker->setVisible(false);

  createDimmer();
  // Created at scale 0 and therefore not seen until showCountdown enlarges them. Order 7 puts them
  // above the runner and the lips.
  for (int n = 0; n < 4; ++n)
    countdown[n] = Gen.GetSprite(this, 0, kit::numbered("ZNV_280721_Mini2MText%d.png", n + 1), kCentre, 7);
  hint = Gen.GetSprite(this, 0, "ZNV_280721_Mini2Hint.png", {372, 898});

  createResultPopups();
  return true;
}

void MiniGame2::topBarCreated() {
  touchFollower = closeMarkers[0];
  // Locked before the countdown begins, as the run starts only in startRunning.
  touchLocked = true;
  showCountdown(0);
}

// --- the countdown -----------------------------------------------------------------------------

void MiniGame2::showCountdown(int index) {
  // Step 0 shows number 3, which is countdown[2]; step 3 shows number 4, "GO!", at countdown[3].
  // index must stay within 0 to 3.
  hop::Sprite* picture = countdown[kCountdownOrder[index] - 1];
  // Each step lasts 0.25 + 0.2 + 0.25 = 0.7 s and starts the next from its last callback, so the
  // pictures never overlap and the run begins after about 2.8 s.
  picture->run(act::seq(act::call([] { kit::playGated("ZoomIn2.mp3"); }),
                        act::scaleTo(0.25f, 0.75f).ease(hop::Ease::backOut), act::delay(0.2f),
                        act::scaleTo(0.25f, 0).ease(hop::Ease::backIn), act::call([this, index] {
                          if (index + 1 < 4)
                            showCountdown(index + 1);
                          else
                            startRunning();
                        })));
}

void MiniGame2::startRunning() {
  dimmer->run(act::fadeOut(0.25f));

  std::vector<std::string> frames;
  // Frame 1 is the picture the background already shows, so the animation starts without a jump.
  for (int n = 1; n <= 4; ++n) frames.push_back(kit::numbered("ZNV_280721_Mini2BGAni%d.png", n));
  // The 0.3 s delay matches the one before the runner's "Run" animation below, so the track and
  // the runner start together. The tag lets the endless animation be found again.
  background->run(
      act::seq(act::delay(0.3f), act::forever(act::animate({frames, kTrackFrameSeconds, 1}))).tag(kTrackAnimationTag));

  hint->run(act::seq(act::scaleTo(0.25f, 1.0f).ease(hop::Ease::backOut), hintPulses(),
                     act::scaleTo(0.25f, 0).ease(hop::Ease::backIn)));
  character->run(act::seq(act::delay(0.3f), act::call([this] { character->setAnimation(rig::kTrack, "Run", true); })));

  running = true;
  // A carrot every 0.5 s against a hole every 4 s gives about eight carrots for each hole.
  schedule([this] { CarrotCreate(); }, 0.5f, kCarrotCreateKey);
  schedule([this] { HallCreate(); }, 4.0f, kHallCreateKey);
  enableFrameUpdate();
  scheduleAllTouchSet(0.5f);
}

// --- spawning ----------------------------------------------------------------------------------

hop::Sprite* MiniGame2::spawn(const char* picture, int zOrder, const hop::Vec2 (&travel)[kLanes],
                              std::vector<hop::Sprite*>& list) {
  hop::Engine* e = hop::engine();
  // Without an engine there is no random lane; HallCreate checks for this null.
  if (!e) return nullptr;
  const int lane = e->random().uniformInt(0, kLanes - 1);
  lastSpawnLane = lane;
  // Starts at a tenth of its size and grows to full size while it travels, which makes it seem to
  // come closer.
  hop::Sprite* object = Gen.GetSprite(this, 0.1f, picture, {kSpawnX[lane], kSpawnY}, zOrder);
  // The callback holds list by reference and runs long after this method has returned, so list has
  // to be a member such as carrots or holes, never a local. The object leaves the list before
  // removeSelf takes the node away.
  object->run(act::spawn(act::scaleTo(kGrowSeconds, 1.0f),
                         act::seq(act::moveBy(kTravelSeconds, travel[lane]), act::hide(), act::call([&list, object] {
                                    list.erase(std::remove(list.begin(), list.end(), object), list.end());
                                  }),
                                  act::removeSelf())));
  // New objects go to the back and all travel for the same time, so the front one is the oldest
  // and the first to finish. HallCreate relies on this order.
  list.push_back(object);
  return object;
}

// Order 2 draws carrots above the holes at 1; both stay below the runner at 3.
void MiniGame2::CarrotCreate() { spawn(kCarrotPicture, 2, kCarrotTravel, carrots); }

void MiniGame2::HallCreate() {
  hop::Sprite* hole = spawn(kHolePicture, 1, kHoleTravel, holes);
  if (!hole) return;
  // The tag records whether this hole took a carrot away: 0 for none, 1 when the code below
  // removes one.
  hole->setTag(0);
  if (carrots.empty()) return;
  // One carrot less on the way for every new hole, whichever lane it runs on.
  hole->setTag(1);
  // With carrots A, B and C on the way, A goes and B becomes the front. It has to be taken off the
  // list here, because its own travel action no longer gets to do so, and carrotCount does not
  // change.
  hop::Sprite* oldest = carrots.front();
  carrots.erase(carrots.begin());
  oldest->setVisible(false);
  oldest->removeFromParent();
}
