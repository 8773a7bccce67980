#pragma once
// Small moves every level makes: parking, flying back to a place and parking, sliding by a
// distance, a child's point in the layer's space, and picture names with numbers in them.
#include <functional>
#include <string>

#include "hop/actions.h"
#include "hop/easing.h"
#include "hop/math.h"

namespace hop {
class Node;
}

namespace kit {

// "ZNV_280721_V1Tool%d.png" with 3 -> "ZNV_280721_V1Tool3.png"; two numbers for "%d_%d" patterns.
std::string numbered(const char* pattern, int n);
std::string numbered(const char* pattern, int first, int second);

// An instant step that parks the node (places it at frame::kParked, far off-screen).
hop::act::Action park();

// Moves to `to` over `seconds`, parks, then runs `then` (if any), all in one sequence: what a
// tool or a carried picture does when it goes back to where it came from or into a container.
hop::act::Action flyBackAndPark(hop::Vec2 to, float seconds, std::function<void()> then = {});

// A move by a distance, with what comes before it: tool icons and panels sliding in and out.
struct Slide {
  hop::Vec2 by;
  float seconds = 0.5f;
  float delay = 0;              // a pause first, when above 0
  const char* sound = nullptr;  // a gated sound after the pause, when named
  hop::Ease ease{};             // of the move alone (linear by default)
};
//   icon->run(kit::slideBy({.by = {-900, 0}, .delay = 0.5f, .sound = kit::kEntrySound}));
hop::act::Action slideBy(const Slide& slide);

// Where `node` (a child of a child of the layer, at any depth) sits in the layer's space: where a
// picture must fly to land on it.
hop::Vec2 pointInLayer(const hop::Node* layer, const hop::Node* node);

}  // namespace kit
