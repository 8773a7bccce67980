#pragma once
// The compiled form of an action: its steps in one flat array in pre-order (a composite is
// followed by its children), plus the call-backs and frame animations it refers to. Immutable once
// built and shared by every run of the same action.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "hop/actions.h"
#include "hop/easing.h"
#include "hop/math.h"
#include "hop/run_pool.h"

namespace hop {
class Node;
}

namespace hop::detail {

enum class OpKind : uint8_t {
  // composites
  seq, spawn, repeat, forever, speed,
  // instants
  call, show, hide, toggle, place, removeSelf,
  // intervals
  delay, moveTo, moveBy, jumpTo, jumpBy, scaleTo, scaleBy, rotateTo, rotateBy, rotate3D, fadeTo,
  animate,
};

constexpr bool isComposite(OpKind k) { return k <= OpKind::speed; }
constexpr bool isInstant(OpKind k) { return k >= OpKind::call && k <= OpKind::removeSelf; }

// A step counts as done this much short of its duration (float sums of frame times land a hair
// short of round durations).
constexpr double kReachedEps = 1e-6;

struct Op {
  OpKind kind = OpKind::delay;
  uint8_t axes = 0;    // rotate3D: 1 = x, 2 = y
  uint16_t count = 0;  // seq/spawn: number of children
  uint32_t size = 1;   // ops in this subtree, this one included
  int n = 0;           // repeat count, jumps, opacity, call or animation index
  float duration = 0;  // seconds; infinity for forever
  float f = 0;         // speed factor, jump height
  uint8_t depth = 0;   // composites above this op
  bool followed = false;  // the parent is a sequence and another child comes after this one
  uint32_t up = 0;     // how many ops back the parent is (0 at the top)
  Vec2 v;              // target or delta point, scale (sx, sy), angles (x, y) or (deg, -)
  Ease ease;
  // Intervals: the local time from which the step counts as done (duration - kReachedEps).
  double reachedAt = 0;
  // Intervals: 1 / duration when that is exact (the duration is a power of two), else 0; then
  // progress is a multiply, with the same bits as the division.
  double inverse = 0;
};

// How far an interval step is at local time t short of its end, before easing: 0 up to its start,
// then t / duration (a multiply where the inverse is exact, the same bits either way).
inline float progressAt(const Op& op, double t) {
  if (t <= 0) return 0.0f;
  return static_cast<float>(op.inverse != 0 ? t * op.inverse : t / static_cast<double>(op.duration));
}

struct ActionProgram {
  std::vector<Op> ops;
  std::vector<std::function<void()>> calls;
  std::vector<FrameAnimation> anims;
};

// The part of an op's run state that an interval step uses.
struct StepState {
  Vec2 a, b, c;   // start values, deltas, stacking bookkeeping
  int count;      // seq: children done; repeat: cycles done; animate: picture shown
  uint8_t flags;  // kStarted | kDone | ...
};
// Per-run state of one op.
struct OpState : StepState {
  double base;   // seq: start of the current child; repeat/forever: start of the current cycle
  uint32_t cur;  // seq: op index of the current child
};
constexpr uint8_t kStarted = 1, kDone = 2, kDisturbed = 4, kIsSprite = 8;

struct Slot;
struct Clock;
// Composites above an interval step the manager steps directly.
constexpr int kFastDepth = 2;

// One running action: the program, its target and the states, in a single allocation.
struct RunningAction {
  std::shared_ptr<const ActionProgram> program;
  const Op* ops = nullptr;  // program's, kept at hand
  const ActionProgram* prog = nullptr;
  Node* target = nullptr;
  uint32_t epoch = 0;  // the target's action epoch when started
  uint32_t opCount = 0;
  bool cancelled = false;  // stopped on its own (by tag)
  OpState* states() { return reinterpret_cast<OpState*>(this + 1); }

