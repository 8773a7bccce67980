/*
 * Builds a mini-game's result popup once, closed, and answers the questions its owner asks later.
 * The returned struct only points at nodes hanging under its layer, so it is of use only while
 * that layer lives. The score is written at build time and kept current by the owner through
 * scoreLabel. Opening is just a change of the layer's scale, which isOpen() reads back, so there
 * is no separate flag to keep in step.
 */
#include "minigames/result_popup.h"

#include <cstdio>
#include <string>

#include "app/globals.h"
#include "hop/label.h"
#include "hop/layer.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "toolkit/character_rig.h"
#include "toolkit/generator_class2.h"

namespace minigame {

namespace {
constexpr const char* kFont = "TCCEB.TTF";
constexpr float kNumberSize = 65;
constexpr hop::Color3B kWhite{255, 255, 255};
constexpr hop::Color4B kShadow{0, 0, 0, 255};
constexpr hop::Vec2 kShadowOffset{2, -2};

hop::Label* popupNumber(hop::Node* popup, int value, hop::Vec2 at) {
  hop::Label* label = Gen.createLabel(popup, twoDigits(value), kFont, at, kNumberSize, kWhite, 1);
  label->enableShadow(kShadow, kShadowOffset, 0);
  return label;
}
}  // namespace

std::string twoDigits(int n) {
  char buffer[16];
  // 7 gives "07" and 123 gives "123"; the buffer has room for a full 32-bit int with its sign.
  std::snprintf(buffer, sizeof buffer, "%02d", n);
  return buffer;
}

bool ResultPopup::isOpen() const { return layer && layer->scale() == 1.0f; }

hop::Vec2 ResultPopup::toPopup(hop::Vec2 worldPoint) const {
  // Without a layer the point comes back unchanged, so check isOpen() before trusting the result.
  return layer ? layer->convertToNodeSpace(worldPoint) : worldPoint;
}

ResultPopup buildResultPopup(hop::Node* parent, PopupKind kind, int zOrder, int carrotTarget, int carrotCount) {
  ResultPopup p;
  p.layer = hop::Layer::create();
  // Scale 0 both hides the popup and makes isOpen() false until openPopup() grows it.
  p.layer->setScale(0);
  parent->addChild(p.layer, zOrder);

  const bool fail = kind == PopupKind::fail;
  p.plate = Gen.GetSprite(p.layer, 1, "ZNV_280721_MiniGamePopup.png", {384, 512});
  // The skeleton is chosen from CHARACTER_NO here, once; a later change of that global does not
  // reach a popup already built.
  p.character = Gen.GetSkeletonAnimation(p.layer, 1, rig::popupSkeleton(CHARACTER_NO), {386, 552},
                                         fail ? "Fail" : "Complet");
  p.levelButton = Gen.GetSprite(p.layer, 1, "ZNV_280721_Mini1PopLevelBtn.png", {238, 382});
  p.replayButton = Gen.GetSprite(p.layer, 1, "ZNV_280721_Mini1PopReplayBtn.png", {387, 382});
  p.nextButton = Gen.GetSprite(p.layer, 1, "ZNV_280721_Mini1PopNextBtn.png", {536, 382});
  if (carrotTarget > 0) {
    p.targetPlate = Gen.GetSprite(p.layer, 1, "ZNV_280721_MiniPopupTarget.png", {325, 561});
    p.targetLabel = popupNumber(p.layer, carrotTarget, {490, 565});
    p.scorePlate = Gen.GetSprite(p.layer, 1, "ZNV_280721_MiniPopupScore.png", {325, 471});
    p.scoreLabel = popupNumber(p.layer, carrotCount, {490, 475});
  } else {
    p.scorePlate = Gen.GetSprite(p.layer, 1, "ZNV_280721_MiniPopupScore.png", {297, 528});
    p.scoreLabel = popupNumber(p.layer, carrotCount, {484, 531});
  }
  p.title = Gen.GetSprite(p.layer, 1, fail ? "ZNV_280721_MiniPopupFText.png" : "ZNV_280721_MiniPopupCText.png",
                          {397, 885});
  return p;
}

}  // namespace minigame
