// The bush game: the rows of bushes, the peeking carrots and bunnies, the taps and the end.
#include "minigames/bush_tap/mini_game3.h"

#include <algorithm>

#include "app/globals.h"
#include "frame/button_rule.h"
#include "frame/make_scene.h"
#include "hop/engine.h"
#include "hop/events.h"
#include "hop/random.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "kit/motion.h"
#include "kit/sounds.h"
#include "toolkit/character_rig.h"
#include "toolkit/generator_class2.h"

namespace act = hop::act;

namespace {
constexpr int kCarrotZOrder = 2;
constexpr int kOlderCharacterZOrder = 1;
constexpr float kMinX = 57, kMaxX = 717;
constexpr const char* kLaughs[] = {"Laugh_1", "Laugh_2", "Laugh_3"};

// Only compares pointers and never follows them, so it may be called for a node that has already
// been removed. An item that is not in the list changes nothing.
template <class T>
void dropFrom(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

hop::Scene* MiniGame3::createScene() { return makeScreenScene<MiniGame3>(); }

bool MiniGame3::createContent() {
  carrotCount = 0;
  carrotTarget = minigame::kBushTapRules.carrotTarget;
  timerMinutes = 1;
  // One minute plus 60 seconds: together the two minutes of play.
  timerSeconds = 60;

  const bool landscape = visibleSize.width > visibleSize.height;
  background = Gen.GetSprite(this, 1, "ZNV_280721_Mini3BG.png", landscape ? hop::Vec2{512, 384} : hop::Vec2{384, 512});
  // Rows are counted from 1 and trees[0] stays null. Row n stands at y 442 - 29 * (n - 1), so row
  // 1 is at 442, row 17 at -22 and row 19 at -80.
  for (int n = 1; n <= kTreeCount; ++n)
    trees[n] = Gen.GetSprite(this, 1, kit::numbered("ZNV_280721_Mini3Tree%d.png", n),
                             kFirstTreeAt - hop::Vec2{0, kRowStep * static_cast<float>(n - 1)});

  createFrame();
  return true;
}

void MiniGame3::topBarCreated() {
  hint = Gen.GetSprite(this, 1, "ZNV_280721_Mini3Hint.png", {384, 850});
  startHint();
  startClock();
  // The keys are what onTimeOver uses to stop these two schedules again.
  schedule([this] { CharacterCreate(); }, 4.0f, kCharacterCreateKey);
  schedule([this] { CarrotCreate(); }, 2.0f, kCarrotCreateKey);
}

hop::act::Action MiniGame3::peek(std::function<void()> drop) {
  // Half of what remains beside the 1.5 s wait: (2.0 - 1.5) / 2 = 0.25 s each way. kPeekSeconds
  // therefore has to stay above 1.5.
  const float edge = (kPeekSeconds - 1.5f) / 2;
  // The node leaves its list before removeSelf, so the list never holds a pointer to a node that
  // is already gone.
  return act::seq(act::show(), act::moveBy(edge, {0, kPeekHeight}), act::delay(1.5f),
                  act::moveBy(edge, {0, -kPeekHeight}), act::hide(), act::call(std::move(drop)), act::removeSelf());
}

void MiniGame3::CarrotCreate() {
  hop::Engine* e = hop::engine();
  if (!e) return;
  // Kept in the member because CharacterCreate and the hit test in onTouchBegan both use the row
  // of the latest carrot.
  currentTree = e->random().uniformInt(1, kCarrotRows);
  hop::Sprite* tree = trees[currentTree];
  const float x = static_cast<float>(e->random().uniformInt(static_cast<int>(kMinX), static_cast<int>(kMaxX)));
  // The carrot is a child of its row, so x and y are in that row's own space, not the layer's.
  hop::Sprite* carrot = Gen.GetSprite(tree, 1, kCarrotPicture, {x, tree->contentSize().height / 2}, kCarrotZOrder);
  // Hidden until the first step of peek shows it.
  carrot->setVisible(false);
  carrot->run(peek([this, carrot] { dropFrom(carrots, carrot); }));
  carrots.push_back(carrot);
  for (hop::Sprite* c : carrots) c->setLocalZOrder(kCarrotZOrder);
}

void MiniGame3::CharacterCreate() {
  hop::Engine* e = hop::engine();
  // Before the first carrot currentTree is 0 and trees[0] is null, so no bunny can be placed yet.
  if (!e || currentTree < 1 || currentTree > kCarrotRows) return;
  const int c = e->random().uniformInt(1, 3);
  hop::Sprite* tree = trees[currentTree];
  hop::SkeletonNode* bunny =
      Gen.GetSkeletonAnimation(tree, 0.5f, rig::characterSkeleton(CHARACTER_NO), {0, 0}, "Idle_eb");
  rig::hideStandardSlots(bunny);
  bunny->setAnimation(rig::kTrack, kLaughs[c - 1], true);
  const float x = static_cast<float>(e->random().uniformInt(static_cast<int>(kMinX), static_cast<int>(kMaxX)));
  // Starts 100 lower than a carrot would, so at the top of its peek the bunny reaches only the
  // height where a carrot begins.
  bunny->setPosition(x, tree->contentSize().height / 2 - kPeekHeight);
  bunny->run(peek([this, bunny] { dropFrom(characters, bunny); }));
  characters.push_back(bunny);
  // Earlier bunnies are set to order 1, below the carrots' 2; the new one keeps the order it was
  // created with until the next arrives.
  for (hop::SkeletonNode* other : characters)
    if (other != bunny) other->setLocalZOrder(kOlderCharacterZOrder);
}

bool MiniGame3::onTouchBegan(hop::Touch& touch) {
  const hop::Vec2 p = touchPoint(touch);
  // The frame has first claim on the touch, so its controls still work after the game has ended.
  if (handleFrameTouch(p)) return true;
  if (gameEnded || currentTree < 1) return true;
  // The carrots are tested in the space of the latest carrot's row.
  const hop::Vec2 inTree = trees[currentTree]->convertToNodeSpace(touch.location());
  // collect erases from carrots, which would invalidate the iteration, so the loop walks a copy.
  // Overlapping carrots can all be collected by one tap.
  const std::vector<hop::Sprite*> peeking = carrots;
  for (hop::Sprite* carrot : peeking)
    if (carrot->isVisible() && carrot->boundingBox().containsPoint(inTree)) collect(carrot, p);
  return true;
}

void MiniGame3::collect(hop::Sprite* carrot, hop::Vec2 layerPoint) {
  kit::playGated(frame::kTapButtonSound);
  addCarrot();
  kit::playAtMusicVolume("EventCompleteSFX9.mp3");

  // Hiding and removing it here cuts its peek short, so collect has to take it off the list
  // itself.
  carrot->setVisible(false);
  carrot->removeFromParent();
  dropFrom(carrots, carrot);

  // The copy belongs to the layer, so it can fly across the rows from the tapped point to the
  // counter. It never enters carrots and cannot be collected a second time.
  hop::Sprite* copy = Gen.GetSprite(this, 1, kCarrotPicture, layerPoint);
  Gen.PlayParAny(copy, "ZNV_280721_Mini3CarrotPar.plist", Gen.GetCenter(copy), false, 1, 0.5f, 0);
  copy->run(act::seq(act::moveTo(0.5f, counterPlate->position()), act::place(frame::kParked), act::removeSelf()));
}

void MiniGame3::onTimeOver() {
  endGame();
  // Both schedules stop before the list is emptied, so no new carrot appears behind the popup.
  unschedule(kCarrotCreateKey);
  unschedule(kCharacterCreateKey);
  for (hop::Sprite* carrot : carrots) {
    carrot->setVisible(false);
    carrot->removeFromParent();
  }
  // Cleared after the loop, as the pointers must not be used once the nodes are removed. The
  // bunnies are left to their own peek actions.
  carrots.clear();
  // Reaching the target exactly already wins.
  if (carrotCount < carrotTarget) {
    openPopup(minigame::PopupKind::fail);
  } else {
    openPopup(minigame::PopupKind::complete);
    celebrateWin();
  }
}
