// Level 3, bedtime: the bunny is put to sleep three ways. The music box is let go beside the bed
// first and flies home, then goes onto the bedside table; then the lamp switch; then the duck onto
// its spot.
#include "activities/bedtime/view3.h"
#include "autoplay/gestures.h"
#include "autoplay/level_player.h"
#include "autoplay/scene_look.h"
#include "frame/button_rule.h"
#include "hop/sprite.h"

namespace {

class View3Player final : public LevelPlayerOf<View3> {
  static constexpr int kMissFrames = 20;
  // Beside the bed, well below its drop area: a tool let go here misses.
  static constexpr hop::Vec2 kBesideTheBed{150, 300};

  // The room hints only at its start.
  bool waitsForHint() const override { return false; }

  void playStep(PlayContext& c, const View3& v) override {
    if (!missed_) {
      const auto from = touchPoint(*v.toolBacks[View3::kMusic]);
      if (!from || !showsArmed(c, v.toolBacks[View3::kMusic], frame::kArmed)) return;
      missed_ = true;
      c.say("bedtime: the music box let go beside the bed flies home");
      c.drag(*from, v.convertToWorldSpace(kBesideTheBed), kMissFrames, 1.0);
      return;
    }
    switch (v.doneCount) {
      case 0:
        dropTool(c, v, View3::kMusic);
        return;
      case 1:
        if (v.lampSwitch->opacity() == frame::kArmed) c.tap(worldCentre(*v.lampSwitch));
        return;
      case 2:
        dropTool(c, v, View3::kDuck);
        return;
      default:
        return;  // the celebration and Next
    }
  }

  // Carries the tool's marker onto its drop target and lifts the finger once the room took it.
  static void dropTool(PlayContext& c, const View3& v, int tool) {
    if (!showsArmed(c, v.toolBacks[tool], frame::kArmed)) return;
    const bool* inHand = &v.toolActive[tool];
    dragOnto(c, *touchPoint(*v.toolBacks[tool]), *v.dropTarget(tool), [inHand] { return !*inHand; }, v.rubMarker);
  }

  bool missed_ = false;
};

}  // namespace

std::unique_ptr<ScreenPlayer> makeView3Player() { return std::make_unique<View3Player>(); }
