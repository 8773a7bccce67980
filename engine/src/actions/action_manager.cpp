#include "hop/action_manager.h"

#include <algorithm>
#include <cmath>

#include "actions/action_program.h"
#include "actions/interval_apply.h"
#include "hop/node.h"

namespace hop {

using detail::OpKind;
using detail::RunningAction;
using detail::Slot;
using detail::SlotInfo;

static_assert(detail::kFastDepth == 2, "update takes off two levels of start times");
static_assert(sizeof(Slot) == 64, "every frame reads every slot: one cache line each");
static_assert(static_cast<int>(OpKind::moveBy) == static_cast<int>(OpKind::moveTo) + 1 &&
                  static_cast<int>(OpKind::scaleBy) == static_cast<int>(OpKind::scaleTo) + 1,
              "applyInside tells the pairs apart by range");

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { clear(); }

std::size_t ActionManager::size() const { return slots_.size(); }

namespace {

// Seconds from the start of op i until it ends or enters endless repetition.
double leadIn(const detail::Op* ops, uint32_t i) {
  const detail::Op& op = ops[i];
  if (std::isfinite(op.duration)) return op.duration;
  switch (op.kind) {
    case OpKind::seq: {
      double t = 0;
      uint32_t child = i + 1;
      for (int k = 0; k < op.count; ++k) {
        if (!std::isfinite(ops[child].duration)) return t + leadIn(ops, child);
        t += ops[child].duration;
        child += ops[child].size;
      }
      return t;
    }
    case OpKind::spawn: {
      double t = 0;
      uint32_t child = i + 1;
      for (int k = 0; k < op.count; ++k) {
        t = std::max(t, leadIn(ops, child));
        child += ops[child].size;
      }
      return t;
    }
    case OpKind::repeat: return leadIn(ops, i + 1);
    case OpKind::speed: return op.f > 0 ? leadIn(ops, i + 1) / op.f : 0;
    default: return 0;  // forever
  }
}

bool isUnder(const Node* n, const Node* root) {
  for (; n; n = n->parent())
    if (n == root) return true;
  return false;
}

}  // namespace

double ActionManager::settleTime(const Node* root) const {
  double longest = 0;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const Node* t = slots_[i].target;
    if (info_[i].ended || t->actionEpoch() != info_[i].epoch || t->isPaused() || !isUnder(t, root))
      continue;
    longest = std::max(longest, leadIn(info_[i].prog->ops.data(), 0) - slots_[i].clock.elapsed);
  }
  return longest;
}

void ActionManager::run(Node* target, const act::Action& action) {
  if (!target || !action.program()) return;
  RunningAction* r = RunningAction::make(action.program(), target, runs_);
  Slot& s = slots_.emplace_back();
  s.target = target;
  SlotInfo& info = info_.emplace_back();
  info.epoch = r->epoch;
  info.run = r;
  info.prog = r->prog;
  info.tag = action.tagValue();
  info.startFrame = frame_;
  target->noteActionStarted();
}

void ActionManager::stopAll(Node* target) {
  if (!target || target->numberOfRunningActions() == 0) return;
  target->bumpActionEpoch();
  needsPurge_ = true;
  epochStale_ = true;
}

void ActionManager::stopByTag(Node* target, int tag) {
  if (!target) return;
  const uint32_t epoch = target->actionEpoch();
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    SlotInfo& info = info_[i];
    if (slots_[i].target == target && info.epoch == epoch && !info.ended && info.tag == tag) {
      info.ended = true;
      slots_[i].drop();
      info.run->cancelled = true;
      target->noteActionEnded();
      needsPurge_ = true;
      return;
    }
  }
}

