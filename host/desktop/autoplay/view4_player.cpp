// Level 4, feeding: three meals. The corn first (the bunny throws the cob away), then the right
// arrow and a food of the second page, then whatever the page in view offers; then Next.
#include "activities/feeding/view4.h"
#include "autoplay/gestures.h"
#include "autoplay/level_player.h"
#include "autoplay/scene_look.h"
#include "hop/sprite.h"

namespace {

class View4Player final : public LevelPlayerOf<View4> {
  static constexpr int kCorn = 3;

  // The screen shows its hand only once, at the start.
  bool waitsForHint() const override { return false; }

  void playStep(PlayContext& c, const View4& v) override {
    // The second meal comes from the second page.
    if (v.mealsEaten == 1 && showsArmed(c, v.rightArrow, View4::kLive)) {
      c.say("feeding: to the second page");
      c.tap(*touchPoint(*v.rightArrow), 1.0);
      return;
    }
    const hop::Sprite* food = nullptr;
    if (v.mealsEaten == 0 && showsArmed(c, v.foodBacks[kCorn - 1], View4::kLive)) food = v.foodBacks[kCorn - 1];
    for (int i = 0; i < View4::kFoodCount && !food; ++i)
      if (showsArmed(c, v.foodBacks[i], View4::kLive)) food = v.foodBacks[i];
    if (!food) return;
    // Carried until the screen takes it at the mouth (or lets it fly back, when it does not).
    const bool* inHand = &v.draggingFood;
    dragOnto(c, *touchPoint(*food), *v.mouthMarker, [inHand] { return !*inHand; }, v.carriedFood);
  }
};

}  // namespace

std::unique_ptr<ScreenPlayer> makeView4Player() { return std::make_unique<View4Player>(); }
