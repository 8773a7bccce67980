// The room-cleaning screen: touches of the seven steps, the step changes and the completion.
//
// Two kinds of sound: button-rule ones (frame::playButtonSound: only with MUSIC on, id into
// MuteSnd2) and tool sounds, which always start, at volume MUSIC.
#include <algorithm>

#include "activities/room_cleaning/view1.h"
#include "app/globals.h"
#include "frame/button_rule.h"
#include "hop/audio.h"
#include "hop/engine.h"
#include "hop/events.h"
#include "hop/particle_system.h"
#include "hop/progress_bar.h"
#include "hop/random.h"
#include "hop/sprite.h"
#include "toolkit/generator_class2.h"

namespace act = hop::act;

namespace {
constexpr const char* kEntrySound = "entry_sfx.mp3";
constexpr const char* kExitSound = "exit_sfx.mp3";
constexpr const char* kRubSound = "ZNV_280721_V1_Towelrub.mp3";
constexpr const char* kSpraySound = "ZNV_280721_V1SpraySFX.mp3";
constexpr const char* kSprayer = "ZNV_280721_V1UTool3.png";
constexpr const char* kSprayerOn = "ZNV_280721_V1UTool31.png";
constexpr const char* kSprayParticles = "ZNV_280721_V1SprayPar.plist";

constexpr hop::Vec2 kSprayerAtWindow{322, 578};
constexpr hop::Vec2 kSprayerAtSecondWindow{196, 571};
// A rub needs this much dirt left; a piece with no more than this is finished.
constexpr int kDirtThreshold = 10;
constexpr int kDirtPerRub = 4;

int playAtMusicVolume(const char* file, bool loop = false) {
  hop::Engine* e = hop::engine();
  return e ? e->audio().play(file, loop, static_cast<float>(MUSIC)) : 0;
}

act::Action gated(const char* file) {
  return act::call([file] { frame::playButtonSound(file); });
}

act::Action slideIn() { return act::moveBy(0.5f, {-900, 0}); }
act::Action slideOut() { return act::moveBy(0.5f, {900, 0}); }
}  // namespace

// --- touch began -------------------------------------------------------------------------------

bool View1::onTouchBegan(hop::Touch& touch) {
  const hop::Vec2 p = touchPoint(touch);
  if (handleTopBarTouch(p)) return true;

  for (int n = 0; n < kToolCount; ++n) {
    hop::Sprite* icon = toolIcons[n];
    if (touchLocked || icon->opacity() != kArmed || !icon->boundingBox().containsPoint(p)) continue;
    Gen.ClearInstruction(this);
    touchLocked = true;
    frame::playButtonSound(frame::kTapButtonSound);
    icon->setOpacity(kUsed);
    icon->setVisible(false);
    toolsInHand[n]->setPosition(p);
    toolActive[n] = true;
    return true;
  }

  if (!touchLocked && toolsInHand[2]->opacity() == kArmed && toolsInHand[2]->boundingBox().containsPoint(p)) {
    spray();
    return true;
  }

  auto pickUp = [&](hop::Sprite* const* items, int count, const char* inContainer, bool& carrying) {
    for (int i = 0; i < count; ++i) {
      hop::Sprite* item = items[i];
      if (touchLocked || item->opacity() != kArmed || item->tag() != 0 || !item->boundingBox().containsPoint(p))
        continue;
      Gen.ClearInstruction(this);
      touchLocked = true;
      frame::playButtonSound(frame::kTapButtonSound);
      carriedNumber = i + 1;
      item->setOpacity(kUsed);
      item->setVisible(false);
      char picture[64];
      std::snprintf(picture, sizeof picture, inContainer, carriedNumber);
      carriedItem->setPicture(picture);
      carriedItem->setPosition(p);
      carrying = true;
      return;
    }
  };
  pickUp(bucketItems, kBucketItemCount, "ZNV_280721_V1BucketInObj%d.png", carryingBucketItem);
  pickUp(dustbinItems, kDustbinItemCount, "ZNV_280721_V1DustbinUObj%d.png", carryingDustbinItem);
  return true;
}

