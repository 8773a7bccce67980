#include "hop/scheduler.h"

#include <algorithm>

#include "hop/node.h"

namespace hop {

namespace {
constexpr double kEps = 1e-6;               // frame-time sums fall a hair short of round intervals
constexpr int kMaxCatchUpPerFrame = 100000;  // bounds the calls one frame can make
float clampInterval(float v) { return v > 0 ? v : 0.0f; }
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
  return !timers_[i].dead && targets_[i]->timerEpoch() == timers_[i].epoch;
}

// Stopped or paused. The node is looked at again only when some node has changed since.
inline bool Scheduler::held(std::size_t i) {
  Timer& t = timers_[i];
  if (t.seen != version_) {
    t.seen = version_;
    const Node* n = targets_[i];
    t.held = n->timerEpoch() != t.epoch || n->isPaused();
  }
  return t.held;
}

// After a call: the timer was unscheduled, or all of its node's were (which moves the version on).
inline bool Scheduler::stoppedByCall(std::size_t i) const {
  const Timer& t = timers_[i];
  return t.dead || (t.seen != version_ && targets_[i]->timerEpoch() != t.epoch);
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
    } else {
      calls_[i] = std::move(fn);
    }
    timers_[i].interval = clampInterval(interval);
    timers_[i].repeat = repeat;
    return;
  }
  Timer t;
  t.epoch = target->timerEpoch();
  t.seen = version_ - 1;  // looked at in the first pass
  t.interval = clampInterval(interval);
  t.repeat = repeat;
  // A first delay different from the interval is counted as time already owed.
  if (delay >= 0) t.elapsed = static_cast<double>(t.interval) - static_cast<double>(clampInterval(delay));
  const std::size_t i = timers_.size();
  // The pair may still name a stopped timer: it now names this one.
  index_.insert_or_assign(Key{target, key}, i);
  timers_.push_back(t);
  targets_.push_back(target);
  startFrames_.push_back(frame_);
  calls_.push_back(std::move(fn));
  keys_.push_back(std::move(key));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
  if (const std::size_t i = find(target, key); i != kNone) {
    timers_[i].dead = true;
    ++deadCount_;
  }
}

void Scheduler::unscheduleAll(Node* target) {
  if (target) {
    target->bumpTimerEpoch();
    ++version_;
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

inline void Scheduler::call(std::size_t i, float dt) {
  running_ = i;
  calls_[i](dt);
  running_ = kNone;
  if (hasPending_) {
    calls_[i] = std::move(pending_);
    pending_ = nullptr;
    hasPending_ = false;
  }
}

void Scheduler::beginFrame(uint64_t frame) { frame_ = frame; }

void Scheduler::update(float dt, uint64_t frame) {
  frame_ = frame;
  updating_ = true;
  const std::size_t count = timers_.size();  // timers scheduled during this pass start next frame
  // A call may schedule timers and so move this array: after a call the entry is looked up again.
  for (std::size_t i = 0; i < count; ++i) {
    Timer* t = &timers_[i];
    if (t->dead) continue;
    if (t->fresh) {
      if (startFrames_[i] == frame) continue;
      t->fresh = false;
    }
    if (held(i)) continue;
    if (t->interval <= 0) {
      // Every frame: the call gets the frame time.
      call(i, dt);
      t = &timers_[i];
      if (!stoppedByCall(i) && t->repeat >= 0 && t->repeat-- == 0) {
        t->dead = true;
        ++deadCount_;
      }
      continue;
    }
    const double interval = t->interval;
    t->elapsed += dt;
    if (!(t->elapsed >= interval - kEps)) continue;
    for (int k = 0; k < kMaxCatchUpPerFrame && t->elapsed >= static_cast<double>(t->interval) - kEps; ++k) {
      t->elapsed -= static_cast<double>(t->interval);
      call(i, t->interval);
      t = &timers_[i];
      if (stoppedByCall(i)) break;
      if (t->repeat >= 0 && t->repeat-- == 0) {
        t->dead = true;
        ++deadCount_;
        break;
      }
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
    const auto it = index_.find(KeyRef{targets_[i], keys_[i]});
    const bool named = it != index_.end() && it->second == i;
    if (!alive) {
      if (named) index_.erase(it);
      continue;
    }
    timers_[keep] = timers_[i];
    targets_[keep] = targets_[i];
    startFrames_[keep] = startFrames_[i];
    calls_[keep] = std::move(calls_[i]);
    keys_[keep] = std::move(keys_[i]);
    if (named) it->second = keep;
    ++keep;
  }
  timers_.resize(keep);
  targets_.resize(keep);
  startFrames_.resize(keep);
  calls_.resize(keep);
  keys_.resize(keep);
  std::erase_if(updates_, [](const Update& u) { return u.dead || u.target->timerEpoch() != u.epoch; });
  deadCount_ = 0;
}

void Scheduler::clear() {
  timers_.clear();
  targets_.clear();
  startFrames_.clear();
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
