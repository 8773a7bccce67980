#pragma once
// Timers of nodes, run each frame in the order they were scheduled. A timer of interval i fires
// once for every i seconds of game time (several times after a long frame); interval 0 fires every
// frame; a timer scheduled during a frame first counts time from the next frame, so "once after 0"
// fires on the next frame. A timer may unschedule itself or any other timer inside its call.
// Timers of paused nodes stand still.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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

  // A node was paused or resumed: each timer looks at its node again the next time its turn
  // comes (later in this pass too). unscheduleAll does the same for the node it stops.
  void noteNodeStateChanged() { version_ += kVersionStep; }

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
  // What a frame reads of each timer (16 bytes), in the order they were scheduled. The node, the
  // call, the key and the rest sit in the arrays beside it, at the same index.
  struct Timer {
    double elapsed = 0;
    float interval = 0;  // seconds, >= 0
    // kDead, kFresh, kHeld, kCounted, kEvery, kPending, and above them the version of the
    // scheduler's nodes in which the target was last looked at: kHeld (stopped or paused) holds
    // until some node changes. A mark equal to the version is the common case: a live repeating
    // timer on an interval, its node looked at since the last change.
    uint32_t mark = 0;
  };
  static constexpr uint32_t kDead = 1;     // unscheduled, or ran its count
  static constexpr uint32_t kFresh = 2;    // not yet past the frame it was scheduled in
  static constexpr uint32_t kHeld = 4;     // its node was stopped or paused when last looked at
  static constexpr uint32_t kCounted = 8;  // runs a number of times (the count is beside it)
  static constexpr uint32_t kEvery = 16;   // interval 0: runs every frame
  static constexpr uint32_t kPending = 32;  // its running call gave it a new function
  static constexpr uint32_t kFlags = 63;
  static constexpr uint32_t kVersionStep = 64;
  static uint32_t every(float interval) { return interval > 0 ? 0 : kEvery; }
  struct TimerInfo {
    Node* target = nullptr;
    uint64_t startFrame = 0;
    uint32_t epoch = 0;  // the target's timer epoch when scheduled
    int repeat = -1;     // remaining repeats after the next call; -1 forever
  };
  // (target, key) to the index of its timer. A live timer is always found under its pair; a pair
  // may still point at a stopped timer until the next purge.
  struct KeyRef {
    const Node* target;
    std::string_view key;
  };
  struct Key {
    const Node* target;
    std::string key;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(const KeyRef& k) const;
    std::size_t operator()(const Key& k) const { return (*this)(KeyRef{k.target, k.key}); }
  };
  struct KeyEq {
    using is_transparent = void;
    static KeyRef ref(const KeyRef& k) { return k; }
    static KeyRef ref(const Key& k) { return {k.target, k.key}; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      const KeyRef x = ref(a), y = ref(b);
      return x.target == y.target && x.key == y.key;
    }
  };
  static constexpr std::size_t kNone = SIZE_MAX;

  void call(std::size_t i, float dt);
  void invoke(std::size_t i, float dt);
  void takePending(std::size_t i);
  void fire(std::size_t i, int k);
  void runMarked(std::size_t i, float dt, uint64_t frame);
  bool held(std::size_t i);
  bool stoppedByCall(std::size_t i) const;
  bool live(std::size_t i) const;
  bool countDown(std::size_t i);
  std::size_t find(const Node* target, std::string_view key) const;

  struct Update {
    Node* target;
    uint32_t epoch;
    bool dead;
  };
  std::vector<Timer> timers_;
  std::vector<TimerInfo> info_;
  // The timers' functions in blocks that never move, so that a call that schedules more timers
  // does not move the function that runs; large blocks, so that a pass reads them in a stream.
  class Calls {
   public:
    static constexpr std::size_t kBlock = 1024;
    Fn& operator[](std::size_t i) { return blocks_[i / kBlock][i % kBlock]; }
    Fn* block(std::size_t b) { return blocks_[b].get(); }
    std::size_t size() const { return size_; }
    void push_back(Fn fn);
    void resize(std::size_t n);  // n <= size()
    void clear();

   private:
    std::vector<std::unique_ptr<Fn[]>> blocks_;
    std::size_t size_ = 0;
  };
  Calls calls_;
  std::vector<std::string> keys_;
  std::unordered_map<Key, std::size_t, KeyHash, KeyEq> index_;
  // Moves on (in steps above the flags) whenever a node's timers are all stopped or a node is
  // paused or resumed.
  uint32_t version_ = kVersionStep;
  std::size_t running_ = kNone;  // the timer whose call runs
  bool hasPending_ = false;
  Fn pending_;  // a new function given to the running timer, set once its call returns
  std::vector<Update> updates_;
  uint64_t frame_ = 0;
  bool updating_ = false;
  std::size_t deadCount_ = 0;
};

}  // namespace hop
