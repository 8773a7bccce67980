#pragma once
// The arming table of a level's AllTouchSet: one row per step, with what the step arms and the
// hand hint that shows the child what to do, so the code reads like the level's table:
//
//   steps = {{
//       {kBucket, [this] { armBucket(); }, kit::moveHint(kit::firstVisible(bucketItems), kit::node(dropMarker))},
//       {kTapSprayer, [this] { sprayer->setOpacity(kArmed); }, kit::tapHint(kit::node(sprayer))},
//   }};
//   void View::AllTouchSet() { LevelLayer::AllTouchSet(); steps.arm(this, taskStep); }
//
// The hint's nodes are looked up when the step is armed, so "the first piece still dirty" means
// the one at that moment; a lookup that finds nothing shows no hint.
#include <functional>
#include <initializer_list>
#include <vector>

#include "hop/math.h"

namespace hop {
class Node;
class Sprite;
}  // namespace hop

namespace kit {

using NodeLookup = std::function<const hop::Node*()>;

enum class HintKind { none, move, tap };

// A move hint goes from `from` to `to` (SetMoveInstruction), a tap hint points at `from`
// (SetScaleInstruction); both on the level's layer, after `delay` seconds, at the nodes' places in
// the layer's space. A tool that works at a point away from the finger (the tweezers' tip, the
// broom's head) is shown with its working point, not the finger, ending on the target: the hand
// stops at `to` minus `workingPoint`, where a child who follows it sees the tool work.
struct Hint {
  HintKind kind = HintKind::none;
  NodeLookup from{};
  NodeLookup to{};
  float delay = 0;
  hop::Vec2 workingPoint{0, 0};
};

Hint noHint();
Hint moveHint(NodeLookup from, NodeLookup to, float delay = 0);
Hint moveHint(NodeLookup from, NodeLookup to, hop::Vec2 workingPoint, float delay = 0);
Hint tapHint(NodeLookup at, float delay = 0);

// Lookups: always this node; the first visible of the list; the first of the list whose opacity
// is not 0 (dirt not clean yet).
NodeLookup node(const hop::Node* n);
NodeLookup firstVisible(std::vector<hop::Sprite*> list);
NodeLookup firstNotClean(std::vector<hop::Sprite*> list);
template <std::size_t N>
NodeLookup firstVisible(hop::Sprite* const (&list)[N]) {
  return firstVisible(std::vector<hop::Sprite*>(list, list + N));
}
template <std::size_t N>
NodeLookup firstNotClean(hop::Sprite* const (&list)[N]) {
  return firstNotClean(std::vector<hop::Sprite*>(list, list + N));
}

// Sets every sprite of the list to `opacity` (arming a group of pick-ups).
void setOpacity(const std::vector<hop::Sprite*>& list, int opacity);
template <std::size_t N>
void setOpacity(hop::Sprite* const (&list)[N], int opacity) {
  setOpacity(std::vector<hop::Sprite*>(list, list + N), opacity);
}

struct StepRow {
  int step = 0;
  std::function<void()> arm{};  // may be empty
  Hint hint{};
};

struct StepTable {
  std::vector<StepRow> rows{};

  // Arms the row of `step` and then shows its hint on `layer`; a step without a row does nothing.
  void arm(hop::Node* layer, int step) const;
  // The row of `step`, or nullptr.
  const StepRow* row(int step) const;
};

}  // namespace kit