  // The run lives in `memory` (the manager's own pool, so that runs lie together and apart from
  // the nodes and everything else the game allocates).
  static RunningAction* make(std::shared_ptr<const ActionProgram> p, Node* target,
                             RunPool& memory);
  static void destroy(RunningAction* r, RunPool& memory);
  static std::size_t bytesFor(uint32_t opCount);
  // Steps the whole tree to `elapsed` seconds since the start; true when the action has finished
  // (or was stopped while it ran). Call takeBack first when a slot held a step's state.
  bool stepAll(double elapsed);
  // Puts the state `slot` holds back into its step and its sequence (before the tree is read or
  // stepped).
  void takeBack(const Slot& slot, const Clock& clock);
  // Gives `slot` the interval step now under way when only plain sequences and loops lead to it
  // (none otherwise). The slot then holds that step's state until takeBack.
  void handOut(Slot& slot, Clock& clock);
};


// What every frame writes of a running action.
struct Clock {
  double elapsed = 0;  // seconds since the start
  Vec2 c;              // the held step's state: where it last put the node
};
// A running action's entry in the manager's list, in the order the actions started. A frame that
// falls inside the interval step under way (the common case) reads this entry and writes its clock
// and the target, nothing else: the entry holds that step's op, the start of each level above it
// in the action's time and a copy of the step's state (a frame animation keeps its state in the
// run). One cache line each, since every frame reads all of them.
constexpr uintptr_t kHeldDisturbed = 1;  // in Slot::held: the step's kDisturbed flag
static_assert(alignof(Op) > kHeldDisturbed, "the flag sits in the op address's low bit");
struct alignas(64) Slot {
  Node* target = nullptr;
  // The address of the step the slot holds, with kHeldDisturbed set once something other than
  // the step moved the node. 0: the next frame takes the general path (so too when the action has
  // ended, or while it is in the frame it started in).
  uintptr_t held = 0;
  // The step's local time is (elapsed - base[0]) - base[1], the start of each level's current
  // child or cycle taken off in turn as the general path does (unused levels are 0).
  double fastBase[kFastDepth] = {};
  Vec2 a, b;  // the step's state while the slot holds it (c is in the clock)
  Clock clock;

  const Op* op() const { return reinterpret_cast<const Op*>(held & ~kHeldDisturbed); }
  void hold(const Op* op, bool disturbed) {
    held = reinterpret_cast<uintptr_t>(op) | (disturbed ? kHeldDisturbed : 0);
  }
  void drop() { held = 0; }
};
// The flags of the step a slot holds, as the interval code reads and writes them (of the flags,
// only kDisturbed matters while a slot holds the step).
struct HeldFlags {
  uintptr_t& held;
  HeldFlags& operator|=(uint8_t f) {
    if (f & kDisturbed) held |= kHeldDisturbed;
    return *this;
  }
  operator uint8_t() const { return (held & kHeldDisturbed) ? kDisturbed : 0; }
};
// A slot's step as the interval code sees it.
struct SlotStep {
  Vec2& a;
  const Vec2& b;
  Vec2& c;
  HeldFlags flags;
};

// What a frame does not need of a running action, beside its slot at the same index.
struct SlotInfo {
  RunningAction* run = nullptr;
  const ActionProgram* prog = nullptr;
  uint64_t startFrame = 0;
  int tag = -1;
  uint32_t epoch = 0;  // the target's action epoch when started
  bool ended = false;  // finished or stopped by tag (mirrors run->cancelled)
};

// When the step the slot holds ends this frame and the next step of its sequence (or, for the
// last step of a sequence looped forever, its first step) is a move, scale, turn or fade that
// does not also end: finishes the one, starts the other and gives the slot the new step, as
// stepAll and handOut would, with the clock at `elapsed`. Only the slot and the node are touched;
// the run catches up at takeBack. False (and nothing touched) otherwise.
bool stepOn(Slot& slot, double elapsed);

}  // namespace hop::detail
