// The room-cleaning screen: touches of the seven steps, the step changes and the completion.
#include "activities/room_cleaning/view1.h"
#include "app/globals.h"
#include "frame/button_rule.h"
#include "hop/events.h"
#include "hop/particle_system.h"
#include "hop/progress_bar.h"
#include "hop/sprite.h"
#include "kit/completion.h"
#include "kit/motion.h"
#include "toolkit/generator_class2.h"

namespace act = hop::act;
using kit::kEntrySound, kit::kExitSound;

namespace {
constexpr const char* kRubSound = "ZNV_280721_V1_Towelrub.mp3";
constexpr const char* kSpraySound = "ZNV_280721_V1SpraySFX.mp3";
constexpr const char* kSprayer = "ZNV_280721_V1UTool3.png";
constexpr const char* kSprayerOn = "ZNV_280721_V1UTool31.png";
constexpr const char* kSprayParticles = "ZNV_280721_V1SprayPar.plist";

// moveSprayer() sends the sprayer to the first point and spray() moves it on to the second, 126
// points to the left and 7 lower.
constexpr hop::Vec2 kSprayerAtWindow{322, 578};
constexpr hop::Vec2 kSprayerAtSecondWindow{196, 571};

// Tool icons slide in from the right edge and back out to it.
const kit::IconSwap kIconSwap{};
}  // namespace

// --- touch began -------------------------------------------------------------------------------

bool View1::onTouchBegan(hop::Touch& touch) {
  const hop::Vec2 p = touchPoint(touch);
  // The top bar is asked before touchLocked is looked at, so the lock does not hold it back.
  if (handleTopBarTouch(p)) return true;

  // Tool 0 is a valid hit, hence the test for n >= 0. Setting toolActive[n] is what makes
  // onTouchMoved() and onTouchEnded() treat the finger as holding that tool.
  if (const int n = tools.toolAt(p, kArmed); n >= 0 && !touchLocked) {
    startAction();
    tools[n].pickUp(p, kUsed);
    toolActive[n] = true;
    return true;
  }

  if (!touchLocked && frame::isButtonHit(toolsInHand[2], p, kArmed)) {
    spray();
    return true;
  }

  // Takes the first item under the finger that is still in the room: tag 0 means not yet dropped,
  // and dropItem() sets it to 1. The item itself is only hidden; carriedItem, wearing the matching
  // picture, follows the finger in its place.
  auto pickUp = [&](hop::Sprite* const* items, int count, const char* inContainer, bool& carrying) {
    for (int i = 0; i < count; ++i) {
      hop::Sprite* item = items[i];
      if (touchLocked || item->tag() != 0 || !frame::isButtonHit(item, p, kArmed)) continue;
      startAction();
      kit::playGated(frame::kTapButtonSound);
      // Counted from 1 because the picture names are: index 2 gives carriedNumber 3 and a picture
      // ending in Obj3.png. Whoever indexes the item arrays with it has to subtract 1.
      carriedNumber = i + 1;
      item->setOpacity(kUsed);
      item->setVisible(false);
      carriedItem->setPicture(kit::numbered(inContainer, carriedNumber));
      carriedItem->setPosition(p);
      carrying = true;
      return;
    }
  };
  pickUp(bucketItems, kBucketItemCount, "ZNV_280721_V1BucketInObj%d.png", carryingBucketItem);
  pickUp(dustbinItems, kDustbinItemCount, "ZNV_280721_V1DustbinUObj%d.png", carryingDustbinItem);
  return true;
}

// Runs the whole two-window spray from one tap. No toolActive or carrying flag is set meanwhile,
// so lifting the finger does not disturb it. Its waits and moves add up to 0.8 + 0.5 + 0.8 + 0.5 =
// 2.6 seconds before the next step is prepared.
void View1::spray() {
  hop::Sprite* sprayer = toolsInHand[2];
  startAction();
  kit::playGated(frame::kTapButtonSound);
  sprayer->setOpacity(kUsed);
  sprayer->setPicture(kSprayerOn);
  kit::playAtMusicVolume(kSpraySound);
  Gen.PlayParAny(sprayer, kSprayParticles, {5, 255}, false, 1, 0.5f, 0);
  wetWindows[0]->run(act::fadeIn(0.8f));

  // The 0.8 second wait equals the fade of the wet window, so the sprayer leaves when the window
  // has fully appeared.
  sprayer->run(act::seq(
      act::delay(0.8f), act::call([sprayer] { sprayer->setPicture(kSprayer); }),
      act::moveTo(0.5f, kSprayerAtSecondWindow), act::call([this, sprayer] {
        sprayer->setPicture(kSprayerOn);
        kit::playAtMusicVolume(kSpraySound);
        Gen.PlayParAny(sprayer, kSprayParticles, {5, 255}, false, 1, 0.5f, 0);
        wetWindows[1]->run(act::fadeIn(0.8f));
      }),
      act::delay(0.8f), act::moveTo(0.5f, toolIcons[2]->position()), kit::park(), act::call([this] {
        // Brings back the progress bar that finishCobwebs() sent away; the wiping step needs it
        // again.
        progress.slideIn(0.2f);
        swapToolIcons(2, 3, kWipeWindows);
      })));
}

