// Stepping a running action. Every op is driven by its local time: a composite hands each child
// the time since that child started, so a sequence moves on from one step to the next with the
// time the first one left over, and ends exactly on time.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "actions/action_program.h"
#include "hop/node.h"
#include "hop/sprite.h"

namespace hop::detail {

namespace {

// Float sums of frame times land a hair short of round durations; count those as reached.
constexpr double kEps = 1e-6;
// Bounds the cycles one step may run, whatever the frame length.
constexpr int kMaxCyclesPerStep = 100000;

struct Stepper {
  const Op* ops;
  OpState* st;
  const ActionProgram* prog;
  Node* target;
  const RunningAction* run;

  bool stopped() const { return run->cancelled || target->actionEpoch() != run->epoch; }

  void reset(uint32_t i) { std::memset(static_cast<void*>(st + i), 0, sizeof(OpState) * ops[i].size); }
  bool done(uint32_t i) const { return (st[i].flags & kDone) != 0; }

  void seek(uint32_t i, double t);
  void composite(uint32_t i, double t);
  void instant(const Op& op);
  void start(const Op& op, OpState& s);
  void apply(const Op& op, OpState& s, float e, bool finished);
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
    const float p = t <= 0 ? 0.0f : static_cast<float>(t / d);
    e = op.ease(p);
  }
  if (finished) s.flags |= kDone;
  apply(op, s, e, finished);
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

void Stepper::start(const Op& op, OpState& s) {
  Node& n = *target;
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
      if (dynamic_cast<Sprite*>(target)) s.flags |= kIsSprite;
      return;
    default:
      return;
  }
}

void Stepper::apply(const Op& op, OpState& s, float e, bool finished) {
  Node& n = *target;
  switch (op.kind) {
    case OpKind::delay:
      return;
    case OpKind::moveTo:
    case OpKind::moveBy:
    case OpKind::jumpTo:
    case OpKind::jumpBy: {
      const Vec2 now = n.position();
      if (!(now == s.c)) {
        s.a += now - s.c;  // another action or the game moved it: keep that
        s.flags |= kDisturbed;
      }
      Vec2 p = s.a + s.b * e;
      if (op.kind == OpKind::jumpTo || op.kind == OpKind::jumpBy) {
        const float frac = std::fmod(e * static_cast<float>(op.n), 1.0f);
        if (!finished) p.y += op.f * 4 * frac * (1 - frac);
      }
      if (finished && !(s.flags & kDisturbed)) {
        if (op.kind == OpKind::moveTo || op.kind == OpKind::jumpTo) p = op.v;
      }
      n.setPosition(p);
      s.c = p;
      return;
    }
    case OpKind::scaleTo:
    case OpKind::scaleBy:
      if (finished)
        n.setScale(s.b.x, s.b.y);
      else
        n.setScale(s.a.x + (s.b.x - s.a.x) * e, s.a.y + (s.b.y - s.a.y) * e);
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
    case OpKind::fadeTo: {
      const float v = s.a.x + (static_cast<float>(op.n) - s.a.x) * e;
      n.setOpacity(finished ? op.n : static_cast<int>(v + 0.5f));  // v is within 0..255
      return;
    }
    case OpKind::animate: {
      if (!(s.flags & kIsSprite)) return;
      const FrameAnimation& anim = prog->anims[static_cast<std::size_t>(op.n)];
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
      return;
    }
    default:
      return;
  }
}

}  // namespace

RunningAction* RunningAction::make(std::shared_ptr<const ActionProgram> p, Node* target) {
  const auto count = static_cast<uint32_t>(p->ops.size());
  void* mem = ::operator new(sizeof(RunningAction) + sizeof(OpState) * count);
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

void RunningAction::destroy(RunningAction* r) {
  if (!r) return;
  r->~RunningAction();
  ::operator delete(r);
}

void RunningAction::findFastLeaf() {
  fastLeaf = 0;
  OpState* st = states();
  uint32_t i = 0;
  double base = 0;
  while (isComposite(ops[i].kind)) {
    const Op& op = ops[i];
    const OpState& s = st[i];
    if (!op.ease.linear() || !(s.flags & kStarted) || (s.flags & kDone)) return;
    if (op.kind == OpKind::seq) {
      base += s.base;
      i = s.cur;
    } else if (op.kind == OpKind::forever || op.kind == OpKind::repeat) {
      if (!(ops[i + 1].duration > 0)) return;
      base += s.base;
      i = i + 1;
    } else {
      return;  // spawn and speed: the general path
    }
  }
  const OpState& leaf = st[i];
  if (isInstant(ops[i].kind) || !(leaf.flags & kStarted) || (leaf.flags & kDone)) return;
  fastLeaf = i;
  fastBase = base;
}

void RunningAction::stepLeaf(double local) {
  Stepper s{ops, states(), prog, target, this};
  s.seek(fastLeaf, local);
}

bool RunningAction::stepAll() {
  Stepper s{ops, states(), prog, target, this};
  s.seek(0, elapsed);
  if (s.stopped() || s.done(0)) return true;
  findFastLeaf();
  return false;
}

}  // namespace hop::detail
