/*
 * Plays animations on numbered tracks, each with a current entry and a queue of followers.
 * setAnimation replaces what a track holds, addAnimation queues behind it, update moves the clocks
 * and switches entries, and apply poses a skeleton from the current ones. Ends and completions are
 * gathered as events and handed to the listeners by drain, after the tracks have been changed.
 * Events point to entries, so ended entries are kept alive until drain has finished.
 */
#include "hop/animation_state.h"

#include <algorithm>
#include <cmath>

namespace hop {
namespace {

// Completed loops after `t` seconds of an animation `d` long. The slack keeps a time computed as
// d × n (a queued start) from landing a hair short of loop n.
double loopsDone(double t, double d) { return std::floor(t / d + 1e-9); }

}  // namespace

// A looping entry wraps round: 2.5 s into a 1 s loop reads as 0.5. Any other entry stays at its
// end. The test for zero duration keeps fmod from dividing by zero.
float TrackEntry::animationTime() const {
  double d = animation_->duration();
  if (d <= 0) return 0;
  if (loop_) return static_cast<float>(std::fmod(trackTime_, d));
  return static_cast<float>(std::min(trackTime_, d));
}

AnimationState::~AnimationState() = default;

AnimationState::Track* AnimationState::track(int index, bool create) {
  if (index < 0 || index >= kMaxTracks) return nullptr;
  if (static_cast<size_t>(index) >= tracks_.size()) {
    if (!create) return nullptr;
    // Tracks below the index are created empty. Growing the list may move the tracks, so pointers
    // to them do not outlast this.
    tracks_.resize(static_cast<size_t>(index) + 1);
  }
  return &tracks_[static_cast<size_t>(index)];
}

TrackEntry* AnimationState::current(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<size_t>(index)].current.get();
}

size_t AnimationState::queued(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= tracks_.size()) return 0;
  return tracks_[static_cast<size_t>(index)].queue.size();
}

void AnimationState::endCurrent(Track& t) {
  if (!t.current) return;
  t.current->current_ = false;
  events_.push_back({EventKind::end, t.current.get()});
  // Moved aside and not destroyed, because the event just queued points to the entry and its
  // listener has yet to run.
  ended_.push_back(std::move(t.current));
}

TrackEntry* AnimationState::setAnimation(int index, const Animation& animation, bool loop) {
  Track* t = track(index, true);
  if (!t) return nullptr;
  // Queued entries have not started, so they go without an end event.
  t->queue.clear();
  endCurrent(*t);
  auto entry = std::make_unique<TrackEntry>();
  entry->animation_ = &animation;
  entry->track_ = index;
  entry->loop_ = loop;
  entry->current_ = true;
  t->current = std::move(entry);
  TrackEntry* result = t->current.get();
  drain();
  return result;
}

TrackEntry* AnimationState::addAnimation(int index, const Animation& animation, bool loop, float delay) {
  Track* t = track(index, true);
  if (!t) return nullptr;
  if (!std::isfinite(delay)) delay = 0;
  auto entry = std::make_unique<TrackEntry>();
  entry->animation_ = &animation;
  entry->track_ = index;
  entry->loop_ = loop;
  entry->delay_ = delay;
  TrackEntry* last = t->queue.empty() ? t->current.get() : t->queue.back().get();
  TrackEntry* result = entry.get();
  // On an empty track the entry becomes current at once and waits out its delay there; a negative
  // delay means no wait.
  if (!last) {
    entry->wait_ = std::max(0.0f, delay);
    entry->current_ = true;
    t->current = std::move(entry);
    return result;
  }
  // The start is measured on the clock of the entry before this one. A positive delay counts from
  // that entry's start, while zero or less counts from the end of its running loop or of its
  // animation. For a 2 s loop that has played 3 s, a delay of -0.5 gives -0.5 + 2 × (1 + 1) = 3.5.
  double start = delay;
  if (delay <= 0) {
    // A queued `last` has not played yet (track time 0): its first loop is the one meant.
    double d = last->animation_->duration(), played = last->trackTime_;
    if (d <= 0) start += played;
    else if (last->loop_) start += d * (loopsDone(played, d) + 1);
    else start += std::max(d, played);
  }
  entry->startAt_ = start;
  t->queue.push_back(std::move(entry));
  return result;
}

