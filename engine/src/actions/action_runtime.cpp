// Stepping a running action. Every op is driven by its local time: a composite hands each child
// the time since that child started, so a sequence moves on from one step to the next with the
// time the first one left over, and ends exactly on time.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "actions/action_program.h"
#include "actions/interval_apply.h"
#include "hop/node.h"
#include "hop/sprite.h"

namespace hop::detail {

namespace {

constexpr double kEps = kReachedEps;
// Bounds the cycles one step may run, whatever the frame length.
constexpr int kMaxCyclesPerStep = 100000;

// Puts op i and everything under it back to how they are before their first step.
void resetStates(const Op* ops, OpState* st, uint32_t i) {
  std::memset(static_cast<void*>(st + i), 0, sizeof(OpState) * ops[i].size);
}

struct Stepper {
  const Op* ops;
  OpState* st;
  const ActionProgram* prog;
  Node* target;
  const RunningAction* run;

  bool stopped() const { return run->cancelled || target->actionEpoch() != run->epoch; }

  void reset(uint32_t i) { resetStates(ops, st, i); }
  bool done(uint32_t i) const { return (st[i].flags & kDone) != 0; }

  void seek(uint32_t i, double t);
  void composite(uint32_t i, double t);
  void instant(const Op& op);
  void start(const Op& op, OpState& s);
};

void Stepper::seek(uint32_t i, double t) {
  OpState& s = st[i];
  if (s.flags & kDone) return;
  const Op& op = ops[i];
  if (isComposite(op.kind)) {
    composite(i, t);
    return;
  }
  if (isInstant(op.kind)) {
    s.flags |= kDone | kStarted;
    instant(op);
    return;
  }
  if (!(s.flags & kStarted)) {
    s.flags |= kStarted;
    start(op, s);
  }
  const double d = op.duration;
  const bool finished = d <= 0 || t >= d - kEps;
  float e = 1;
  if (!finished) {
    e = op.ease(progressAt(op, t));
  }
  if (finished) s.flags |= kDone;
  applyInterval(*target, *prog, op, s, e, finished);
}

void Stepper::composite(uint32_t i, double t) {
  const Op& op = ops[i];
  OpState& s = st[i];
  const double d = op.duration;
  if (!op.ease.linear() && std::isfinite(d) && d > 0)
    t = t >= d - kEps ? d : d * op.ease(static_cast<float>(std::clamp(t / d, 0.0, 1.0)));
  if (!(s.flags & kStarted)) {
    s.flags |= kStarted;
    s.cur = i + 1;
    s.base = 0;
    s.count = 0;
  }
  switch (op.kind) {
    case OpKind::seq:
      while (s.count < op.count) {
        seek(s.cur, t - s.base);
        if (stopped() || !done(s.cur)) return;
        s.base += ops[s.cur].duration;
        s.cur += ops[s.cur].size;
        ++s.count;
      }
      s.flags |= kDone;
      return;
    case OpKind::spawn: {
      bool all = true;
      uint32_t c = i + 1;
      for (int k = 0; k < op.count; ++k, c += ops[c].size) {
        seek(c, t);
        if (stopped()) return;
        all = all && done(c);
      }
      if (all) s.flags |= kDone;
      return;
    }
    case OpKind::repeat:
    case OpKind::forever: {
      const uint32_t body = i + 1;
      const double bd = ops[body].duration;
      const bool forever = op.kind == OpKind::forever;
      if (!forever && op.n <= 0) {
        s.flags |= kDone;
        return;
      }
      if (forever && bd <= 0) {
        // A body that takes no time runs once per step.
        reset(body);
        seek(body, 0);
        return;
      }
      for (int cycles = 0; cycles < kMaxCyclesPerStep; ++cycles) {
        seek(body, t - s.base);
        if (stopped() || !done(body)) return;
        if (!forever && ++s.count >= op.n) {
          s.flags |= kDone;
          return;
        }
        s.base += bd;
        reset(body);
      }
      return;
    }
    case OpKind::speed:
      seek(i + 1, t * op.f);
      if (!stopped() && done(i + 1)) s.flags |= kDone;
      return;
    default:
      return;
  }
}

void Stepper::instant(const Op& op) {
  switch (op.kind) {
    case OpKind::call:
      if (const auto& fn = prog->calls[static_cast<std::size_t>(op.n)]) fn();
      return;
    case OpKind::show: target->setVisible(true); return;
    case OpKind::hide: target->setVisible(false); return;
    case OpKind::toggle: target->setVisible(!target->isVisible()); return;
    case OpKind::place: target->setPosition(op.v); return;
    case OpKind::removeSelf: target->removeFromParent(); return;
    default: return;
  }
}

float shortestTurnStart(float start) { return std::fmod(start, 360.0f); }

// Takes the start values of an interval step from the node.
[[gnu::always_inline]] inline void startStep(const Op& op, Node& n, StepState& s) {
  switch (op.kind) {
    case OpKind::moveTo:
    case OpKind::moveBy:
    case OpKind::jumpTo:
    case OpKind::jumpBy:
      s.a = n.position();  // start (shifted when something else moves the node)
      s.c = s.a;           // last position this action set
      s.b = (op.kind == OpKind::moveTo || op.kind == OpKind::jumpTo) ? op.v - s.a : op.v;
      return;
    case OpKind::scaleTo:
    case OpKind::scaleBy:
      s.a = {n.scaleX(), n.scaleY()};
      s.b = op.kind == OpKind::scaleTo ? op.v : Vec2{s.a.x * op.v.x, s.a.y * op.v.y};
      return;
    case OpKind::rotateTo: {
      const float from = shortestTurnStart(n.rotation());
      float diff = op.v.x - from;
      if (diff > 180) diff -= 360;
      if (diff < -180) diff += 360;
      s.a = {from, 0};
      s.b = {diff, 0};
      return;
    }
    case OpKind::rotateBy:
      s.a = {n.rotation(), 0};
      s.b = {op.v.x, 0};
      return;
    case OpKind::rotate3D:
      s.a = {n.rotationX(), n.rotationY()};
      return;
    case OpKind::fadeTo:
      s.a = {static_cast<float>(n.opacity()), 0};
      return;
    case OpKind::animate:
      s.count = -1;
      if (dynamic_cast<Sprite*>(&n)) s.flags |= kIsSprite;
      return;
    default:
      return;
  }
}

void Stepper::start(const Op& op, OpState& s) { startStep(op, *target, s); }


}  // namespace

std::size_t RunningAction::bytesFor(uint32_t opCount) {
  return sizeof(RunningAction) + sizeof(OpState) * opCount;
}

RunningAction* RunningAction::make(std::shared_ptr<const ActionProgram> p, Node* target,
                                   RunPool& memory) {
  const auto count = static_cast<uint32_t>(p->ops.size());
  void* mem = memory.allocate(bytesFor(count));
  auto* r = new (mem) RunningAction();
  r->ops = p->ops.data();
  r->prog = p.get();
  r->program = std::move(p);
  r->target = target;
  r->epoch = target->actionEpoch();
  r->opCount = count;
  std::memset(static_cast<void*>(r->states()), 0, sizeof(OpState) * count);
  return r;
}

void RunningAction::destroy(RunningAction* r, RunPool& memory) {
  if (!r) return;
  const std::size_t bytes = bytesFor(r->opCount);
  r->~RunningAction();
  memory.deallocate(r, bytes);
}

void RunningAction::handOut(Slot& slot, Clock& clock) {
  slot.drop();
  OpState* st = states();
  uint32_t i = 0;
  double base[kFastDepth] = {};
  int depth = 0;
  while (isComposite(ops[i].kind)) {
    const Op& op = ops[i];
    const OpState& s = st[i];
    if (depth == kFastDepth || !op.ease.linear() || !(s.flags & kStarted) || (s.flags & kDone)) return;
    if (op.kind == OpKind::seq) {
      i = s.cur;
    } else if (op.kind == OpKind::forever || op.kind == OpKind::repeat) {
      if (!(ops[i + 1].duration > 0)) return;
      i = i + 1;
    } else {
      return;  // spawn and speed: the general path
    }
    base[depth++] = s.base;
  }
  const OpState& leaf = st[i];
  if (isInstant(ops[i].kind) || ops[i].kind == OpKind::animate || !(leaf.flags & kStarted) ||
      (leaf.flags & kDone))
    return;
  slot.hold(&ops[i], (leaf.flags & kDisturbed) != 0);
  for (int k = 0; k < kFastDepth; ++k) slot.fastBase[k] = base[k];
  slot.a = leaf.a;
  slot.b = leaf.b;
  clock.c = leaf.c;
}

void RunningAction::takeBack(const Slot& slot, const Clock& clock) {
  const Op* op = slot.op();
  if (!op) return;
  OpState* st = states();
  const auto i = static_cast<uint32_t>(op - ops);
  // The sequence right above the step, if that is what holds it: the slot may move on to the
  // sequence's next steps, or into the next cycle of a loop around it, without telling the run.
  const bool inSeq = op->up != 0 && ops[i - op->up].kind == OpKind::seq;
  const uint32_t parent = i - op->up;
  if (inSeq && parent == 1 && ops[0].kind == OpKind::forever && st[0].base != slot.fastBase[0]) {
    // The slot went on into a new cycle by itself: the body starts over, as the loop would have
    // started it.
    st[0].base = slot.fastBase[0];
    resetStates(ops, st, 1);
    st[1].flags = kStarted;
  }
  StepState& leaf = st[i];
  leaf.a = slot.a;
  leaf.b = slot.b;
  leaf.c = clock.c;
  leaf.flags = (slot.held & kHeldDisturbed) ? kStarted | kDisturbed : kStarted;
  if (!inSeq) return;
  // The children before this one are done; the slot's level depth - 1 holds the sequence's start.
  OpState& ss = st[parent];
  ss.base = slot.fastBase[op->depth - 1];
  if (ss.cur != i) {
    int done = 0;
    for (uint32_t c = parent + 1; c != i; c += ops[c].size) ++done;
    ss.cur = i;
    ss.count = done;
  }
}

bool stepOn(Slot& slot, double elapsed) {
  const Op& cur = *slot.op();
  Clock& clock = slot.clock;
  const int level = cur.depth - 1;  // the slot's level that holds the sequence's start
  const Op* next;
  double nextBase, local;
  if (cur.followed) {
    // The sequence's own time, then the next step's, taken off in the same order as stepAll does.
    next = &cur + cur.size;
    double t = elapsed;
    for (int k = 0; k < level; ++k) t -= slot.fastBase[k];
    nextBase = slot.fastBase[level] + cur.duration;
    local = t - nextBase;
    for (int k = level + 1; k < kFastDepth; ++k) local -= slot.fastBase[k];
  } else {
    // The last step of a sequence looped forever at the top: the loop's next cycle starts with
    // the sequence's first step.
    if (cur.depth != 2) return false;
    const Op& seq = *(&cur - cur.up);
    if (seq.kind != OpKind::seq || (&seq - seq.up)->kind != OpKind::forever) return false;
    next = &seq + 1;
    nextBase = slot.fastBase[0] + seq.duration;  // the next cycle's start
    local = elapsed - nextBase;                  // the sequence starts the cycle at 0
  }
  if (isComposite(next->kind) || isInstant(next->kind) || next->kind == OpKind::animate) return false;
  const double d = next->duration;
  if (d <= 0 || local >= d - kEps) return false;  // that one ends too: the general path

  clock.elapsed = elapsed;
  Node& n = *slot.target;
  SlotStep held{slot.a, slot.b, clock.c, {slot.held}};
  applyPlain(n, cur, held, 1.0f, true);
  StepState ns{};
  ns.flags = kStarted;
  startStep(*next, n, ns);
  slot.hold(next, false);
  if (cur.followed) {
    slot.fastBase[level] = nextBase;
  } else {
    slot.fastBase[0] = nextBase;
    slot.fastBase[1] = 0;
  }
  SlotStep first{ns.a, ns.b, ns.c, {slot.held}};
  applyPlain(n, *next, first, next->ease(progressAt(*next, local)), false);
  slot.a = ns.a;
  slot.b = ns.b;
  clock.c = ns.c;
  return true;
}

bool RunningAction::stepAll(double elapsed) {
  Stepper s{ops, states(), prog, target, this};
  s.seek(0, elapsed);
  if (s.stopped() || s.done(0)) return true;
  return false;
}

}  // namespace hop::detail
