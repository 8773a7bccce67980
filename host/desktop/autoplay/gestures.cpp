#include "autoplay/gestures.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "autoplay/finger.h"
#include "autoplay/scene_look.h"
#include "autoplay/screen_player.h"
#include "hop/node.h"

namespace {

constexpr float kStride = 40;   // points a finger travels in one frame at most
constexpr float kWiggle = 4;    // half the width of a rub stroke
constexpr int kHoldFrames = 12;  // frames over a drop target before the finger lifts anyway

hop::Vec2 towards(hop::Vec2 at, hop::Vec2 goal) {
  const hop::Vec2 d = goal - at;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  if (length <= kStride) return goal;
  return at + d * (kStride / length);
}

float distance(hop::Vec2 a, hop::Vec2 b) {
  const hop::Vec2 d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y);
}

// Where a node that follows the finger sits from it: measured after the finger has moved once.
struct Follower {
  const hop::Node* node;
  std::optional<hop::Vec2> offset;
  bool moved = false;

  void measure(hop::Vec2 finger) {
    if (node && moved) offset = worldCentre(*node) - finger;
  }
  // The finger point that brings the follower to `goal`.
  hop::Vec2 fingerFor(hop::Vec2 goal) const { return goal - offset.value_or(hop::Vec2{}); }
};

}  // namespace

bool isFadedOut(const hop::Node& piece) { return !piece.isVisibleInTree() || piece.opacity() == 0; }

bool showsArmed(const PlayContext& c, const hop::Node* node, int opacity) {
  if (!node) return false;
  const SeenNode* seen = c.look().find(node);
  return seen && seen->opacity == opacity && touchPoint(*node);
}

void rubClean(PlayContext& c, hop::Vec2 from, const hop::Node& workingPoint, std::vector<const hop::Node*> pieces,
              CleanTest clean) {
  auto tool = std::make_shared<Follower>(Follower{&workingPoint, std::nullopt});
  auto stroke = std::make_shared<int>(0);
  c.finger().hold(from, [tool, stroke, pieces = std::move(pieces), clean = std::move(clean)](
                            hop::Vec2 at) -> std::optional<hop::Vec2> {
    tool->measure(at);
    const hop::Vec2 point = worldCentre(*tool->node);
    const hop::Node* nearest = nullptr;
    for (const hop::Node* p : pieces)
      if (!clean(*p) && (!nearest || distance(worldCentre(*p), point) < distance(worldCentre(*nearest), point)))
        nearest = p;
    if (!nearest) return std::nullopt;
    tool->moved = true;
    const hop::Vec2 goal = clampToScreen(tool->fingerFor(worldCentre(*nearest)));
    if (distance(at, goal) > 2 * kWiggle) return towards(at, goal);
    // Over the piece: strokes back and forth until it is clean.
    return goal + hop::Vec2{(++*stroke % 2) ? kWiggle : -kWiggle, 0};
  });
}

void dragOnto(PlayContext& c, hop::Vec2 from, const hop::Node& target, std::function<bool()> taken,
              const hop::Node* carried) {
  auto item = std::make_shared<Follower>(Follower{carried, std::nullopt});
  auto held = std::make_shared<int>(0);
  c.finger().hold(from, [item, held, target = &target, taken = std::move(taken)](
                            hop::Vec2 at) -> std::optional<hop::Vec2> {
    if (item->moved && taken()) return std::nullopt;
    item->measure(at);
    item->moved = true;
    const hop::Vec2 goal = clampToScreen(item->fingerFor(worldCentre(*target)));
    if (distance(at, goal) > kWiggle) return towards(at, goal);
    if (++*held > kHoldFrames) return std::nullopt;
    return goal + hop::Vec2{(*held % 2) ? 0.5f : -0.5f, 0};
  });
}
