#include "hop/scheduler.h"

#include <algorithm>

#include "hop/node.h"

namespace hop {

namespace {
constexpr double kEps = 1e-6;               // frame-time sums fall a hair short of round intervals
constexpr int kMaxCatchUpPerFrame = 100000;  // bounds the calls one frame can make
float clampInterval(float v) { return v > 0 ? v : 0.0f; }
// True when a timer on an interval has waited out its interval (it owes a call).
template <class T>
[[gnu::always_inline]] inline bool due(const T& t) {
  return t.elapsed >= static_cast<double>(t.interval) - kEps;
}
}  // namespace

std::size_t Scheduler::KeyHash::operator()(const KeyRef& k) const {
  const std::size_t h = std::hash<std::string_view>{}(k.key);
  return h ^ (std::hash<const void*>{}(k.target) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

void Scheduler::Calls::push_back(Fn fn) {
  if (size_ == blocks_.size() * kBlock) blocks_.push_back(std::make_unique<Fn[]>(kBlock));
  (*this)[size_++] = std::move(fn);
}

void Scheduler::Calls::resize(std::size_t n) {
  for (std::size_t i = n; i < size_; ++i) (*this)[i] = nullptr;
  size_ = n;
  blocks_.resize((n + kBlock - 1) / kBlock);
}

void Scheduler::Calls::clear() { resize(0); }

bool Scheduler::live(std::size_t i) const {
  return !(timers_[i].mark & kDead) && info_[i].target->timerEpoch() == info_[i].epoch;
}

// Stopped or paused. The node is looked at again only when some node has changed since.
inline bool Scheduler::held(std::size_t i) {
  Timer& t = timers_[i];
  if ((t.mark & ~kFlags) != version_) {
    const TimerInfo& info = info_[i];
    const bool held = info.target->timerEpoch() != info.epoch || info.target->isPaused();
    t.mark = version_ | (t.mark & (kFlags & ~kHeld)) | (held ? kHeld : 0);
  }
  return (t.mark & kHeld) != 0;
}

// After a call: the timer was unscheduled, or all of its node's were (which moves the version on).
inline bool Scheduler::stoppedByCall(std::size_t i) const {
  const Timer& t = timers_[i];
  return (t.mark & kDead) ||
         ((t.mark & ~kFlags) != version_ && info_[i].target->timerEpoch() != info_[i].epoch);
}

// After a call that counts: true when that was the last one (the timer is then dead).
inline bool Scheduler::countDown(std::size_t i) {
  if (!(timers_[i].mark & kCounted) || info_[i].repeat-- != 0) return false;
  timers_[i].mark |= kDead;
  ++deadCount_;
  return true;
}

std::size_t Scheduler::find(const Node* target, std::string_view key) const {
  const auto it = index_.find(KeyRef{target, key});
  if (it == index_.end() || !live(it->second)) return kNone;
  return it->second;
}

void Scheduler::schedule(Node* target, std::string key, Fn fn, float interval, int repeat,
                         float delay) {
  if (!target) return;
  if (const std::size_t i = find(target, key); i != kNone) {
    if (i == running_) {
      pending_ = std::move(fn);  // the running call must not be destroyed under its feet
      hasPending_ = true;
      timers_[i].mark |= kPending;
    } else {
      calls_[i] = std::move(fn);
    }
    timers_[i].interval = clampInterval(interval);
    info_[i].repeat = repeat;
    timers_[i].mark = (timers_[i].mark & ~(kCounted | kEvery)) | (repeat >= 0 ? kCounted : 0) |
                      every(interval);
    return;
  }
  Timer t;
  // Looked at first, on the frame after this one.
  t.mark = (version_ - kVersionStep) | kFresh | (repeat >= 0 ? kCounted : 0) | every(interval);
  t.interval = clampInterval(interval);
  // A first delay different from the interval is counted as time already owed.
  if (delay >= 0) t.elapsed = static_cast<double>(t.interval) - static_cast<double>(clampInterval(delay));
  const std::size_t i = timers_.size();
  // The pair may still name a stopped timer: it now names this one.
  index_.insert_or_assign(Key{target, key}, i);
  timers_.push_back(t);
  info_.push_back({target, frame_, target->timerEpoch(), repeat});
  calls_.push_back(std::move(fn));
  keys_.push_back(std::move(key));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
  if (const std::size_t i = find(target, key); i != kNone) {
    timers_[i].mark |= kDead;
    ++deadCount_;
  }
}

void Scheduler::unscheduleAll(Node* target) {
  if (target) {
    target->bumpTimerEpoch();
    version_ += kVersionStep;
    ++deadCount_;
  }
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
  return find(target, key) != kNone;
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

inline void Scheduler::invoke(std::size_t i, float dt) {
  running_ = i;
  calls_[i](dt);
  running_ = kNone;
}

void Scheduler::takePending(std::size_t i) {
  calls_[i] = std::move(pending_);
  pending_ = nullptr;
  hasPending_ = false;
  timers_[i].mark &= ~kPending;
}

inline void Scheduler::call(std::size_t i, float dt) {
  invoke(i, dt);
  if (hasPending_) takePending(i);
}

void Scheduler::beginFrame(uint64_t frame) { frame_ = frame; }

// The catch-up calls of a timer from its k-th call of this frame on (it is due, or was).
void Scheduler::fire(std::size_t i, int k) {
  Timer* t = &timers_[i];
  for (; k < kMaxCatchUpPerFrame && due(*t); ++k) {
    t->elapsed -= static_cast<double>(t->interval);
    call(i, t->interval);
    t = &timers_[i];
    if (stoppedByCall(i) || countDown(i)) break;
  }
}

// A timer that is dead, fresh, held, counted, runs every frame, or whose node may have changed.
void Scheduler::runMarked(std::size_t i, float dt, uint64_t frame) {
  Timer* t = &timers_[i];
  if ((t->mark & ~kCounted) != version_) {
    if (t->mark & kDead) return;
    if (t->mark & kFresh) {
      if (info_[i].startFrame == frame) return;
      t->mark &= ~kFresh;
    }
    if (held(i)) return;
  }
  if (t->interval <= 0) {
    // Every frame: the call gets the frame time.
    call(i, dt);
    if (!stoppedByCall(i)) countDown(i);
    return;
  }
  t->elapsed += dt;
  fire(i, 0);
}

void Scheduler::update(float dt, uint64_t frame) {
  frame_ = frame;
  updating_ = true;
  const std::size_t count = timers_.size();  // timers scheduled during this pass start next frame
  // A call may schedule timers and so move this array: after a call the entry is looked up again.
  // The common timer (live, repeating, its node looked at since the last change) takes the short
  // path below: at most one call, and nothing to check after it unless its mark moved (a call that
  // gives the timer a new function marks it too). The version and the array's place are kept at
  // hand and read again after every call; the functions are walked a block at a time.
  Timer* timers = timers_.data();
  uint32_t version = version_;
  const double step = dt;
  for (std::size_t first = 0; first < count; first += Calls::kBlock) {
    Fn* const fns = calls_.block(first / Calls::kBlock);
    const std::size_t end = std::min(count, first + Calls::kBlock);
    for (std::size_t i = first; i < end; ++i) {
      Timer* t = timers + i;
      if (t->mark != version) [[unlikely]] {
        runMarked(i, dt, frame);
        timers = timers_.data();
        version = version_;
        continue;
      }
      t->elapsed += step;
      if (!due(*t)) continue;
      t->elapsed -= static_cast<double>(t->interval);
      running_ = i;
      fns[i - first](t->interval);
      running_ = kNone;
      timers = timers_.data();
      version = version_;
      t = timers + i;
      if (t->mark != version) [[unlikely]] {  // a new function waits, or the timer may be stopped
        if (hasPending_) takePending(i);
        if (stoppedByCall(i) || countDown(i)) continue;
      } else if (!due(*t)) [[likely]] {
        continue;
      }
      fire(i, 1);
      timers = timers_.data();
      version = version_;
    }
  }
  updating_ = false;
}

void Scheduler::purge() {
  if (updating_ || deadCount_ == 0) return;
  // Keeps the live timers in order; a timer that moves takes its key's entry along, a stopped
  // one takes its entry away unless the key has been given to a newer timer.
  std::size_t keep = 0;
  for (std::size_t i = 0; i < timers_.size(); ++i) {
    const bool alive = live(i);
    if (alive && keep == i) {
      ++keep;
      continue;
    }
    const auto it = index_.find(KeyRef{info_[i].target, keys_[i]});
    const bool named = it != index_.end() && it->second == i;
    if (!alive) {
      if (named) index_.erase(it);
      continue;
    }
    timers_[keep] = timers_[i];
    info_[keep] = info_[i];
    calls_[keep] = std::move(calls_[i]);
    keys_[keep] = std::move(keys_[i]);
    if (named) it->second = keep;
    ++keep;
  }
  timers_.resize(keep);
  info_.resize(keep);
  calls_.resize(keep);
  keys_.resize(keep);
  std::erase_if(updates_, [](const Update& u) { return u.dead || u.target->timerEpoch() != u.epoch; });
  deadCount_ = 0;
}

void Scheduler::clear() {
  timers_.clear();
  info_.clear();
  calls_.clear();
  keys_.clear();
  index_.clear();
  updates_.clear();
  deadCount_ = 0;
}

std::size_t Scheduler::size() const {
  std::size_t n = 0;
  for (std::size_t i = 0; i < timers_.size(); ++i) n += live(i) ? 1 : 0;
  return n;
}

}  // namespace hop