void View1::spray() {
  hop::Sprite* sprayer = toolsInHand[2];
  Gen.ClearInstruction(this);
  touchLocked = true;
  frame::playButtonSound(frame::kTapButtonSound);
  sprayer->setOpacity(kUsed);
  sprayer->setPicture(kSprayerOn);
  playAtMusicVolume(kSpraySound);
  Gen.PlayParAny(sprayer, kSprayParticles, {5, 255}, false, 1, 0.5f, 0);
  wetWindows[0]->run(act::fadeIn(0.8f));

  sprayer->run(act::seq(
      act::delay(0.8f), act::call([sprayer] { sprayer->setPicture(kSprayer); }),
      act::moveTo(0.5f, kSprayerAtSecondWindow), act::call([this, sprayer] {
        sprayer->setPicture(kSprayerOn);
        playAtMusicVolume(kSpraySound);
        Gen.PlayParAny(sprayer, kSprayParticles, {5, 255}, false, 1, 0.5f, 0);
        wetWindows[1]->run(act::fadeIn(0.8f));
      }),
      act::delay(0.8f), act::moveTo(0.5f, toolIcons[2]->position()), act::place(frame::kParked),
      act::call([this] {
        progressBack->run(act::seq(act::delay(0.2f), gated(kEntrySound),
                                   act::moveBy(0.5f, {0, -800}).ease(hop::Ease::backOut)));
        swapToolIcons(2, 3, kWipeWindows);
      })));
}

// --- touch moved -------------------------------------------------------------------------------

View1::RubStep View1::rubStep(int step) {
  switch (step) {
    case kFloorDust:
      return {kFloorDust, 0, {-119, -327}, floorDust, kFloorDustCount, 0.31, true};
    case kCobwebs:
      return {kCobwebs, 1, {-97, 204}, cobwebs, kCobwebCount, 0.52, false};
    default:
      return {kWipeWindows, 3, {0, 0}, wetWindows, kWindowCount, 0.78, false};
  }
}

void View1::onTouchMoved(hop::Touch& touch) {
  const hop::Vec2 p = touchPoint(touch);
  if (carryingBucketItem)
    moveCarriedItem(p, true);
  else if (carryingDustbinItem)
    moveCarriedItem(p, false);
  else if (toolActive[0])
    rub(p, rubStep(kFloorDust));
  else if (toolActive[1])
    rub(p, rubStep(kCobwebs));
  else if (toolActive[2])
    moveSprayer(p);
  else if (toolActive[3])
    rub(p, rubStep(kWipeWindows));
}

void View1::moveCarriedItem(hop::Vec2 p, bool bucketItem) {
  carriedItem->setPosition(p);
  rubMarker->setPosition(p);
  if (rubMarker->boundingBox().intersectsRect(dropMarker->boundingBox())) dropItem(bucketItem);
}

void View1::dropItem(bool bucketItem) {
  const int n = carriedNumber;
  (bucketItem ? carryingBucketItem : carryingDustbinItem) = false;
  playAtMusicVolume("ZoomOut3.mp3");
  (bucketItem ? bucketItems : dustbinItems)[n - 1]->setTag(1);

  // The rim copies go over the flying item, so it seems to drop in behind the front edge.
  background->run(act::seq(act::delay(0.3f), act::call([this, bucketItem] {
                             if (bucketItem) {
                               bucketFront->run(act::seq(act::hide(), act::delay(0.2f), act::show()));
                               Gen.GetSprite(this, 1, "ZNV_280721_V1BucketUp.png", {372, 8}, 1)
                                   ->run(act::seq(act::delay(0.2f), act::hide()));
                               Gen.GetSprite(this, 1, "ZNV_280721_V1BucketHandle.png", {372, 8}, 1)
                                   ->run(act::seq(act::delay(0.2f), act::hide()));
                             } else {
                               Gen.GetSprite(this, 1, "ZNV_280721_V1DustbinUp.png", {384, 4}, 1)
                                   ->run(act::seq(act::delay(0.2f), act::hide()));
                             }
                           })));

  hop::Sprite* content = (bucketItem ? bucketContents : dustbinContents)[n - 1];
  carriedItem->run(act::seq(
      act::spawn(act::moveTo(0.5f, layerPointOf(content)), act::jumpBy(0.5f, {0, 0}, 100, 1)),
      act::place(frame::kParked), act::call([this, content, bucketItem] {
        content->setVisible(true);
        ++doneCount;
        if (bucketItem) {
          Gen.PlayCompPar(this, layerPointOf(content), true);
          if (doneCount < kBucketItemCount) {
            taskStep = kBucket;
            scheduleAllTouchSet(0.2f);
            return;
          }
          doneCount = 0;
          bucket->run(act::seq(gated(kExitSound), act::moveBy(0.5f, {0, -500}).ease(hop::Ease::backIn)));
          dustbin->run(act::seq(act::delay(0.3f), gated(kEntrySound),
                                act::moveBy(0.5f, {0, 500}).ease(hop::Ease::backOut)));
          taskStep = kDustbin;
          scheduleAllTouchSet(1.0f);
          return;
        }
        Gen.PlayCompPar(this, dustbin->position(), true);
        if (doneCount < kDustbinItemCount) {
          taskStep = kDustbin;
          scheduleAllTouchSet(0.2f);
          return;
        }
        doneCount = 0;
        dustbin->run(act::seq(gated(kExitSound), act::moveBy(0.5f, {0, -500}).ease(hop::Ease::backIn)));
        progressBack->run(act::seq(gated(kEntrySound), act::moveBy(0.5f, {0, -800}).ease(hop::Ease::backOut)));
        toolIcons[0]->run(act::seq(act::delay(0.3f), gated(kEntrySound), slideIn().ease(hop::Ease::backIn)));
        taskStep = kFloorDust;
        scheduleAllTouchSet(1.0f);
      })));
}

