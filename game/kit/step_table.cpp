/*
 * Builds hand hints from deferred node lookups and arms a level's steps from its table. The
 * lookups hold raw sprite pointers, so the sprites must outlive the table. Arming finds the row,
 * runs its action, then resolves the hint and passes layer positions to Gen.
 */
#include "kit/step_table.h"

#include "hop/sprite.h"
#include "kit/motion.h"
#include "toolkit/generator_class2.h"

namespace kit {

Hint noHint() { return {}; }

Hint moveHint(NodeLookup from, NodeLookup to, float delay) {
  return {HintKind::move, std::move(from), std::move(to), delay};
}

Hint moveHint(NodeLookup from, NodeLookup to, hop::Vec2 workingPoint, float delay) {
  Hint hint = moveHint(std::move(from), std::move(to), delay);
  hint.workingPoint = workingPoint;
  return hint;
}

Hint tapHint(NodeLookup at, float delay) { return {HintKind::tap, std::move(at), {}, delay}; }

NodeLookup node(const hop::Node* n) {
  return [n] { return n; };
}

NodeLookup firstVisible(std::vector<hop::Sprite*> list) {
  return [list = std::move(list)]() -> const hop::Node* {
    for (hop::Sprite* s : list)
      if (s->isVisible()) return s;
    return nullptr;
  };
}

NodeLookup firstNotClean(std::vector<hop::Sprite*> list) {
  return [list = std::move(list)]() -> const hop::Node* {
    for (hop::Sprite* s : list)
      if (s->opacity() != 0) return s;
    return nullptr;
  };
}

void setOpacity(const std::vector<hop::Sprite*>& list, int opacity) {
  for (hop::Sprite* s : list) s->setOpacity(opacity);
}

const StepRow* StepTable::row(int step) const {
  // With duplicate steps the first row wins; the pointer is valid only while rows is unchanged.
  for (const StepRow& r : rows)
    if (r.step == step) return &r;
  return nullptr;
}

void StepTable::arm(hop::Node* layer, int step) const {
  const StepRow* r = row(step);
  if (!r) return;
  // Runs before the lookups, so they see the visibility and opacity it sets.
  if (r->arm) r->arm();
  const Hint& hint = r->hint;
  if (hint.kind == HintKind::none || !hint.from) return;
  const hop::Node* from = hint.from();
  if (!from) return;
  if (hint.kind == HintKind::tap) {
    Gen.SetScaleInstruction(layer, pointInLayer(layer, from), hint.delay);
    return;
  }
  const hop::Node* to = hint.to ? hint.to() : nullptr;
  if (!to) return;
  // A target at (400, 300) with working point (-119, -327) ends the hand at (519, 627).
  Gen.SetMoveInstruction(layer, pointInLayer(layer, from), pointInLayer(layer, to) - hint.workingPoint, hint.delay);
}

}  // namespace kit
