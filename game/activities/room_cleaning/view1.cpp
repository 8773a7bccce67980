// The room-cleaning screen: construction and the arming of each step.
#include "activities/room_cleaning/view1.h"

#include <cstdio>
#include <string>

#include "app/globals.h"
#include "frame/button_rule.h"
#include "frame/make_scene.h"
#include "hop/particle_system.h"
#include "hop/progress_bar.h"
#include "hop/sprite.h"
#include "toolkit/generator_class2.h"

namespace act = hop::act;

namespace {
std::string numbered(const char* pattern, int n) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, pattern, n);
  return buffer;
}

constexpr hop::Vec2 kFloorDustAt[] = {{425, 273}, {666, 55}, {397, 147}, {106, 175}, {98, 10}};
constexpr hop::Vec2 kCobwebAt[] = {{163, 439}, {370, 796}, {529, 580}};
constexpr hop::Vec2 kWindowAt[] = {{240, 692}, {118, 692}};
constexpr hop::Vec2 kDustbinItemAt[] = {{541, 218}, {225, 241}, {723, 71}, {638, 492}, {54, 76}};
constexpr hop::Vec2 kBucketItemAt[] = {{695, 218}, {82, 470}, {51, 230}, {418, 332}};
constexpr hop::Vec2 kBucketContentAt[] = {{101, 169}, {232, 151}, {223, 72}, {118, 79}};
constexpr hop::Vec2 kDustbinContentAt[] = {{59, 184}, {94, 74}, {131, 179}, {86, 150}, {83, 169}};
// Off-screen right; each slides in by (-900, 0) when its step comes.
constexpr hop::Vec2 kToolIconAt[] = {{1515, 82}, {1508, 43}, {1536, 29}, {1518, -11}};

constexpr hop::Vec2 kBucketDropAt{378, 54};
constexpr hop::Vec2 kDustbinDropAt{385, 81};

// The first visible sprite of the list, or nullptr.
hop::Sprite* firstVisible(hop::Sprite* const* list, int count) {
  for (int i = 0; i < count; ++i)
    if (list[i]->isVisible()) return list[i];
  return nullptr;
}

// The first piece of dirt that is not clean yet, or nullptr.
hop::Sprite* firstDirty(hop::Sprite* const* list, int count) {
  for (int i = 0; i < count; ++i)
    if (list[i]->opacity() != 0) return list[i];
  return nullptr;
}
}  // namespace

hop::Scene* View1::createScene() { return makeScreenScene<View1>(); }

bool View1::init() {
  initLevelFrame();

  background = Gen.GetSprite(this, 1, "ZNV_280721_V1BG.png", {384, 512});
  for (int i = 0; i < kFloorDustCount; ++i)
    floorDust[i] = Gen.GetSprite(this, 1, numbered("ZNV_280721_V1FloorDst%d.png", i + 1), kFloorDustAt[i]);
  for (int i = 0; i < kWindowCount; ++i) {
    windowDust[i] = Gen.GetSprite(this, 1, "ZNV_280721_V1WindowDst.png", kWindowAt[i]);
    wetWindows[i] = Gen.GetSprite(this, 1, "ZNV_280721_V1WindowWaterD.png", kWindowAt[i]);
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

  progressBack = Gen.GetSprite(this, 0.7f, "ZNV_280721_LSPBBck.png", {424, 1700.0f + static_cast<float>(ToolPosI5)});
  progressBar = Gen.GetHorizontalProgress(progressBack, 1, "ZNV_280721_LSPBUp.png", Gen.GetCenter(progressBack));

  carriedItem = Gen.GetSprite(this);
  carriedItem->setPosition(0, 0);

  toolsInHand[0] = Gen.GetSprite(this, 1, "ZNV_280721_V1UTool1.png", frame::kParked);
  toolsInHand[0]->setAnchorPoint({0.8f, 0.9f});
  dustParticles = hop::ParticleSystem::create("ZNV_280721_V1DustPar.plist");
  dustParticles->setPosition(98, 62);
  toolsInHand[0]->addChild(dustParticles);
  dustParticles->setVisible(false);
  toolsInHand[1] = Gen.GetSprite(this, 1, "ZNV_280721_V1UTool2.png", frame::kParked);
  toolsInHand[1]->setAnchorPoint({0.88f, 0.11f});
  toolsInHand[2] = Gen.GetSprite(this, 1, "ZNV_280721_V1UTool3.png", frame::kParked);
  toolsInHand[3] = Gen.GetSprite(this, 1, "ZNV_280721_V1UTool4.png", frame::kParked);

  bucket->run(act::seq(act::call([] { frame::playButtonSound("entry_sfx.mp3"); }),
                       act::moveBy(0.5f, {0, 500}).ease(hop::Ease::backOut)));

  createTopBar();
  rubMarker = closeMarkers[0];
  dropMarker = closeMarkers[1];

  taskStep = kBucket;
  lockTouches(0.7f);
  return true;
}

void View1::AllTouchSet() {
  LevelLayer::AllTouchSet();
  switch (taskStep) {
    case kBucket: {
      dropMarker->setPosition(kBucketDropAt);
      for (hop::Sprite* item : bucketItems) item->setOpacity(kArmed);
      if (hop::Sprite* item = firstVisible(bucketItems, kBucketItemCount))
        Gen.SetMoveInstruction(this, item->position(), dropMarker->position(), 0);
      break;
    }
    case kDustbin: {
      dropMarker->setPosition(kDustbinDropAt);
      for (hop::Sprite* item : dustbinItems) item->setOpacity(kArmed);
      if (hop::Sprite* item = firstVisible(dustbinItems, kDustbinItemCount))
        Gen.SetMoveInstruction(this, item->position(), dropMarker->position(), 0);
      break;
    }
    case kFloorDust:
      toolIcons[0]->setOpacity(kArmed);
      rubMarker->setScale(2);
      if (hop::Sprite* patch = firstDirty(floorDust, kFloorDustCount))
        Gen.SetMoveInstruction(this, toolIcons[0]->position(), patch->position(), 0);
      break;
    case kCobwebs:
      toolIcons[1]->setOpacity(kArmed);
      if (hop::Sprite* web = firstDirty(cobwebs, kCobwebCount))
        Gen.SetMoveInstruction(this, toolIcons[1]->position(), web->position(), 0);
      break;
    case kBringSprayer:
      toolIcons[2]->setOpacity(kArmed);
      Gen.SetMoveInstruction(this, toolIcons[2]->position(), windowDust[0]->position(), 0);
      break;
    case kTapSprayer:
      toolsInHand[2]->setOpacity(kArmed);
      Gen.SetScaleInstruction(this, toolsInHand[2]->position(), 0);
      break;
    case kWipeWindows:
      toolIcons[3]->setOpacity(kArmed);
      if (hop::Sprite* window = firstDirty(wetWindows, kWindowCount))
        Gen.SetMoveInstruction(this, toolIcons[3]->position(), window->position(), 0);
      break;
    default:
      break;
  }
}
