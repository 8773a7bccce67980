// The doctor's x-ray: the scanner drops in when tapped, is brought to the bunny and opens the
// popup with the bone puzzle; each loose piece fits only its own outline on the board.

#include "activities/doctor/view5.h"
#include "app/globals.h"
#include "frame/button_rule.h"
#include "hop/layer.h"
#include "hop/sprite.h"
#include "kit/motion.h"
#include "kit/sounds.h"
#include "toolkit/generator_class2.h"

namespace act = hop::act;

namespace {
constexpr hop::Vec2 kScanAt{453, 216};
constexpr float kScannerFloor = 140;
}  // namespace

void View5::tapScanner() {
  startAction();
  kit::playGated(frame::kTapButtonSound);
  toolBacks[3]->setOpacity(kUsed);
  toolIcons[3]->setVisible(false);
  toolsInHand[3]->run(act::moveBy(0.5f, {0, -1200}).ease(hop::Ease::backOut));
  nextStep(kBringScanner, 0.2f);
}

void View5::moveScanner(hop::Vec2 p) {
  hop::Sprite* scanner = toolsInHand[3];
  scanner->setPosition(p.x, p.y < kScannerFloor ? kScannerFloor : p.y);
  rubMarker->setPosition(p);
  if (!rubMarker->boundingBox().intersectsRect(dropMarker->boundingBox())) return;
  toolActive(kScannerTool) = false;
  hop::Sprite* icon = toolIcons[3];
  scanner->run(act::seq(act::moveTo(0.5f, kScanAt), act::call([this] { scan(); }), act::delay(0.3f),
                        act::moveBy(0.5f, {0, 900}).ease(hop::Ease::backIn),
                        // The layer's tall-layout and banner scaling would leave its foot showing
                        // at the top edge: once out of sight it is parked.
                        kit::park(), act::call([icon] { icon->setVisible(true); })));
}

void View5::scan() {
  kit::playAtMusicVolume("ZNV_280721_V5DetectSnd.mp3");
  toolsInHand[3]->setPicture("ZNV_280721_V5UTool31.png");
  dimmer->run(act::seq(act::delay(0.3f), act::fadeIn(0.5f)));
  xrayPopup->run(act::seq(act::delay(0.3f), act::scaleTo(0.5f, 1).ease(hop::Ease::backOut)));
  nextStep(kBonePuzzle, 0.9f);
}

void View5::pickUpBone(int n, hop::Vec2 p) {
  startAction();
  kit::playGated(frame::kTapButtonSound);
  carriedNumber = n;
  bonePieces[n]->setOpacity(kUsed);
  bonePieces[n]->setVisible(false);
  carriedItem->setPicture(kit::numbered("ZNV_280721_V5UBone%d.png", n));
  carriedItem->setPosition(p);
  boneActive() = true;
}

void View5::moveBone(hop::Vec2 p) {
  carriedItem->setPosition(p);
  rubMarker->setPosition(p);
  const int n = carriedNumber;
  hop::Sprite* slot = boneSlots[n];
  // The slot's box in the layer's space (the open popup's space is the layer's).
  const hop::Rect box = slot->boundingBox();
  const hop::Vec2 corner = popupToLayer(box.origin);
  const hop::Rect slotBox{corner.x, corner.y, box.size.width, box.size.height};
  if (!rubMarker->boundingBox().intersectsRect(slotBox)) return;
  boneActive() = false;
  bonePieces[n]->setTag(1);
  carriedItem->run(kit::flyBackAndPark(popupToLayer(slot->position()), 0.5f, [this, n] { placeBone(n); }));
}

void View5::placeBone(int n) {
  kit::playAtMusicVolume(frame::kTopBarSound);
  boneSlots[n]->setVisible(true);
  if (++doneCount < kBoneCount) {
    nextStep(kBonePuzzle, 0.2f);
    return;
  }
  doneCount = 0;
  // The outlines go first, so the four bones stand alone on the popup as it shrinks.
  boneBoard->setVisible(false);
  dimmer->run(act::seq(act::delay(0.3f), act::fadeOut(0.5f)));
  xrayPopup->run(act::seq(act::delay(0.3f), act::scaleTo(0.5f, 0).ease(hop::Ease::backIn)));
  nextStep(kOintment, 1.0f);
}
