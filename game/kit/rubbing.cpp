/*
 * Places the tool and marker, then tests the pieces in index order against the marker's new box;
 * one move can rub several pieces.
 */
#include "kit/rubbing.h"

#include "hop/sprite.h"

namespace kit {

void Rubbing::rub(hop::Vec2 p, int& doneCount) const {
  tool->setPosition(p);
  marker->setPosition(p + offset);
  const hop::Rect box = marker->boundingBox();
  const int count = static_cast<int>(targets.size());

  for (int i = 0; i < count; ++i) {
    hop::Sprite* piece = targets[static_cast<std::size_t>(i)];
    const bool rubbable = canRub ? canRub(i) : piece->opacity() >= needs;
    if (!rubbable || !box.intersectsRect(piece->boundingBox())) continue;
    if (onRub) onRub(i);
    if (finished) {
      if (!finished(i)) continue;
    } else {
      // With the defaults, 61 rubs take 255 down to 11; the 62nd leaves 7, which becomes 0.
      piece->setOpacity(piece->opacity() - perRub);
      if (piece->opacity() > needs) continue;
      piece->setOpacity(0);
    }
    if (onPieceDone) onPieceDone(i);
    if (++doneCount < count) continue;
    if (onDone) onDone();
    return;
  }
}

}  // namespace kit