void View1::rub(hop::Vec2 p, const RubStep& s) {
  toolsInHand[s.tool]->setPosition(p);
  rubMarker->setPosition(p + s.markerOffset);
  const hop::Rect marker = rubMarker->boundingBox();
  const int step = s.step;

  for (int i = 0; i < s.count; ++i) {
    hop::Sprite* dirt = s.targets[i];
    if (dirt->opacity() < kDirtThreshold || !marker.intersectsRect(dirt->boundingBox())) continue;
    if (s.dust) dustParticles->setVisible(true);
    startRubSound();
    addProgress(s.progressPerRub);
    dirt->setOpacity(dirt->opacity() - kDirtPerRub);
    if (step == kWipeWindows) windowDust[i]->setOpacity(std::max(0, windowDust[i]->opacity() - kDirtPerRub));
    if (dirt->opacity() > kDirtThreshold) continue;

    if (s.dust) dustParticles->setVisible(false);
    dirt->setOpacity(0);
    stopRubSound();
    Gen.PlayCompPar(this, dirt->position(), true);
    if (++doneCount < s.count) continue;
    if (step == kFloorDust)
      finishFloorDust();
    else if (step == kCobwebs)
      finishCobwebs();
    else
      finishWindows();
    return;
  }
}

void View1::moveSprayer(hop::Vec2 p) {
  hop::Sprite* sprayer = toolsInHand[2];
  sprayer->setPosition(p);
  rubMarker->setPosition(p);
  if (!sprayer->boundingBox().intersectsRect(windowDust[0]->boundingBox())) return;
  toolActive[2] = false;
  sprayer->run(act::moveTo(0.5f, kSprayerAtWindow));
  taskStep = kTapSprayer;
  scheduleAllTouchSet(1.2f);
}

// --- finished steps ----------------------------------------------------------------------------

void View1::finishFloorDust() {
  dustParticles->setVisible(false);
  toolActive[0] = false;
  progressBar->setPercentage(100);
  progressOut(true);
  doneCount = 0;
  stopRubSound();
  rubMarker->setScale(1);
  toolsInHand[0]->run(act::seq(act::moveTo(0.5f, toolRestPoint(0, true)), act::place(frame::kParked),
                               act::call([this] { swapToolIcons(0, 1, kCobwebs); })));
}

void View1::finishCobwebs() {
  progressBar->setPercentage(100);
  // The bar stays above the screen until the sprayer has done its work.
  progressOut(false);
  toolActive[1] = false;
  stopRubSound();
  doneCount = 0;
  toolsInHand[1]->run(act::seq(act::moveTo(0.5f, toolRestPoint(1, true)), act::place(frame::kParked),
                               act::call([this] { swapToolIcons(1, 2, kBringSprayer); })));
}

void View1::finishWindows() {
  toolActive[3] = false;
  progressBar->setPercentage(100);
  progressOut(false);
  stopRubSound();
  hop::Sprite* icon = toolIcons[3];
  toolsInHand[3]->run(act::seq(act::moveTo(0.5f, toolRestPoint(3, true)), act::place(frame::kParked),
                               act::call([this, icon] {
                                 icon->setVisible(true);
                                 icon->run(act::seq(act::delay(0.2f), gated(kExitSound), slideOut(),
                                                    act::call([this] { celebrate(); })));
                               })));
}

