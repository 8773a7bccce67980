// The action builders: each makes a small program; composites concatenate their children's.
#include <cmath>

#include "actions/action_program.h"
#include "hop/actions.h"

namespace hop::act {

using detail::ActionProgram;
using detail::Op;
using detail::OpKind;

namespace {

float clampTime(float t) { return t > 0 ? t : 0; }  // negative and NaN give 0

Action single(Op op) {
  auto p = std::make_shared<ActionProgram>();
  p->ops.push_back(op);
  return Action(std::move(p));
}

Op interval(OpKind kind, float t) {
  Op op;
  op.kind = kind;
  op.duration = clampTime(t);
  // This is the same threshold at which the stepper counts a step as finished, t >= duration -
  // kReachedEps, worked out once per op.
  op.reachedAt = static_cast<double>(op.duration) - detail::kReachedEps;
  int exp = 0;
  // frexp returns a mantissa of 0.5 only for powers of two, whose reciprocal is exact in binary.
  // For 0.25 it gives exp -1, so inverse becomes 2^2 = 4. Other durations leave inverse at its
  // default.
  if (op.duration > 0 && std::frexp(op.duration, &exp) == 0.5f) op.inverse = std::ldexp(1.0, 1 - exp);
  return op;
}

// Appends a child's program, shifting its call and animation indices.
void append(ActionProgram& into, const ActionProgram& child) {
  // Both bases must be read before the child's entries are inserted at the end. With two calls
  // already in the program, the child's call 0 becomes call 2.
  const int callBase = static_cast<int>(into.calls.size());
  const int animBase = static_cast<int>(into.anims.size());
  // Each op is copied because the child's program may be shared by other actions. Its size holds
  // after the move, being a count and not an index, but its depth still counts from the child's
  // old root until placeOps runs.
  for (Op op : child.ops) {
    if (op.kind == OpKind::call) op.n += callBase;
    if (op.kind == OpKind::animate) op.n += animBase;
    into.ops.push_back(op);
  }
  into.calls.insert(into.calls.end(), child.calls.begin(), child.calls.end());
  into.anims.insert(into.anims.end(), child.anims.begin(), child.anims.end());
}

// Marks each op of the subtree at i with the composites above it and whether a later step of
// the same sequence follows it.
void placeOps(std::vector<Op>& ops, uint32_t i, uint8_t depth) {
  // Ops lie in preorder: the first child is at i + 1 and the next sibling is one subtree size
  // further on. For a sequence of a delay and a spawn of two moves, the delay is op 1 (up 1,
  // followed), the spawn op 2 (up 2, not followed) and the moves ops 3 and 4, at depth 2.
  Op& op = ops[i];
  op.depth = depth;
  if (!detail::isComposite(op.kind)) return;
  uint32_t child = i + 1;
  for (int k = 0; k < op.count; ++k) {
    ops[child].followed = op.kind == OpKind::seq && k + 1 < op.count;
    ops[child].up = child - i;
    // Depth stops at the uint8_t maximum, since wrapping to 0 would make a deeply nested op look
    // like the root.
    placeOps(ops, child, depth < UINT8_MAX ? static_cast<uint8_t>(depth + 1) : depth);
    child += ops[child].size;
  }
}

Action composite(OpKind kind, const std::vector<Action>& parts, float duration, int n = 0,
                 float f = 0) {
  auto p = std::make_shared<ActionProgram>();
  Op root;
  root.kind = kind;
  root.count = static_cast<uint16_t>(parts.size());
  root.duration = duration;
  root.n = n;
  root.f = f;
  p->ops.push_back(root);
  for (const Action& a : parts) append(*p, *a.program());
  // The size covers the root and all its descendants. Resetting a loop body and stepping over a
  // sibling both rely on it.
  p->ops[0].size = static_cast<uint32_t>(p->ops.size());
  // The whole tree is marked again at each level of nesting, because a child that was a root at
  // depth 0 is now at depth 1.
  placeOps(p->ops, 0, 0);
  return Action(std::move(p));
}

}  // namespace

// Works on a copy, so other actions holding the same program keep their curve. Only the root op
// gets the curve; on a composite it bends the time of the whole group, not of each child.
Action Action::ease(Ease e) const {
  auto p = std::make_shared<ActionProgram>(*program_);
  p->ops[0].ease = e;
  return Action(std::move(p), tag_);
}

// A tag lives in the Action and not in the program, so the program can be shared without a copy.
Action Action::tag(int t) const { return Action(program_, t); }

float Action::duration() const { return program_->ops[0].duration; }

// No steps give a duration of 0, and the stepper then marks the sequence done on its first step.
Action seqOf(const std::vector<Action>& steps) {
  float d = 0;
  for (const Action& a : steps) d += a.duration();
  return composite(OpKind::seq, steps, d);
}

Action spawnOf(const std::vector<Action>& parts) {
  float d = 0;
  for (const Action& a : parts) d = std::max(d, a.duration());
  return composite(OpKind::spawn, parts, d);
}

// A count of zero or less is stored as 0 with no duration, and the stepper finishes such a repeat
// without running the body. A body of 0.5 repeated 3 times lasts 1.5.
Action repeat(const Action& body, int n) {
  const float d = n > 0 ? body.duration() * static_cast<float>(n) : 0;
  return composite(OpKind::repeat, {body}, d, n > 0 ? n : 0);
}

Action forever(const Action& body) { return composite(OpKind::forever, {body}, kForever); }

Action speed(const Action& body, float factor) {
  // Negative and NaN factors become 0, which holds the body at its time 0.
  factor = factor > 0 ? factor : 0;
  const float d = body.duration();
  // The zero-length body is tested first, so it takes no time even at factor 0. Otherwise a body
  // of 2 at factor 4 lasts 0.5, and the stepper's t * factor brings the body to 2 at just that
  // moment.
  const float scaled = d == 0 ? 0 : (factor == 0 ? kForever : d / factor);
  return composite(OpKind::speed, {body}, scaled, 0, factor);
}

Action call(std::function<void()> fn) {
  auto p = std::make_shared<ActionProgram>();
  Op op;
  op.kind = OpKind::call;
  // The index refers to this program's own calls list; append shifts it when the action goes into
  // a composite.
  op.n = 0;
  p->ops.push_back(op);
  p->calls.push_back(std::move(fn));
  return Action(std::move(p));
}

Action show() { return single(interval(OpKind::show, 0)); }
Action hide() { return single(interval(OpKind::hide, 0)); }
Action toggleVisibility() { return single(interval(OpKind::toggle, 0)); }

Action place(Vec2 pt) {
  Op op = interval(OpKind::place, 0);
  op.v = pt;
  return single(op);
}

Action removeSelf() { return single(interval(OpKind::removeSelf, 0)); }

Action delay(float t) { return single(interval(OpKind::delay, t)); }

Action moveTo(float t, Vec2 pt) {
  Op op = interval(OpKind::moveTo, t);
  op.v = pt;
  return single(op);
}

// The op holds the offset itself, while moveTo holds the end point. The start position is read
// from the node only when the step begins, so one action can run on several nodes.
Action moveBy(float t, Vec2 delta) {
  Op op = interval(OpKind::moveBy, t);
  op.v = delta;
  return single(op);
}

// Height is the peak of each hop above the straight path, and the hops share the duration evenly.
// With 2 jumps, progress 0.25 is halfway through the first hop, where 4 * 0.5 * 0.5 gives the full
// height.
Action jumpTo(float t, Vec2 pt, float height, int jumps) {
  Op op = interval(OpKind::jumpTo, t);
  op.v = pt;
  op.f = height;
  op.n = jumps;
  return single(op);
}

Action jumpBy(float t, Vec2 delta, float height, int jumps) {
  Op op = interval(OpKind::jumpBy, t);
  op.v = delta;
  op.f = height;
  op.n = jumps;
  return single(op);
}

Action scaleTo(float t, float s) { return scaleTo(t, s, s); }

Action scaleTo(float t, float sx, float sy) {
  Op op = interval(OpKind::scaleTo, t);
  op.v = {sx, sy};
  return single(op);
}

Action scaleBy(float t, float s) { return scaleBy(t, s, s); }

// The factors multiply the scale found when the step begins: a node at 2 scaled by 1.5 ends at 3.
Action scaleBy(float t, float sx, float sy) {
  Op op = interval(OpKind::scaleBy, t);
  op.v = {sx, sy};
  return single(op);
}

// The turn takes the shorter way round: from 350 to 10 the difference of -340 becomes +20.
// rotateBy makes no such change, so 720 there is two full turns.
Action rotateTo(float t, float deg) {
  Op op = interval(OpKind::rotateTo, t);
  op.v = {deg, 0};
  return single(op);
}

Action rotateBy(float t, float deg) {
  Op op = interval(OpKind::rotateBy, t);
  op.v = {deg, 0};
  return single(op);
}

Action rotate3DTo(float t, float xDeg, float yDeg) {
  Op op = interval(OpKind::rotate3D, t);
  op.v = {xDeg, yDeg};
  // Bit 1 selects X and bit 2 selects Y. An axis whose bit is clear is written back with the
  // node's current value, so an X turn and a Y turn can run side by side.
  op.axes = 3;
  return single(op);
}

Action rotateXTo(float t, float deg) {
  Op op = interval(OpKind::rotate3D, t);
  op.v = {deg, 0};
  op.axes = 1;
  return single(op);
}

Action rotateYTo(float t, float deg) {
  Op op = interval(OpKind::rotate3D, t);
  op.v = {0, deg};
  op.axes = 2;
  return single(op);
}

Action fadeTo(float t, int opacity) {
  Op op = interval(OpKind::fadeTo, t);
  // fadeStep counts on values within 0..255 when it rounds, so the end value is limited here.
  op.n = opacity < 0 ? 0 : (opacity > 255 ? 255 : opacity);
  return single(op);
}

Action fadeIn(float t) { return fadeTo(t, 255); }
Action fadeOut(float t) { return fadeTo(t, 0); }

Action animate(FrameAnimation animation) {
  const float unit = clampTime(animation.delayPerUnit);
  const int loops = animation.loops > 0 ? animation.loops : 0;
  // Four pictures at 0.1 each, looped twice, last 0.8. With no pictures or no loops the duration
  // is 0 and animateStep shows nothing.
  Op op = interval(OpKind::animate, unit * static_cast<float>(animation.pictures.size()) *
                                        static_cast<float>(loops));
  op.n = 0;
  auto p = std::make_shared<ActionProgram>();
  p->ops.push_back(op);
  // The cleaned values go back into the stored animation, because animateStep derives its frame
  // count from loops and must agree with the duration above.
  animation.delayPerUnit = unit;
  animation.loops = loops;
  p->anims.push_back(std::move(animation));
  return Action(std::move(p));
}

}  // namespace hop::act
