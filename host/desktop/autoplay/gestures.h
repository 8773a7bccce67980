#pragma once
// Closed-loop gestures a player builds its moves from. Each one presses, then steers the finger
// frame by frame from what the screen shows, and lifts it when the screen says the work is done;
// none of them counts rubs or frames tuned to one level.
//
// The nodes handed in must be ones the screen keeps for its whole life (its members): the gesture
// reads them every frame until it ends, and the finger drops it when the screen changes.
#include <functional>
#include <vector>

#include "hop/math.h"

class PlayContext;
namespace hop {
class Node;
}

// Whether a piece of dirt is clean. The default: hidden, or faded to opacity 0.
using CleanTest = std::function<bool(const hop::Node&)>;
bool isFadedOut(const hop::Node& piece);

// Presses at `from` (where the tool is picked up) and rubs: the tool's working point, the node
// `workingPoint` that the screen moves with the finger, is kept going back and forth over the
// nearest piece that is not clean, until every piece is. Where the working point sits from the
// finger is measured on the screen after each move, not given. Lifts the finger at the end.
void rubClean(PlayContext& c, hop::Vec2 from, const hop::Node& workingPoint, std::vector<const hop::Node*> pieces,
              CleanTest clean = isFadedOut);

// Presses at `from` and carries what is picked up onto `target` (any node, hidden hit areas too):
// the `carried` node (the picture or marker the screen moves with the finger; nullptr: the finger
// itself) is steered to the target's centre and held there until `taken()` says the screen took it,
// or, for screens that take a drop when the finger lifts, for a short moment; then the finger lifts.
void dragOnto(PlayContext& c, hop::Vec2 from, const hop::Node& target, std::function<bool()> taken,
              const hop::Node* carried = nullptr);

// The node is drawn, some of it is on the screen (touchPoint) and it shows that opacity (the state a screen
// arms a piece with). A null node never is.
bool showsArmed(const PlayContext& c, const hop::Node* node, int opacity);
