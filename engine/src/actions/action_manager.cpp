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

static_assert(detail::kFastDepth == 3, "update takes off three levels of start times");
static_assert(sizeof(Slot) == 128, "a slot is two cache lines");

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
  for (const Slot& s : slots_) {
    const Node* t = s.target;
    if (s.cancelled || t->actionEpoch() != s.epoch || t->isPaused() || !isUnder(t, root)) continue;
    longest = std::max(longest, leadIn(s.prog->ops.data(), 0) - s.elapsed);
  }
  return longest;
}

void ActionManager::run(Node* target, const act::Action& action) {
  if (!target || !action.program()) return;
  RunningAction* r = RunningAction::make(action.program(), target);
  Slot& s = slots_.emplace_back();
  s.target = target;
  s.run = r;
  s.prog = r->prog;
  s.epoch = r->epoch;
  s.tag = action.tagValue();
  s.startFrame = frame_;
  target->noteActionStarted();
}

void ActionManager::stopAll(Node* target) {
  if (!target || target->numberOfRunningActions() == 0) return;
  target->bumpActionEpoch();
  needsPurge_ = true;
}

void ActionManager::stopByTag(Node* target, int tag) {
  if (!target) return;
  const uint32_t epoch = target->actionEpoch();
  for (Slot& s : slots_) {
    if (s.target == target && s.epoch == epoch && !s.cancelled && s.tag == tag) {
      s.cancelled = s.run->cancelled = true;
      target->noteActionEnded();
      needsPurge_ = true;
      return;
    }
  }
}

void ActionManager::update(float dt, uint64_t frame) {
  frame_ = frame;
  updating_ = true;
  // Slots added while this runs are stepped too (with dt 0: they start now). Anything called from
  // here may add slots, so a slot is not touched through an old reference after such a call.
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (s.cancelled) continue;
    Node* t = s.target;
    if (t->actionEpoch() != s.epoch || t->isPaused()) continue;
    s.elapsed += s.startFrame == frame ? 0.0 : static_cast<double>(dt);
    if (s.fastOp) {
      const double local = ((s.elapsed - s.fastBase[0]) - s.fastBase[1]) - s.fastBase[2];
      if (local < s.fastEnd) {
        // Inside the step under way, short of its end: what the general path does for it.
        const detail::Op& op = *s.fastOp;
        const double d = op.duration;
        const float p = local <= 0 ? 0.0f : static_cast<float>(local / d);
        detail::applyInterval(*t, *s.prog, op, s.leaf, op.ease(p), false);
        continue;
      }
    }
    RunningAction* r = s.run;
    r->takeBack(s);
    s.fastOp = nullptr;
    const bool over = r->stepAll(s.elapsed);
    Slot& live = slots_[i];
    if (!over) {
      r->handOut(live);
      continue;
    }
    // Finished, or stopped from inside (then the count was settled by whoever stopped it).
    if (!live.cancelled && t->actionEpoch() == live.epoch) {
      live.cancelled = r->cancelled = true;
      t->noteActionEnded();
    }
    needsPurge_ = true;
  }
  updating_ = false;
  if (needsPurge_) purge();
}

void ActionManager::beginFrame(uint64_t frame) { frame_ = frame; }

void ActionManager::purge() {
  if (updating_ || !needsPurge_) return;
  auto keep = slots_.begin();
  for (auto it = slots_.begin(); it != slots_.end(); ++it) {
    const bool dead = it->cancelled || it->target->actionEpoch() != it->epoch;
    if (dead) {
      RunningAction::destroy(it->run);
    } else {
      if (keep != it) *keep = *it;
      ++keep;
    }
  }
  slots_.erase(keep, slots_.end());
  needsPurge_ = false;
}

void ActionManager::clear() {
  for (Slot& s : slots_) RunningAction::destroy(s.run);
  slots_.clear();
  needsPurge_ = false;
}

}  // namespace hop
