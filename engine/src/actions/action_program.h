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

struct Op {
  OpKind kind = OpKind::delay;
  uint8_t axes = 0;    // rotate3D: 1 = x, 2 = y
  uint16_t count = 0;  // seq/spawn: number of children
  uint32_t size = 1;   // ops in this subtree, this one included
  int n = 0;           // repeat count, jumps, opacity, call or animation index
  float duration = 0;  // seconds; infinity for forever
  float f = 0;         // speed factor, jump height
  Vec2 v;              // target or delta point, scale (sx, sy), angles (x, y) or (deg, -)
  Ease ease;
};

struct ActionProgram {
  std::vector<Op> ops;
  std::vector<std::function<void()>> calls;
  std::vector<FrameAnimation> anims;
};

// Per-run state of one op.
struct OpState {
  double base;     // seq: start of the current child; repeat/forever: start of the current cycle
  Vec2 a, b, c;    // start values, deltas, stacking bookkeeping
  uint32_t cur;    // seq: op index of the current child
  int count;       // seq: children done; repeat: cycles done; animate: picture shown
  uint8_t flags;   // kStarted | kDone | ...
};
constexpr uint8_t kStarted = 1, kDone = 2, kDisturbed = 4, kIsSprite = 8;

// One running action: the program, its target and the states, in a single allocation.
struct RunningAction {
  std::shared_ptr<const ActionProgram> program;
  const Op* ops = nullptr;  // program's, kept at hand
  const ActionProgram* prog = nullptr;
  Node* target = nullptr;
  double elapsed = 0;
  uint32_t epoch = 0;  // the target's action epoch when started
  uint32_t opCount = 0;
  bool cancelled = false;  // stopped on its own (by tag)
  // The interval step under way and the time it started, when only plain sequences and loops
  // lead to it: a frame inside that step then touches nothing else.
  uint32_t fastLeaf = 0;  // 0: none (the root is never a leaf worth it)
  double fastBase = 0;
  OpState* states() { return reinterpret_cast<OpState*>(this + 1); }

  static RunningAction* make(std::shared_ptr<const ActionProgram> p, Node* target);
  static void destroy(RunningAction* r);
  // Advances by dt; true when the action has finished (or was stopped while it ran).
  bool step(double dt) {
    elapsed += dt;
    if (fastLeaf != 0) {
      const double local = elapsed - fastBase;
      // Float sums of frame times land a hair short of round durations: 1e-6 counts as there.
      if (local < static_cast<double>(ops[fastLeaf].duration) - 1e-6) {
        stepLeaf(local);
        return false;
      }
    }
    return stepAll();
  }

 private:
  void stepLeaf(double local);
  bool stepAll();
  void findFastLeaf();
};

}  // namespace hop::detail