void AnimationState::clearTrack(int index) {
  Track* t = track(index, false);
  if (!t) return;
  t->queue.clear();
  endCurrent(*t);
  drain();
}

void AnimationState::clearTracks() {
  for (Track& t : tracks_) {
    t.queue.clear();
    endCurrent(t);
  }
  drain();
}

void AnimationState::setTimeScale(float scale) { timeScale_ = std::isfinite(scale) && scale > 0 ? scale : 0; }

// Queues a complete event when a loop end is passed: on a 1 s loop, going from 0.8 to 1.3 lifts
// the loop count from 0 to 1. A looping entry of zero duration completes on each call that brings
// time, and one that does not loop completes once.
void AnimationState::advance(TrackEntry& e, double dt) {
  double before = e.trackTime_;
  e.trackTime_ += dt;
  double d = e.animation_->duration();
  bool completed = false;
  if (e.loop_) {
    // One call per frame even when a frame spans several loops of a very short animation.
    completed = d > 0 ? loopsDone(e.trackTime_, d) > loopsDone(before, d) : dt > 0;
  } else if (!e.completedOnce_ && e.trackTime_ >= d - 1e-9) {
    e.completedOnce_ = true;
    completed = true;
  }
  if (completed) events_.push_back({EventKind::complete, &e});
}

void AnimationState::update(float dt) {
  // A negative or non-finite dt counts as no time, yet the tracks are still visited, so a follower
  // that is already due takes over.
  double remaining0 = std::isfinite(dt) && dt > 0 ? static_cast<double>(dt) * timeScale_ : 0.0;
  for (Track& t : tracks_) {
    double remaining = remaining0;
    // Spends the frame's time piece by piece, so that no time is lost at a switch. With 0.5 s left
    // and a follower due in 0.2 s, the old entry gets 0.2 s and the new one 0.3 s.
    while (t.current) {
      TrackEntry& e = *t.current;
      if (e.wait_ > 0) {
        if (remaining < e.wait_) {
          e.wait_ -= remaining;
          break;
        }
        remaining -= e.wait_;
        e.wait_ = 0;
      }
      if (!t.queue.empty()) {
        double need = t.queue.front()->startAt_ - e.trackTime_;
        if (need <= remaining) {
          // A start that has already passed gives zero or less: the switch comes at once and no
          // time is given back.
          if (need > 0) {
            advance(e, need);
            remaining -= need;
          }
          endCurrent(t);
          t.current = std::move(t.queue.front());
          t.queue.erase(t.queue.begin());
          t.current->current_ = true;
          continue;
        }
      }
      advance(e, remaining);
      break;
    }
  }
  drain();
}

void AnimationState::apply(Skeleton& skeleton) const {
  // Animations build on the values the bones hold, so without this each frame would pile onto the
  // one before.
  skeleton.setBonesToSetupPose();
  for (const Track& t : tracks_) {
    const TrackEntry* e = t.current.get();
    if (!e || e->wait_ > 0) continue;
    e->animation_->apply(skeleton, e->animationTime());
  }
}

void AnimationState::drain() {
  // A listener that changes a track gets here again. The nested call leaves its events to the loop
  // already running, which reaches them in order.
  if (draining_) return;
  draining_ = true;
  // Listeners may set or add animations, which appends events: index, not iterators.
  for (size_t i = 0; i < events_.size(); ++i) {
    Event ev = events_[i];
    const Listener& own = ev.kind == EventKind::complete ? ev.entry->onComplete_ : ev.entry->onEnd_;
    if (own) {
      Listener fn = own;  // the listener may replace itself
      fn(*ev.entry);
    }
    const Listener& all = ev.kind == EventKind::complete ? onComplete_ : onEnd_;
    if (all) {
      Listener fn = all;
      fn(*ev.entry);
    }
  }
  events_.clear();
  // Only now are the ended entries destroyed, when no event refers to them any more.
  ended_.clear();
  draining_ = false;
}

}  // namespace hop