// --- touch moved -------------------------------------------------------------------------------

kit::Rubbing View1::rubbing(int tool, hop::Vec2 offset, hop::Sprite* const* pieces, int count, double perRub) {
  // Tool 0 alone shows the dust particles; the sound, the progress and the effect on a finished
  // piece are common to the rubbing tools.
  const bool dust = tool == 0;
  return {.tool = toolsInHand[tool],
          .marker = rubMarker,
          .offset = offset,
          .targets = {pieces, pieces + count},
          .onRub =
              [this, dust, perRub](int) {
                if (dust) dustParticles->setVisible(true);
                rubSound.start(kRubSound);
                progress.add(perRub);
              },
          .onPieceDone =
              [this, dust, pieces](int i) {
                // The callbacks keep this and the pieces pointer, so the layer and that array must
                // outlive the returned value.
                if (dust) dustParticles->setVisible(false);
                rubSound.stop();
                Gen.PlayCompPar(this, pieces[i]->position(), true);
              }};
}

void View1::onTouchMoved(hop::Touch& touch) {
  const hop::Vec2 p = touchPoint(touch);
  // One branch handles each move, tested in the same order as in onTouchEnded(), so both agree on
  // what the finger holds.
  if (carryingBucketItem) {
    if (itemDrop.follow(p)) dropItem(true);
  } else if (carryingDustbinItem) {
    if (itemDrop.follow(p)) dropItem(false);
  } else if (toolActive[0]) {
    floorRub.rub(p, doneCount);
  } else if (toolActive[1]) {
    cobwebRub.rub(p, doneCount);
  } else if (toolActive[2]) {
    moveSprayer(p);
  } else if (toolActive[3]) {
    windowRub.rub(p, doneCount);
  }
}

