#pragma once
// How an interval step sets its target at eased progress e (1 when finished). Shared by the
// general stepper and the manager's frame-inside-a-step path, so that both do exactly the same.
// It writes the step's state before it calls anything outside (setOpacity, setPicture), never after.
#include <algorithm>
#include <cmath>

#include "actions/action_program.h"
#include "hop/node.h"
#include "hop/sprite.h"

namespace hop::detail {

// Moves and jumps: relative to where the node was when the step started, shifted by whatever else
// moved it since (another action or the game), so that moves running together add up.
// S is a step's state (a, b, c, flags, and count for frame animations) or a slot holding one.
template <class S>
[[gnu::always_inline]] inline void moveStep(Node& n, const Op& op, S& s, float e, bool finished,
                                            bool jump) {
  const Vec2 now = n.position();
  if (!(now == s.c)) {
    s.a += now - s.c;  // another action or the game moved it: keep that
    s.flags |= kDisturbed;
  }
  Vec2 p = s.a + s.b * e;
  if (jump) {
    const float frac = std::fmod(e * static_cast<float>(op.n), 1.0f);
    if (!finished) p.y += op.f * 4 * frac * (1 - frac);
  }
  if (finished && (op.kind == OpKind::moveTo || op.kind == OpKind::jumpTo) &&
      !(s.flags & kDisturbed))
    p = op.v;
  n.setPosition(p);
  s.c = p;
}

inline void animateStep(Node& n, const ActionProgram& prog, const Op& op, StepState& s, float e,
                        bool finished) {
  if (!(s.flags & kIsSprite)) return;
  const FrameAnimation& anim = prog.anims[static_cast<std::size_t>(op.n)];
  const int frames = static_cast<int>(anim.pictures.size());
  const int total = frames * anim.loops;
  if (total <= 0) return;
  // The small bias keeps a frame boundary reached by summed frame times on the later picture.
  int k = finished ? total - 1 : static_cast<int>(e * static_cast<float>(total) + 1e-4f);
  k = std::clamp(k, 0, total - 1) % frames;
  if (k != s.count) {
    s.count = k;
    static_cast<Sprite&>(n).setPicture(anim.pictures[static_cast<std::size_t>(k)]);
  }
}

// Every interval step but frame animations (which need the program): all a slot can hold.
// Scales and fades short of their end, at eased progress e.
template <class S>
[[gnu::always_inline]] inline void scaleStep(Node& n, const S& s, float e) {
  n.setScale(s.a.x + (s.b.x - s.a.x) * e, s.a.y + (s.b.y - s.a.y) * e);
}
template <class S>
[[gnu::always_inline]] inline void fadeStep(Node& n, const Op& op, const S& s, float e) {
  const float v = s.a.x + (static_cast<float>(op.n) - s.a.x) * e;
  n.setOpacity(static_cast<int>(v + 0.5f));  // v is within 0..255
}

template <class S>
[[gnu::always_inline]] inline void applyPlain(Node& n, const Op& op, S& s, float e, bool finished) {
  switch (op.kind) {
    case OpKind::delay:
      return;
    case OpKind::moveTo:
    case OpKind::moveBy:
      moveStep(n, op, s, e, finished, false);
      return;
    case OpKind::jumpTo:
    case OpKind::jumpBy:
      moveStep(n, op, s, e, finished, true);
      return;
    case OpKind::scaleTo:
    case OpKind::scaleBy:
      if (finished)
        n.setScale(s.b.x, s.b.y);
      else
        scaleStep(n, s, e);
      return;
    case OpKind::rotateTo:
    case OpKind::rotateBy:
      n.setRotation(s.a.x + s.b.x * e);
      return;
    case OpKind::rotate3D: {
      float x = n.rotationX(), y = n.rotationY();
      if (op.axes & 1) x = finished ? op.v.x : s.a.x + (op.v.x - s.a.x) * e;
      if (op.axes & 2) y = finished ? op.v.y : s.a.y + (op.v.y - s.a.y) * e;
      n.setRotation3D(x, y);
      return;
    }
    case OpKind::fadeTo:
      if (finished)
        n.setOpacity(op.n);
      else
        fadeStep(n, op, s, e);
      return;
    default:
      return;
  }
}

// A frame inside a step (not its end), for the manager's short path: moves, scales and fades,
// the common steps, are told apart with a compare each instead of the jump table.
template <class S>
[[gnu::always_inline]] inline void applyInside(Node& n, const Op& op, S& s, float e) {
  const auto k = static_cast<uint8_t>(op.kind);
  if (static_cast<uint8_t>(k - static_cast<uint8_t>(OpKind::moveTo)) <= 1) {
    moveStep(n, op, s, e, false, false);
  } else if (static_cast<uint8_t>(k - static_cast<uint8_t>(OpKind::scaleTo)) <= 1) {
    scaleStep(n, s, e);
  } else if (op.kind == OpKind::fadeTo) {
    fadeStep(n, op, s, e);
  } else {
    applyPlain(n, op, s, e, false);
  }
}

template <class S>
[[gnu::always_inline]] inline void applyInterval(Node& n, const ActionProgram& prog, const Op& op,
                                                 S& s, float e, bool finished) {
  if (op.kind != OpKind::animate) {
    applyPlain(n, op, s, e, finished);
    return;
  }
  // A slot never holds a frame animation (its picture index stays with the run).
  if constexpr (requires { s.count; }) animateStep(n, prog, op, s, e, finished);
}

}  // namespace hop::detail
