// The room-cleaning screen: construction and the arming of each step.
#include "activities/room_cleaning/view1.h"

#include <algorithm>

#include "app/globals.h"
#include "frame/button_rule.h"
#include "frame/make_scene.h"
#include "hop/particle_system.h"
#include "hop/progress_bar.h"
#include "hop/sprite.h"
#include "kit/motion.h"
#include "toolkit/generator_class2.h"

namespace act = hop::act;
using kit::numbered;

namespace {
// Entry i places piece i, whose picture number is i + 1. The loops below run to the counts in the
// header, not to the length of these tables, so a table shorter than its count would be read past
// its end.
constexpr hop::Vec2 kFloorDustAt[] = {{425, 273}, {666, 55}, {397, 147}, {106, 175}, {98, 10}};
constexpr hop::Vec2 kCobwebAt[] = {{163, 439}, {370, 796}, {529, 580}};
constexpr hop::Vec2 kWindowAt[] = {{240, 692}, {118, 692}};
constexpr hop::Vec2 kDustbinItemAt[] = {{541, 218}, {225, 241}, {723, 71}, {638, 492}, {54, 76}};
constexpr hop::Vec2 kBucketItemAt[] = {{695, 218}, {82, 470}, {51, 230}, {418, 332}};
// Points inside the bucket's own picture, not on the screen: the contents are its children and
// travel with it when it slides in.
constexpr hop::Vec2 kBucketContentAt[] = {{101, 169}, {232, 151}, {223, 72}, {118, 79}};
constexpr hop::Vec2 kDustbinContentAt[] = {{59, 184}, {94, 74}, {131, 179}, {86, 150}, {83, 169}};
// Off-screen right; each slides in by (-900, 0) when its step comes.
constexpr hop::Vec2 kToolIconAt[] = {{1515, 82}, {1508, 43}, {1536, 29}, {1518, -11}};

constexpr hop::Vec2 kBucketDropAt{378, 54};
constexpr hop::Vec2 kDustbinDropAt{385, 81};
}  // namespace

hop::Scene* View1::createScene() { return makeScreenScene<View1>(); }

// Parents are built before the pictures placed in them, and the tool panel is filled last because
// it pairs icons with in-hand tools that must both exist by then.
bool View1::createContent() {
  background = Gen.GetSprite(this, 1, "ZNV_280721_V1BG.png", {384, 512});
  for (int i = 0; i < kFloorDustCount; ++i)
    floorDust[i] = Gen.GetSprite(this, 1, numbered("ZNV_280721_V1FloorDst%d.png", i + 1), kFloorDustAt[i]);
  for (int i = 0; i < kWindowCount; ++i) {
    windowDust[i] = Gen.GetSprite(this, 1, "ZNV_280721_V1WindowDst.png", kWindowAt[i]);
    wetWindows[i] = Gen.GetSprite(this, 1, "ZNV_280721_V1WindowWaterD.png", kWindowAt[i]);
    // Opacity 0 also means clean, so the water layer holds nothing to wipe until the sprayer has
    // wetted it.
    wetWindows[i]->setOpacity(0);
  }
  for (int i = 0; i < kCobwebCount; ++i)
    cobwebs[i] = Gen.GetSprite(this, 1, numbered("ZNV_280721_V1Web%d.png", i + 1), kCobwebAt[i]);
  for (int i = 0; i < kDustbinItemCount; ++i) {
    dustbinItems[i] = Gen.GetSprite(this, 1, numbered("ZNV_280721_V1DustbinObj%d.png", i + 1), kDustbinItemAt[i]);
    dustbinItems[i]->setTag(0);
  }
  for (int i = 0; i < kBucketItemCount; ++i) {
    bucketItems[i] = Gen.GetSprite(this, 1, numbered("ZNV_280721_V1BuckeObj%d.png", i + 1), kBucketItemAt[i]);
    bucketItems[i]->setTag(0);
  }

  bucket = Gen.GetSprite(this, 1, "ZNV_280721_V1BucketBck.png", {372, -492});
  for (int i = 0; i < kBucketItemCount; ++i) {
    bucketContents[i] =
        Gen.GetSprite(bucket, 1, numbered("ZNV_280721_V1BucketInObj%d.png", i + 1), kBucketContentAt[i]);
    bucketContents[i]->setVisible(false);
  }
  bucketFront = Gen.GetSprite(bucket, 1, "ZNV_280721_V1BucketUp.png", Gen.GetCenter(bucket));
  bucketHandle = Gen.GetSprite(bucket, 1, "ZNV_280721_V1BucketHandle.png", Gen.GetCenter(bucket));

  dustbin = Gen.GetSprite(this, 1, "ZNV_280721_V1DustbinBck.png", {384, -496});
  for (int i = 0; i < kDustbinItemCount; ++i) {
    dustbinContents[i] =
        Gen.GetSprite(dustbin, 1, numbered("ZNV_280721_V1DustbinUObj%d.png", i + 1), kDustbinContentAt[i]);
    dustbinContents[i]->setVisible(false);
  }
  dustbinFront = Gen.GetSprite(dustbin, 1, "ZNV_280721_V1DustbinUp.png", Gen.GetCenter(dustbin));

  for (int i = 0; i < kToolCount; ++i)
    toolIcons[i] = Gen.GetSprite(this, 1, numbered("ZNV_280721_V1Tool%d.png", i + 1), kToolIconAt[i]);

  // On the portrait surface, 1024 high, y 1700 keeps the panel out of view. ToolPosI5 is read once
  // here, so changing it later does not move the panel.
  progressBack = Gen.GetSprite(this, 0.7f, "ZNV_280721_LSPBBck.png", {424, 1700.0f + static_cast<float>(ToolPosI5)});
  progressBar = Gen.GetHorizontalProgress(progressBack, 1, "ZNV_280721_LSPBUp.png", Gen.GetCenter(progressBack));
  progress = {progressBack, progressBar};

  carriedItem = Gen.GetSprite(this);
  carriedItem->setPosition(0, 0);

  toolsInHand[0] = Gen.GetSprite(this, 1, "ZNV_280721_V1UTool1.png", frame::kParked);
  // The anchor is a fraction of the picture: this tool is held near its top right corner, which
  // fits a working point down and to the left (kFloorDustOffset). Change the two together.
  toolsInHand[0]->setAnchorPoint({0.8f, 0.9f});
  dustParticles = hop::ParticleSystem::create("ZNV_280721_V1DustPar.plist");
  dustParticles->setPosition(98, 62);
  toolsInHand[0]->addChild(dustParticles);
  dustParticles->setVisible(false);
  toolsInHand[1] = Gen.GetSprite(this, 1, "ZNV_280721_V1UTool2.png", frame::kParked);
  toolsInHand[1]->setAnchorPoint({0.88f, 0.11f});
  toolsInHand[2] = Gen.GetSprite(this, 1, "ZNV_280721_V1UTool3.png", frame::kParked);
  toolsInHand[3] = Gen.GetSprite(this, 1, "ZNV_280721_V1UTool4.png", frame::kParked);
  // Entries are appended, so entry i is tool i only if this runs once per screen; a second run
  // would leave eight.
  for (int i = 0; i < kToolCount; ++i) tools.tools.push_back({.icon = toolIcons[i], .inHand = toolsInHand[i]});

  // The bucket rises from y -492 to 8, which puts kBucketDropAt 46 above its position. The dustbin
  // is left waiting below the screen.
  bucket->run(kit::slideBy({.by = {0, 500}, .sound = kit::kEntrySound, .ease = hop::Ease::backOut}));
  return true;
}

