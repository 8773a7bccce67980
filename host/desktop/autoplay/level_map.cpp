#include "autoplay/level_map.h"

#include <cstdio>

#include "autoplay/scene_look.h"
#include "autoplay/screen_player.h"
#include "hop/scroll_view.h"

void tapLevelButton(PlayContext& c, int level) {
  const SceneLook& look = c.look();
  char picture[32];
  std::snprintf(picture, sizeof picture, "New_Level_%d.png", level);
  const SeenNode* button = look.first(picture);
  if (!button) return;
  const hop::Vec2 at = button->centre();
  const SeenNode* scroll = nullptr;
  for (const SeenNode& n : look.nodes())
    if (n.type == "ScrollView" && n.box.containsPoint(at)) scroll = &n;
  if (scroll) {
    hop::Rect inner = scroll->box;
    inner.origin += hop::Vec2{30, 30};
    inner.size.width -= 60;
    inner.size.height -= 60;
    // The card's middle, or else any part of it a banner leaves free, as a child taps what it sees.
    const hop::Rect& card = button->box;
    for (hop::Vec2 f : {hop::Vec2{0.5f, 0.5f}, hop::Vec2{0.2f, 0.5f}, hop::Vec2{0.8f, 0.5f}, hop::Vec2{0.5f, 0.8f},
                        hop::Vec2{0.5f, 0.2f}, hop::Vec2{0.2f, 0.8f}, hop::Vec2{0.8f, 0.8f}, hop::Vec2{0.2f, 0.2f},
                        hop::Vec2{0.8f, 0.2f}}) {
      const hop::Vec2 p{card.minX() + card.size.width * f.x, card.minY() + card.size.height * f.y};
      if (!inner.containsPoint(p) || clampToScreen(p) != p || c.hostCovers(p)) continue;
      c.say("level " + std::to_string(level) + " chosen on " + c.screen());
      c.tap(p, 3.0);
      return;
    }
  }
  // Not in view, or under an ad banner: drag the list towards it (up and away from a banner at the bottom).
  const SeenNode* view = nullptr;
  for (const SeenNode& n : look.nodes())
    if (n.type == "ScrollView") view = &n;
  if (!view) return;
  // Which way it scrolls, as a child finds out by trying (the level map's list is wider than tall).
  const auto* scrollView = dynamic_cast<const hop::ScrollView*>(view->node);
  const bool vertical = scrollView ? scrollView->direction() != hop::ScrollDirection::horizontal
                                   : view->box.size.height > view->box.size.width;
  // A vertical list is dragged near its left edge, a horizontal one across its middle, or, where
  // an ad banner lies under the start of that drag (a banner takes the touches that begin on it),
  // from the first place beside it that the banner leaves free.
  const hop::Rect& box = view->box;
  auto shiftAt = [&](hop::Vec2 mid) {
    return vertical ? hop::Vec2{0, at.y < mid.y ? 200.0f : -200.0f} : hop::Vec2{at.x < mid.x ? 200.0f : -200.0f, 0};
  };
  auto place = [&](float fx, float fy) {
    return clampToScreen({box.minX() + box.size.width * fx, box.minY() + box.size.height * fy});
  };
  hop::Vec2 m = vertical ? place(0.15f, 0.5f) : place(0.5f, 0.5f);
  const float places[][2] = {{0.15f, 0.5f}, {0.85f, 0.5f}, {0.5f, 0.85f}, {0.15f, 0.85f}, {0.85f, 0.85f},
                             {0.5f, 0.15f}, {0.15f, 0.15f}, {0.85f, 0.15f}};
  for (const auto& f : places) {
    if (!c.hostCovers(m - shiftAt(m) * 0.5f)) break;
    m = place(f[0], f[1]);
  }
  const hop::Vec2 shift = shiftAt(m);
  c.drag(m - shift * 0.5f, m + shift * 0.5f, 20, 1.5);
}
