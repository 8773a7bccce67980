#pragma once
// One result popup of a mini-game (fail or complete): a child layer of the game, built closed
// (scale 0) and opened by MiniGameLayer. It holds the plate, the popup bunny playing "Fail" or
// "Complet", the Level / Replay / Next buttons, the target and score plates with their shadowed
// labels and the title.
#include <string>

#include "hop/math.h"

namespace hop {
class Label;
class Layer;
class Node;
class SkeletonNode;
class Sprite;
}  // namespace hop

namespace minigame {

enum class PopupKind { fail, complete };

struct ResultPopup {
  hop::Layer* layer = nullptr;  // scale 0 while closed, exactly 1.0 once open
  hop::Sprite* plate = nullptr;
  hop::SkeletonNode* character = nullptr;
  hop::Sprite* levelButton = nullptr;
  hop::Sprite* replayButton = nullptr;
  hop::Sprite* nextButton = nullptr;
  hop::Sprite* targetPlate = nullptr;  // nullptr without a target
  hop::Label* targetLabel = nullptr;   // nullptr without a target
  hop::Sprite* scorePlate = nullptr;
  hop::Label* scoreLabel = nullptr;
  hop::Sprite* title = nullptr;

  // Open: grown to exactly 1.0 (buttons act only then; the game's top bar is partly dead).
  bool isOpen() const;
  // `worldPoint` in the popup layer's own space.
  hop::Vec2 toPopup(hop::Vec2 worldPoint) const;
};

// Builds the popup on `parent` at `zOrder`, closed. `carrotTarget` 0 leaves out the target plate
// and label and moves the score to the middle of the plate.
ResultPopup buildResultPopup(hop::Node* parent, PopupKind kind, int zOrder, int carrotTarget, int carrotCount);

// "%02d" of n: what the popup and HUD numbers show.
std::string twoDigits(int n);

}  // namespace minigame