void View1::topBarCreated() {
  rubMarker = closeMarkers[0];
  dropMarker = closeMarkers[1];
  // One drop target serves both containers, as only dropMarker's position changes between the two
  // steps.
  itemDrop = {.carried = carriedItem, .marker = rubMarker, .target = dropMarker};
  sprayerDrag = {.carried = toolsInHand[2], .marker = rubMarker, .target = windowDust[0], .markerBox = false};
  // The last number is the bar's percent per rub, chosen by piece count: 100 / 0.31 is about 323
  // rubs, or 65 for each of five patches. The cobwebs' 0.52 and the windows' 0.78 give about 64
  // per piece, so a new count needs a new rate.
  floorRub = rubbing(0, kFloorDustOffset, floorDust, kFloorDustCount, 0.31);
  floorRub.onDone = [this] { finishFloorDust(); };
  cobwebRub = rubbing(1, kCobwebOffset, cobwebs, kCobwebCount, 0.52);
  cobwebRub.onDone = [this] { finishCobwebs(); };
  windowRub = rubbing(3, kWindowOffset, wetWindows, kWindowCount, 0.78);
  // The dust layer under the water fades with it but is not cleared on its own (it ends faint).
  windowRub.onRub = [this, addProgress = windowRub.onRub](int i) {
    // This is a copy of the handler being replaced. Calling windowRub.onRub here instead would
    // make the lambda call itself without end.
    addProgress(i);
    // The clamp keeps the last rubs from taking the opacity below 0.
    windowDust[i]->setOpacity(std::max(0, windowDust[i]->opacity() - windowRub.perRub));
  };
  windowRub.onDone = [this] { finishWindows(); };

  using kit::moveHint, kit::node, kit::tapHint;
  steps = {{
      {kBucket,
       [this] {
         // Arming repeats after each item put away, so the whole set goes back to 254; the tag,
         // not the opacity, tells which items are already in the bucket.
         dropMarker->setPosition(kBucketDropAt);
         kit::setOpacity(bucketItems, kArmed);
       },
       moveHint(kit::firstVisible(bucketItems), node(dropMarker))},
      {kDustbin,
       [this] {
         dropMarker->setPosition(kDustbinDropAt);
         kit::setOpacity(dustbinItems, kArmed);
       },
       moveHint(kit::firstVisible(dustbinItems), node(dropMarker))},
      {kFloorDust,
       [this] {
         toolIcons[0]->setOpacity(kArmed);
         // No later row sets a scale again, so the table itself never undoes this one.
         rubMarker->setScale(2);
       },
       moveHint(node(toolIcons[0]), kit::firstNotClean(floorDust), kFloorDustOffset)},
      {kCobwebs, [this] { toolIcons[1]->setOpacity(kArmed); },
       moveHint(node(toolIcons[1]), kit::firstNotClean(cobwebs), kCobwebOffset)},
      {kBringSprayer, [this] { toolIcons[2]->setOpacity(kArmed); }, moveHint(node(toolIcons[2]), node(windowDust[0]))},
      {kTapSprayer, [this] { toolsInHand[2]->setOpacity(kArmed); }, tapHint(node(toolsInHand[2]))},
      {kWipeWindows, [this] { toolIcons[3]->setOpacity(kArmed); },
       moveHint(node(toolIcons[3]), kit::firstNotClean(wetWindows))},
  }};
  taskStep = kBucket;
}

// This arms whatever taskStep holds and does not advance it, so a finished step must change
// taskStep before this runs, or the same step is armed again.
void View1::AllTouchSet() {
  LevelLayer::AllTouchSet();
  steps.arm(this, taskStep);
}
