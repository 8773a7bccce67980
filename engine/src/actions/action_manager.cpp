#include "hop/action_manager.h"

#include <algorithm>

#include "actions/action_program.h"
#include "hop/node.h"

namespace hop {

using detail::RunningAction;

ActionManager::~ActionManager() { clear(); }

void ActionManager::run(Node* target, const act::Action& action) {
  if (!target || !action.program()) return;
  RunningAction* r = RunningAction::make(action.program(), target);
  entries_.push_back({target, r, r->epoch, action.tagValue(), frame_});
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
  for (Entry& e : entries_) {
    if (e.target == target && e.run && e.epoch == epoch && !e.run->cancelled && e.tag == tag) {
      e.run->cancelled = true;
      target->noteActionEnded();
      needsPurge_ = true;
      return;
    }
  }
}

void ActionManager::update(float dt, uint64_t frame) {
  frame_ = frame;
  updating_ = true;
  // Entries added while this runs are stepped too (with dt 0: they start now).
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry e = entries_[i];
    if (!e.run || e.run->cancelled) continue;
    Node* t = e.target;
    if (t->actionEpoch() != e.epoch || t->isPaused()) continue;
    const double step = e.startFrame == frame ? 0.0 : static_cast<double>(dt);
    if (!e.run->step(step)) continue;
    // Finished, or stopped from inside (then the count was settled by whoever stopped it).
    Entry& live = entries_[i];
    if (!live.run->cancelled && t->actionEpoch() == live.epoch) {
      live.run->cancelled = true;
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
  auto keep = entries_.begin();
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    const bool dead = !it->run || it->run->cancelled || it->target->actionEpoch() != it->epoch;
    if (dead) {
      RunningAction::destroy(it->run);
    } else {
      *keep++ = *it;
    }
  }
  entries_.erase(keep, entries_.end());
  needsPurge_ = false;
}

void ActionManager::clear() {
  for (Entry& e : entries_) RunningAction::destroy(e.run);
  entries_.clear();
  needsPurge_ = false;
}

}  // namespace hop
