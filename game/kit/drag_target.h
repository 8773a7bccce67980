#pragma once
// Something the finger carries onto a target: an item into a container, a tool to where it works.
// On every move the carried picture (and the marker, when there is one) follows the finger; it has
// arrived when the marker's box, or without a marker the carried picture's own box, meets the
// target's box. The level owns the sprites; this only points at them.
#include "hop/math.h"

namespace hop {
class Node;
class Sprite;
}  // namespace hop

namespace kit {

struct DragTarget {
  hop::Sprite* carried = nullptr;
  hop::Sprite* marker = nullptr;  // an invisible marker that follows the finger too (or null)
  const hop::Node* target = nullptr;
  bool markerBox = true;          // test the marker's box; false: the carried picture's own box
  hop::Vec2 markerOffset{};       // the marker sits at the touch point plus this

  // Moves the carried picture (and the marker) to `p`; true when it is on the target.
  bool follow(hop::Vec2 p) const;
};

}  // namespace kit
