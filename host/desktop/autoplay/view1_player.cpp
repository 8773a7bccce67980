// Level 1, room cleaning: floor items into the bucket and the dustbin, the floor dust and the
// cobwebs rubbed off, the sprayer brought to the window and tapped, the windows wiped dry.
#include "activities/room_cleaning/view1.h"
#include "autoplay/gestures.h"
#include "autoplay/level_player.h"
#include "autoplay/scene_look.h"
#include "hop/sprite.h"

namespace {

class View1Player final : public LevelPlayerOf<View1> {
  void playStep(PlayContext& c, const View1& v) override {
    // A floor item the room arms goes into the opening of its bucket or dustbin.
    auto putAway = [&](hop::Sprite* const* items, int count) {
      for (int i = 0; i < count; ++i) {
        const hop::Sprite* item = items[i];
        if (item->tag() != 0 || !showsArmed(c, item, View1::kArmed)) continue;
        dragOnto(c, *touchPoint(*item), *v.dropMarker, [item] { return item->tag() != 0; }, v.rubMarker);
        return true;
      }
      return false;
    };
    if (putAway(v.bucketItems, View1::kBucketItemCount) || putAway(v.dustbinItems, View1::kDustbinItemCount))
      return;

    // The sprayer at the window waits for a tap.
    if (showsArmed(c, v.toolsInHand[2], View1::kArmed)) {
      c.tap(*touchPoint(*v.toolsInHand[2]), 4.0);
      return;
    }

    // The tool whose icon has come in: rub its dirt clean, or carry the sprayer to the window.
    const std::vector<const hop::Node*> dirt[View1::kToolCount] = {
        {v.floorDust, v.floorDust + View1::kFloorDustCount},
        {v.cobwebs, v.cobwebs + View1::kCobwebCount},
        {},
        {v.wetWindows, v.wetWindows + View1::kWindowCount}};
    for (int n = 0; n < View1::kToolCount; ++n) {
      const hop::Sprite* icon = v.toolIcons[n];
      if (!showsArmed(c, icon, View1::kArmed)) continue;
      if (n == 2) {
        const bool* carrying = &v.toolActive[2];
        dragOnto(c, *touchPoint(*icon), *v.windowDust[0], [carrying] { return !*carrying; }, v.toolsInHand[2]);
      } else {
        rubClean(c, *touchPoint(*icon), *v.rubMarker, dirt[n]);
      }
      return;
    }
  }
};

}  // namespace

std::unique_ptr<ScreenPlayer> makeView1Player() { return std::make_unique<View1Player>(); }
