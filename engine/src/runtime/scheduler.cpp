#include "hop/scheduler.h"

#include <algorithm>

#include "hop/node.h"

namespace hop {

namespace {
constexpr double kEps = 1e-6;               // frame-time sums fall a hair short of round intervals
constexpr int kMaxCatchUpPerFrame = 100000;  // bounds the calls one frame can make
double clampInterval(float v) { return v > 0 ? static_cast<double>(v) : 0.0; }
}  // namespace

bool Scheduler::live(const Timer& t) const { return !t.dead && t.target->timerEpoch() == t.epoch; }

Scheduler::Timer* Scheduler::find(const Node* target, const std::string& key) {
  for (Timer& t : timers_)
    if (t.target == target && live(t) && t.key == key) return &t;
  return nullptr;
}

const Scheduler::Timer* Scheduler::find(const Node* target, const std::string& key) const {
  for (const Timer& t : timers_)
    if (t.target == target && live(t) && t.key == key) return &t;
  return nullptr;
}

void Scheduler::schedule(Node* target, std::string key, Fn fn, float interval, int repeat,
                         float delay) {
  if (!target) return;
  if (Timer* t = find(target, key)) {
    if (t == running_) {
      t->pending = std::move(fn);  // the running call must not be destroyed under its feet
      t->hasPending = true;
    } else {
      t->fn = std::move(fn);
    }
    t->interval = clampInterval(interval);
    t->repeat = repeat;
    return;
  }
  Timer t;
  t.target = target;
  t.epoch = target->timerEpoch();
  t.key = std::move(key);
  t.fn = std::move(fn);
  t.interval = clampInterval(interval);
  t.repeat = repeat;
  t.startFrame = frame_;
  // A first delay different from the interval is counted as time already owed.
  if (delay >= 0) t.elapsed = t.interval - clampInterval(delay);
  timers_.push_back(std::move(t));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
  if (Timer* t = find(target, key)) {
    t->dead = true;
    ++deadCount_;
  }
}

void Scheduler::unscheduleAll(Node* target) {
  if (target) {
    target->bumpTimerEpoch();
    ++deadCount_;
  }
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
  return find(target, key) != nullptr;
}

void Scheduler::scheduleUpdate(Node* target) {
  updates_.push_back({target, target->timerEpoch(), false});
}

void Scheduler::unscheduleUpdate(Node* target) {
  for (Update& u : updates_)
    if (u.target == target) u.dead = true;
  ++deadCount_;
}

void Scheduler::runFrameUpdates(float dt) {
  updating_ = true;
  for (std::size_t i = 0; i < updates_.size(); ++i) {
    const Update u = updates_[i];
    if (u.dead || u.target->timerEpoch() != u.epoch || u.target->isPaused()) continue;
    u.target->update(dt);
  }
  updating_ = false;
}

void Scheduler::call(Timer& t, float dt) {
  running_ = &t;
  t.fn(dt);
  running_ = nullptr;
  if (t.hasPending) {
    t.fn = std::move(t.pending);
    t.pending = nullptr;
    t.hasPending = false;
  }
}

void Scheduler::beginFrame(uint64_t frame) { frame_ = frame; }

void Scheduler::update(float dt, uint64_t frame) {
  frame_ = frame;
  updating_ = true;
  const std::size_t count = timers_.size();  // timers scheduled during this pass start next frame
  // Walked with an iterator, which is cheaper than indexing a deque; a call may add timers, which
  // leaves references in place but not iterators, so the iterator is found again after calls.
  auto it = timers_.begin();
  for (std::size_t i = 0; i < count; ++i, ++it) {
    Timer& t = *it;
    if (t.dead || t.target->timerEpoch() != t.epoch || t.startFrame == frame || t.target->isPaused())
      continue;
    if (t.interval <= 0) {
      // Every frame: the call gets the frame time.
      call(t, dt);
      if (live(t) && t.repeat >= 0 && t.repeat-- == 0) {
        t.dead = true;
        ++deadCount_;
      }
      it = timers_.begin() + static_cast<std::ptrdiff_t>(i);
      continue;
    }
    t.elapsed += dt;
    if (!(t.elapsed >= t.interval - kEps)) continue;
    for (int n = 0; n < kMaxCatchUpPerFrame && t.elapsed >= t.interval - kEps; ++n) {
      t.elapsed -= t.interval;
      call(t, static_cast<float>(t.interval));
      if (t.dead || t.target->timerEpoch() != t.epoch) break;  // stopped by its call
      if (t.repeat >= 0 && t.repeat-- == 0) {
        t.dead = true;
        ++deadCount_;
        break;
      }
    }
    it = timers_.begin() + static_cast<std::ptrdiff_t>(i);
  }
  updating_ = false;
}

void Scheduler::purge() {
  if (updating_ || deadCount_ == 0) return;
  std::erase_if(timers_, [this](const Timer& t) { return !live(t); });
  std::erase_if(updates_, [](const Update& u) { return u.dead || u.target->timerEpoch() != u.epoch; });
  deadCount_ = 0;
}

void Scheduler::clear() {
  timers_.clear();
  updates_.clear();
  deadCount_ = 0;
}

std::size_t Scheduler::size() const {
  return static_cast<std::size_t>(
      std::count_if(timers_.begin(), timers_.end(), [this](const Timer& t) { return live(t); }));
}

}  // namespace hop