void View1::dropItem(bool bucketItem) {
  // The carrying flag is cleared right after this, before the flight starts. A finger lifted
  // during the flight then finds nothing in hand, and onTouchEnded() does not send the item back.
  const int n = carriedNumber;
  (bucketItem ? carryingBucketItem : carryingDustbinItem) = false;
  kit::playAtMusicVolume("ZoomOut3.mp3");
  (bucketItem ? bucketItems : dustbinItems)[n - 1]->setTag(1);

  // The rim copies go over the flying item, so it seems to drop in behind the front edge.
  background->run(act::seq(act::delay(0.3f), act::call([this, bucketItem] {
                             if (bucketItem) {
                               // The copies appear 0.3 seconds into the flight and hide 0.2
                               // seconds later, just as the 0.5 second flight ends. The real
                               // bucket front is hidden for that same time and then returns.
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
  // The move carries the item to its place while the jump, with no displacement of its own, adds
  // an arc 100 points high. The flying sprite is parked before the resting picture is shown, so
  // the two do not appear together.
  carriedItem->run(act::seq(
      act::spawn(act::moveTo(0.5f, kit::pointInLayer(this, content)), act::jumpBy(0.5f, {0, 0}, 100, 1)),
      kit::park(), act::call([this, content, bucketItem] {
        content->setVisible(true);
        ++doneCount;
        if (bucketItem) {
          Gen.PlayCompPar(this, kit::pointInLayer(this, content), true);
          // The last item makes doneCount equal to the item count and falls through to the change
          // of step; earlier ones reopen the same step after 0.2 seconds.
          if (doneCount < kBucketItemCount) {
            taskStep = kBucket;
            scheduleAllTouchSet(0.2f);
            return;
          }
          // The dustbin items and the rubbing steps use the same counter, so it has to go back to
          // zero before the next step.
          doneCount = 0;
          bucket->run(kit::slideBy({.by = {0, -500}, .sound = kExitSound, .ease = hop::Ease::backIn}));
          dustbin->run(kit::slideBy({.by = {0, 500}, .delay = 0.3f, .sound = kEntrySound, .ease = hop::Ease::backOut}));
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
        dustbin->run(kit::slideBy({.by = {0, -500}, .sound = kExitSound, .ease = hop::Ease::backIn}));
        progress.slideIn();
        toolIcons[0]->run(
            kit::slideBy({.by = {-900, 0}, .delay = 0.3f, .sound = kEntrySound, .ease = hop::Ease::backIn}));
        // taskStep is set before scheduleAllTouchSet() here and in the other step changes; keep
        // that order.
        taskStep = kFloorDust;
        scheduleAllTouchSet(1.0f);
      })));
}

void View1::moveSprayer(hop::Vec2 p) {
  if (!sprayerDrag.follow(p)) return;
  // Clearing the flag ends the drag at once, so a later release does not return the sprayer to its
  // icon. The glide takes 0.5 of the 1.2 seconds before touches are set again.
  toolActive[2] = false;
  toolsInHand[2]->run(act::moveTo(0.5f, kSprayerAtWindow));
  taskStep = kTapSprayer;
  scheduleAllTouchSet(1.2f);
}

// --- finished steps ----------------------------------------------------------------------------

void View1::finishFloorDust() {
  dustParticles->setVisible(false);
  // With the flag down, further moves do not rub and a release does not start a second flight
  // back.
  toolActive[0] = false;
  progress.fill();
  progress.slideOut(true);
  doneCount = 0;
  rubSound.stop();
  rubMarker->setScale(1);
  // The icons are swapped from the callback, once the cloth has flown back for 0.5 seconds, so
  // tool and icons do not move at the same time.
  toolsInHand[0]->run(kit::flyBackAndPark(toolRestPoint(0, true), 0.5f, [this] { swapToolIcons(0, 1, kCobwebs); }));
}

void View1::finishCobwebs() {
  progress.fill();
  // The bar stays above the screen until the sprayer has done its work.
  progress.slideOut(false);
  toolActive[1] = false;
  rubSound.stop();
  doneCount = 0;
  toolsInHand[1]->run(
      kit::flyBackAndPark(toolRestPoint(1, true), 0.5f, [this] { swapToolIcons(1, 2, kBringSprayer); }));
}

// The last step: the tool flies back, then its icon slides out, then the level is finished, each
// started by the callback of the one before. No further taskStep is set here.
void View1::finishWindows() {
  toolActive[3] = false;
  progress.fill();
  progress.slideOut(false);
  rubSound.stop();
  tools[3].flyBack(toolRestPoint(3, true), 0.5f, [this] {
    tools.slideOut(3, kIconSwap, [this] { kit::finishLevel(*this, 1.0f, 1.5f); });
  });
}

// --- touch ended -------------------------------------------------------------------------------

void View1::onTouchEnded(hop::Touch&) {
  auto returnItem = [this](hop::Sprite* item, bool& carrying, int step) {
    carrying = false;
    // The original item reappears only when the flight has ended. The callback holds the item
    // pointer by value because it runs after this method has returned.
    carriedItem->run(kit::flyBackAndPark(item->position(), 0.5f, [item] { item->setVisible(true); }));
    taskStep = step;
  };
  auto returnTool = [this](int tool, int step) {
    toolActive[tool] = false;
    tools[tool].flyBack(toolRestPoint(tool, false), 0.5f);
    taskStep = step;
  };

  if (carryingBucketItem) {
    returnItem(bucketItems[carriedNumber - 1], carryingBucketItem, kBucket);
  } else if (carryingDustbinItem) {
    returnItem(dustbinItems[carriedNumber - 1], carryingDustbinItem, kDustbin);
  } else if (toolActive[0]) {
    dustParticles->setVisible(false);
    rubSound.stop();
    returnTool(0, kFloorDust);
  } else if (toolActive[1]) {
    rubSound.stop();
    returnTool(1, kCobwebs);
  } else if (toolActive[2]) {
    returnTool(2, kBringSprayer);
  } else if (toolActive[3]) {
    rubSound.stop();
    returnTool(3, kWipeWindows);
  } else {
    // Reached when nothing is in hand, for example after a drop or during the spray. Returning
    // here keeps the 0.7 second schedule below from cutting into the longer one of a running step.
    return;
  }
  // Leaves 0.2 seconds after the 0.5 second flight back.
  scheduleAllTouchSet(0.7f);
}

// --- helpers -----------------------------------------------------------------------------------

void View1::swapToolIcons(int oldTool, int newTool, int nextStep) {
  // The shared end of a tool step: the new step number is in place before touches are set again
  // 1.2 seconds later.
  tools.swapIcons(oldTool, newTool, kIconSwap);
  taskStep = nextStep;
  scheduleAllTouchSet(1.2f);
}

// Works from the icon's current position. For an icon at (600, 300), tool 0 rests at (675, 467)
// when released early and (672, 467) when its step is finished, tool 1 at (672, 150), and tools 2
// and 3 on the icon itself.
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
