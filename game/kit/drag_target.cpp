/*
 * Moves the pictures before testing for overlap, so the answer holds for the new touch point, not
 * the last.
 */
#include "kit/drag_target.h"

#include "hop/sprite.h"

namespace kit {

bool DragTarget::follow(hop::Vec2 p) const {
  carried->setPosition(p);
  if (marker) marker->setPosition(p + markerOffset);
  const hop::Node* box = (markerBox && marker) ? static_cast<const hop::Node*>(marker) : carried;
  return box->boundingBox().intersectsRect(target->boundingBox());
}

}  // namespace kit
