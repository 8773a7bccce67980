#pragma once
// Timers of nodes, run each frame in the order they were scheduled. A timer of interval i fires
// once for every i seconds of game time (several times after a long frame); interval 0 fires every
// frame; a timer scheduled during a frame first counts time from the next frame, so "once after 0"
// fires on the next frame. A timer may unschedule itself or any other timer inside its call.
// Timers of paused nodes stand still.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace hop {

class Node;

class Scheduler {
 public:
  using Fn = std::function<void(float dt)>;

  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // repeat < 0: forever; repeat 0: once. A (target, key) pair already scheduled gets the new
  // function and interval and keeps its place and elapsed time. A negative or NaN interval
  // counts as 0.
  void schedule(Node* target, std::string key, Fn fn, float interval, int repeat = -1,
                float delay = -1);
  void unschedule(Node* target, const std::string& key);
  // Every timer of target (counting from now: timers it schedules later are kept).
  void unscheduleAll(Node* target);
  bool isScheduled(const Node* target, const std::string& key) const;

  // Nodes whose update(dt) runs every frame (after the actions), in the order they asked.
  void scheduleUpdate(Node* target);
  void unscheduleUpdate(Node* target);
  void runFrameUpdates(float dt);

  // Called at the start of every frame: timers scheduled from now on count from the next one.
  void beginFrame(uint64_t frame);
  // Runs the frame's timers. `frame` is the number of this frame.
  void update(float dt, uint64_t frame);
  // Drops the entries of stopped timers (safe between frames).
  void purge();
  void clear();
  // Live timers.
  std::size_t size() const;

 private:
  struct Timer {
    Node* target = nullptr;
    uint32_t epoch = 0;
    std::string key;
    Fn fn;
    double interval = 0;
    double elapsed = 0;
    int repeat = -1;  // remaining repeats after the next call; -1 forever
    uint64_t startFrame = 0;
    bool dead = false;
    bool hasPending = false;
    Fn pending;  // a new function given while this one runs
  };
  void call(Timer& t, float dt);
  Timer* running_ = nullptr;
  bool live(const Timer& t) const;
  Timer* find(const Node* target, const std::string& key);
  const Timer* find(const Node* target, const std::string& key) const;

  struct Update {
    Node* target;
    uint32_t epoch;
    bool dead;
  };
  std::deque<Timer> timers_;
  std::vector<Update> updates_;
  uint64_t frame_ = 0;
  bool updating_ = false;
  std::size_t deadCount_ = 0;
};

}  // namespace hop
