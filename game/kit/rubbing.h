#pragma once
// Rubbing dirt away with the tool in hand. The tool follows the finger and its working point, an
// invisible marker, sits at the touch point plus an offset; each move in which the marker's box
// meets a piece's box while the piece still has enough dirt is a rub. For the usual dirt the
// opacity is the amount left: a rub takes `perRub`, and a piece with no more than `needs` left is
// finished and set to 0.
//
// The level owns the sprites and keeps its own count of finished pieces; the callbacks do the rest
// (sound, particles, the progress bar, what a finished step does):
//   floorRub = {.tool = toolsInHand[0], .marker = rubMarker, .offset = {-119, -327},
//               .targets = {floorDust, floorDust + 5},
//               .onRub = [this](int) { ...; progress.add(0.31); },
//               .onPieceDone = [this](int i) { ... }, .onDone = [this] { finishFloorDust(); }};
//   floorRub.rub(p, doneCount);
#include <functional>
#include <vector>

#include "hop/math.h"

namespace hop {
class Sprite;
}

namespace kit {

struct Rubbing {
  hop::Sprite* tool = nullptr;    // follows the finger
  hop::Sprite* marker = nullptr;  // the working point
  hop::Vec2 offset{};             // from the touch point to the working point
  std::vector<hop::Sprite*> targets{};
  int needs = 10;                 // a rub needs at least this much dirt; this much or less is clean
  int perRub = 4;                 // dirt a rub takes
  // Optional rules for levels whose dirt is not the piece's opacity (foam levels, water drops):
  // `canRub` replaces "at least `needs`"; `finished` replaces taking `perRub` and the check after
  // it, and then the piece's opacity is left alone (onRub changes what the level counts).
  std::function<bool(int)> canRub{};
  std::function<bool(int)> finished{};
  // Piece i is being rubbed (called before it loses its dirt).
  std::function<void(int)> onRub{};
  // Piece i has just been finished.
  std::function<void(int)> onPieceDone{};
  // The last piece has been finished: `doneCount` reached the number of targets. No further piece
  // is rubbed in that move.
  std::function<void()> onDone{};

  // One move of the finger to `p`: moves the tool and the marker, rubs every piece under the
  // marker in order, counts finished pieces in `doneCount`.
  void rub(hop::Vec2 p, int& doneCount) const;
};

}  // namespace kit
