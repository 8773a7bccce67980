// The doctor's first row of treatments for the skin: the tweezers pull the spikes and leaves out
// and lay them on the tray, the ice bag goes on the bump, the ointment goes on the spike wounds.
#include "activities/doctor/view5.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "kit/motion.h"
#include "kit/sounds.h"
#include "toolkit/character_rig.h"
#include "toolkit/generator_class2.h"

namespace act = hop::act;
using kit::numbered;
using kit::playAtMusicVolume;

namespace {
constexpr hop::Vec2 kIceBagOnHead{387, 601};
constexpr hop::Vec2 kCheer{383, 323};
constexpr const char* kPluckSound = "Sound_MuteSFX.mp3";
constexpr const char* kCreamSound = "ZNV_280721_V2TubeCreamSFX.mp3";
// Twenty steps of 0.05 s make one second, and twenty cuts of 0.05 take the alpha from 1 to about
// 0. Changing the count alone would leave the marks half visible or run past zero.
constexpr int kFadeSteps = 20;
}  // namespace

// --- tweezers ----------------------------------------------------------------------------------

void View5::moveTweezers(hop::Vec2 p) {
  hop::Sprite* tweezers = toolsInHand[1];
  tweezers->setPosition(p);
  // The marker must move before its box is read, or the test would use the tip's previous place.
  // With the finger at (600, 400) the tip is at (376, 403).
  rubMarker->setPosition(p + kTweezersTip);
  const hop::Rect tip = rubMarker->boundingBox();

  for (int n = 1; n <= kSpotCount; ++n) {
    // Only a spot still at kIdle can be plucked, and only with empty tweezers, so where two spots
    // overlap the tip the lower number wins.
    if (tip.intersectsRect(bodySpots[n]->boundingBox()) && bodySpots[n]->opacity() == kIdle && holdingItem == 0) {
      holdingItem = 1;
      // Besides blocking a second pluck, this value is what moveOintment() later looks for on
      // spots 1 to 3.
      bodySpots[n]->setOpacity(kArmed);
      heldSpot = n;
      playAtMusicVolume(kPluckSound);
      if (n <= kSpikeCount) {
        tweezers->setPicture("ZNV_280721_V5UTool11.png");
        rig::hideSlot(character, numbered("Spike_%d", n));
      } else {
        tweezers->setPicture("ZNV_280721_V5UTool12.png");
        // Leaves are spots 4 to 6 but their slots count from 1: spot 4 hides Leaf_1.
        rig::hideSlot(character, numbered("Leaf_%d", n - kSpikeCount));
      }
    } else if (tip.intersectsRect(tray->boundingBox()) && holdingItem == 1) {
      deliverToTray();
      if (doneCount == kSpotCount) {
        toolActive(kTweezerTool) = false;
        // The counter is shared by the steps, so it goes back to 0 before the next one that
        // counts.
        doneCount = 0;
        tray->run(act::moveBy(0.5f, {-500, 0}).ease(hop::Ease::backIn));
        tweezers->run(toolHome(kTweezerTool, [this] { nextStep(kIceBag, 0.2f); }));
        return;
      }
    }
  }
}

void View5::deliverToTray() {
  // From here heldSpot has no meaning until the next pluck sets it again.
  holdingItem = 0;
  trayItems[heldSpot]->setVisible(true);
  toolsInHand[1]->setPicture("ZNV_280721_V5UTool1.png");
  Gen.PlayCompPar(this, tray->position(), true);
  playAtMusicVolume(kPluckSound);
  ++doneCount;
}

// --- ice bag -----------------------------------------------------------------------------------

void View5::moveIceBag(hop::Vec2 p) {
  if (!iceBagDrop.follow(p)) return;
  toolActive(kIceBagTool) = false;
  toolsInHand[2]->run(act::seq(act::moveTo(0.5f, kIceBagOnHead), act::delay(2.0f), act::call([this] {
                      // Hidden while the bag still lies on the head, 2.5 s after the drop and
                      // before toolHome() lifts it away.
                      rig::hideSlot(character, "Ice-Bag1");
                      Gen.PlayCompPar(this, dropMarker->position(), true);
                    }),
                    toolHome(kIceBagTool, [this] { nextStep(kTapScanner, 0.2f); })));
}

// --- ointment ----------------------------------------------------------------------------------

void View5::moveOintment(hop::Vec2 p) {
  toolsInHand[4]->setPosition(p);
  rubMarker->setPosition(p + kNozzle);
  const hop::Rect nozzle = rubMarker->boundingBox();
  for (int n = 1; n <= kSpikeCount; ++n) {
    // A wound is treated once: kOintmentOn fails this test on later moves, so rubbing the same
    // place does not raise doneCount. One move may treat several wounds if the nozzle touches them
    // together.
    if (bodySpots[n]->opacity() != kArmed || !nozzle.intersectsRect(bodySpots[n]->boundingBox())) continue;
    bodySpots[n]->setOpacity(kOintmentOn);
    playAtMusicVolume(kCreamSound);
    rig::showSlot(character, numbered("Ointment_%d", n));
    ++doneCount;
  }
  if (doneCount < kSpikeCount) return;
  toolActive(kOintmentTool) = false;
  // The thermometer counts on from this value. Left at 3, its display would run from 4 to 107 and
  // not from 1 to 104.
  doneCount = 0;
  // The fade runs on the character and the flight home on the tube, so neither waits for the
  // other.
  fadeOintment();
  toolsInHand[4]->run(toolHome(kOintmentTool, [this] { swapPanelRows(); }));
}

void View5::fadeOintment() {
  // The ointment soaks in and the red marks heal together, over one second.
  act::Action fadeStep = act::seq(act::delay(0.05f), act::call([this] {
                                    ointmentFade = static_cast<float>(static_cast<double>(ointmentFade) - 0.05);
                                    for (int n = 1; n <= kSpikeCount; ++n) {
                                      rig::setSlotAlpha(character, numbered("Ointment_%d", n), ointmentFade);
                                      rig::setSlotAlpha(character, numbered("Res_%d", n), ointmentFade);
                                    }
                                  }));
  character->run(act::seq(act::repeat(fadeStep, kFadeSteps), act::call([this] {
                            character->addAnimation(rig::kTrack, "Idle_eb", true);
                            Gen.PlayCompPar(this, kCheer, true);
                          })));
}

// The rows overlap briefly: the first is gone at 0.5 s while the second rises from 0.4 s to 0.9 s.
// The thermometer is armed at 1.1 s, once its row has settled. Tool i makes room for tool i + 4.
void View5::swapPanelRows() {
  for (int i = 1; i <= 4; ++i) {
    toolBacks[i]->run(act::moveBy(0.5f, {0, -500}).ease(hop::Ease::backIn));
    toolBacks[i + 4]->run(act::seq(act::delay(0.4f), act::moveBy(0.5f, {0, 500}).ease(hop::Ease::backOut)));
  }
  nextStep(kThermometer, 1.1f);
}