void View1::celebrate() {
  background->run(act::seq(act::delay(1.0f), act::call([this] {
                             hop::Engine* e = hop::engine();
                             if (MUSIC == 1 && e) {
                               const int voice = e->random().uniformInt(1, 2);
                               frame::playButtonSound(voice == 1 ? "vac_snd_8.mp3" : "vac_snd_9.mp3");
                               frame::playButtonSound("Level Complete particle.mp3");
                             }
                             hop::ParticleSystem* burst = hop::ParticleSystem::create("FullSComp.plist");
                             burst->setPosition(384, 512);
                             addChild(burst, 500);
                           })));
  nextButton->run(act::seq(
      act::delay(1.5f), act::place({700, 950.0f + static_cast<float>(BtnPosI5)}), act::fadeTo(0, frame::kArmed),
      act::forever(act::seq(act::scaleTo(0.2f, 0.7f), act::scaleTo(0.5f, 1.0f).ease(hop::Ease::elasticOut(0.3f))))));
}

// --- touch ended -------------------------------------------------------------------------------

void View1::onTouchEnded(hop::Touch&) {
  auto returnItem = [this](hop::Sprite* item, bool& carrying, int step) {
    carrying = false;
    carriedItem->run(act::seq(act::moveTo(0.5f, item->position()), act::place(frame::kParked),
                              act::call([item] { item->setVisible(true); })));
    taskStep = step;
  };
  auto returnTool = [this](int tool, int step) {
    toolActive[tool] = false;
    hop::Sprite* icon = toolIcons[tool];
    toolsInHand[tool]->run(act::seq(act::moveTo(0.5f, toolRestPoint(tool, false)), act::place(frame::kParked),
                                    act::call([icon] { icon->setVisible(true); })));
    taskStep = step;
  };

  if (carryingBucketItem) {
    returnItem(bucketItems[carriedNumber - 1], carryingBucketItem, kBucket);
  } else if (carryingDustbinItem) {
    returnItem(dustbinItems[carriedNumber - 1], carryingDustbinItem, kDustbin);
  } else if (toolActive[0]) {
    dustParticles->setVisible(false);
    stopRubSound();
    returnTool(0, kFloorDust);
  } else if (toolActive[1]) {
    stopRubSound();
    returnTool(1, kCobwebs);
  } else if (toolActive[2]) {
    returnTool(2, kBringSprayer);
  } else if (toolActive[3]) {
    stopRubSound();
    returnTool(3, kWipeWindows);
  } else {
    return;
  }
  scheduleAllTouchSet(0.7f);
}

// --- helpers -----------------------------------------------------------------------------------

void View1::startRubSound() {
  if (rubSoundPlaying != 0) return;
  rubSoundId = playAtMusicVolume(kRubSound, true);
  rubSoundPlaying = 1;
}

void View1::stopRubSound() {
  if (rubSoundPlaying != 1) return;
  rubSoundPlaying = 0;
  if (hop::Engine* e = hop::engine()) e->audio().stop(rubSoundId);
}

void View1::addProgress(double percent) {
  progressBar->setPercentage(static_cast<float>(static_cast<double>(progressBar->percentage()) + percent));
}

void View1::progressOut(bool comeBack) {
  hop::ProgressBar* bar = progressBar;
  const act::Action out = act::seq(gated(kExitSound), act::moveBy(0.5f, {0, 800}).ease(hop::Ease::backIn),
                                   act::call([bar] { bar->setPercentage(0); }));
  if (!comeBack) {
    progressBack->run(out);
    return;
  }
  progressBack->run(act::seq(out, act::delay(0.2f), gated(kEntrySound),
                             act::moveBy(0.5f, {0, -800}).ease(hop::Ease::backOut)));
}

void View1::swapToolIcons(int oldTool, int newTool, int nextStep) {
  toolIcons[oldTool]->setVisible(true);
  toolIcons[oldTool]->run(act::seq(act::delay(0.2f), gated(kExitSound), slideOut()));
  toolIcons[newTool]->run(act::seq(act::delay(0.5f), gated(kEntrySound), slideIn()));
  taskStep = nextStep;
  scheduleAllTouchSet(1.2f);
}

hop::Vec2 View1::toolRestPoint(int tool, bool stepFinished) const {
  const hop::Vec2 icon = toolIcons[tool]->position();
  switch (tool) {
    case 0:
      return icon + hop::Vec2{stepFinished ? 72.0f : 75.0f, 167};
    case 1:
      return icon + hop::Vec2{72, -150};
    default:
      return icon;
  }
}

hop::Vec2 View1::layerPointOf(const hop::Node* child) const {
  return convertToNodeSpace(child->parent()->convertToWorldSpace(child->position()));
}
