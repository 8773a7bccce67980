// Level 5, the doctor: the spikes and leaves pulled out with the tweezers and laid on the tray, the
// ice bag on the bump (missed once on purpose: let go off target, it comes back), the scanner tapped
// and brought to the bunny, the bones put on their outlines, the ointment on the wounds, then the
// thermometer, the syringe, the tablet and the glass of water.
#include "activities/doctor/view5.h"
#include "autoplay/gestures.h"
#include "autoplay/level_player.h"
#include "autoplay/scene_look.h"
#include "hop/sprite.h"

namespace {

class View5Player final : public LevelPlayerOf<View5> {
  // Every step arms what it wants when the lock goes, and that is what the player looks for: the
  // hand that taps the scanner's background points below a screen without the tall layout.
  bool waitsForHint() const override { return false; }

  void playStep(PlayContext& c, const View5& v) override {
    auto armed = [&](const hop::Sprite* s) { return showsArmed(c, s, View5::kArmed); };
    const hop::Sprite* const* backs = v.toolBacks;

    // The tweezers: their tip onto a spike or leaf still in the body; let go, they wait beside the
    // bunny with it, and from there the tip goes onto the tray.
    if (armed(backs[1])) {
      for (int n = 1; n <= View5::kSpotCount; ++n) {
        const hop::Sprite* spot = v.bodySpots[n];
        if (spot->opacity() != View5::kIdle) continue;
        dragOnto(c, *touchPoint(*backs[1]), *spot, [spot] { return spot->opacity() != View5::kIdle; }, v.rubMarker);
        return;
      }
    }
    if (armed(v.toolsInHand[1])) {
      const int* holding = &v.holdingItem;
      dragOnto(c, *touchPoint(*v.toolsInHand[1]), *v.tray, [holding] { return *holding == 0; }, v.rubMarker);
      return;
    }

    // The ice bag: the first time it is let go beside the bunny and flies back.
    if (armed(backs[2])) {
      if (!missedOnce_) {
        missedOnce_ = true;
        c.say("level 5 (View5): the ice bag let go off target");
        c.drag(*touchPoint(*backs[2]), {650, 700}, 20);
        return;
      }
      const bool* carrying = &v.toolActive(View5::kIceBagTool);
      dragOnto(c, *touchPoint(*backs[2]), *v.dropMarker, [carrying] { return !*carrying; }, v.toolsInHand[2]);
      return;
    }

    // The scanner drops in when tapped, then goes onto the bunny.
    if (armed(backs[3])) {
      c.tap(*touchPoint(*backs[3]), 1.0);
      return;
    }
    if (armed(v.toolsInHand[3])) {
      const bool* carrying = &v.toolActive(View5::kScannerTool);
      dragOnto(c, *touchPoint(*v.toolsInHand[3]), *v.dropMarker, [carrying] { return !*carrying; }, v.rubMarker);
      return;
    }

    // The bones: each loose one onto its own outline.
    for (int n = 1; n <= View5::kBoneCount; ++n) {
      const hop::Sprite* piece = v.bonePieces[n];
      if (piece->tag() != 0 || !armed(piece)) continue;
      dragOnto(c, *touchPoint(*piece), *v.boneSlots[n], [piece] { return piece->tag() != 0; }, v.rubMarker);
      return;
    }

    // The ointment: the nozzle onto each plucked spike wound.
    if (armed(backs[4])) {
      for (int n = 1; n <= View5::kSpikeCount; ++n) {
        const hop::Sprite* wound = v.bodySpots[n];
        if (wound->opacity() != View5::kArmed) continue;
        dragOnto(c, *touchPoint(*backs[4]), *wound, [wound] { return wound->opacity() != View5::kArmed; },
                 v.rubMarker);
        return;
      }
    }

    // The second row: the thermometer works at its tip, the others with their own pictures.
    for (int tool = View5::kThermometerTool; tool <= View5::kGlassTool; ++tool) {
      if (!armed(backs[tool])) continue;
      const bool* carrying = &v.toolActive(tool);
      const hop::Node* carried = tool == View5::kThermometerTool ? v.rubMarker : v.toolsInHand[tool];
      dragOnto(c, *touchPoint(*backs[tool]), *v.dropMarker, [carrying] { return !*carrying; }, carried);
      return;
    }
  }

  bool missedOnce_ = false;
};

}  // namespace

std::unique_ptr<ScreenPlayer> makeView5Player() { return std::make_unique<View5Player>(); }