// The whole of what a frame does for slot i, whatever state it is in. May call out (and so add
// slots or stop actions).
void ActionManager::stepSlot(std::size_t i, double step, uint64_t frame) {
  if (info_[i].ended) return;
  Slot& s = slots_[i];
  const bool starting = info_[i].startFrame == frame;  // no time passes for it yet
  Node* t = s.target;
  if (t->actionEpoch() != info_[i].epoch || t->isPaused()) return;
  detail::Clock& clock = slots_[i].clock;
  clock.elapsed += starting ? 0.0 : step;
  RunningAction* r = info_[i].run;
  if (const detail::Op* op = s.op()) {
    const double local = (clock.elapsed - s.fastBase[0]) - s.fastBase[1];
    if (local < op->reachedAt) {
      // Inside the step under way, short of its end: what the general path does for it.
      const float p = detail::progressAt(*op, local);
      detail::SlotStep held{s.a, s.b, clock.c, {s.held}};
      detail::applyPlain(*t, *op, held, op->ease.linear() ? p : op->ease(p), false);
      return;
    }
    // The step ends: a sequence moving on to its next plain step is handled here too (nothing
    // in that calls out).
    if (detail::stepOn(s, clock.elapsed)) return;
  }
  r->takeBack(s, clock);
  s.drop();
  const bool over = r->stepAll(clock.elapsed);
  SlotInfo& info = info_[i];
  if (!over) {
    // The short path takes over from the next frame (an action in the frame it started in takes
    // no time, whichever path steps it).
    if (!starting) r->handOut(slots_[i], slots_[i].clock);
    return;
  }
  // Finished, or stopped from inside (then the count was settled by whoever stopped it).
  if (!info.ended && t->actionEpoch() == info.epoch) {
    info.ended = true;
    r->cancelled = true;
    t->noteActionEnded();
  }
  needsPurge_ = true;
}

// Aligned to a cache line, so that where the frame loop falls does not move with the code around it.
[[gnu::aligned(64)]] void ActionManager::update(float dt, uint64_t frame) {
  frame_ = frame;
  updating_ = true;
  const double step = dt;
  // Slots added while this runs are stepped too (with dt 0: they start now). The common case, a
  // frame that falls inside the linear step a slot holds, is done here straight through; anything
  // else goes to stepSlot, which does it all over from the start. Only stepSlot calls out (and so
  // may add slots): the lists are looked up again after it.
  Slot* slots = slots_.data();
  std::size_t n = slots_.size();
  bool stale = epochStale_;
  for (std::size_t i = 0; i < n; ++i) {
    if (i + 16 < n) __builtin_prefetch(slots[i + 16].target, 1);
    Slot& s = slots[i];
    Node* t = s.target;
    const detail::Op* op = s.op();
    if (op && !stale && !t->isPaused()) [[likely]] {
      detail::Clock& clock = s.clock;
      const double elapsed = clock.elapsed + step;
      const double local = (elapsed - s.fastBase[0]) - s.fastBase[1];
      if (local < op->reachedAt) [[likely]] {
        if (local > 0 && op->ease.linear()) [[likely]] {
          clock.elapsed = elapsed;
          const float p = detail::progressAt(*op, local);
          detail::SlotStep held{s.a, s.b, clock.c, {s.held}};
          detail::applyInside(*t, *op, held, p);
          continue;
        }
      } else if (detail::stepOn(s, elapsed)) {
        // The step ended and the slot went on to the next one as stepSlot would (the slot is
        // live and out of its first frame, or it would hold no step).
        continue;
      }
    }
    stepSlot(i, step, frame);
    slots = slots_.data();
    n = slots_.size();
    stale = epochStale_;
  }
  updating_ = false;
  if (needsPurge_) purge();
}

void ActionManager::beginFrame(uint64_t frame) { frame_ = frame; }

void ActionManager::purge() {
  if (updating_ || !needsPurge_) return;
  std::size_t keep = 0;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    const bool dead = info_[i].ended || s.target->actionEpoch() != info_[i].epoch;
    if (dead) {
      RunningAction::destroy(info_[i].run, runs_);
      continue;
    }
    if (keep != i) {
      slots_[keep] = s;
      info_[keep] = info_[i];
    }
    ++keep;
  }
  slots_.resize(keep);
  info_.resize(keep);
  needsPurge_ = false;
  epochStale_ = false;
}

void ActionManager::clear() {
  for (SlotInfo& info : info_) RunningAction::destroy(info.run, runs_);
  slots_.clear();
  info_.clear();
  needsPurge_ = false;
  epochStale_ = false;
}

}  // namespace hop
