#pragma once
// Which animations play on a skeleton: numbered tracks, each with a current entry and a queue.
//
// setAnimation replaces a track's current entry at once and drops its queue. addAnimation queues an
// entry behind the last one of the track: with delay > 0 it starts that many seconds after the
// entry before it started; with delay <= 0 it starts when the loop of the entry before it that is
// playing at the time of the call completes (for an entry that does not loop: at its end), moved
// earlier by -delay. On an empty track an added entry becomes current, waiting `delay` seconds
// first when delay > 0. Leftover time of a frame carries into the entry that takes over, so a
// queue stays exact whatever the frame length.
//
// Tracks are applied in ascending order; a later track overrides what an earlier one keyed. There is
// no blending between entries.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hop/skeleton.h"
#include "hop/skeleton_data.h"

namespace hop {

class AnimationState;

class TrackEntry {
 public:
  using Listener = std::function<void(TrackEntry&)>;

  const Animation& animation() const { return *animation_; }
  const std::string& name() const { return animation_->name(); }
  int track() const { return track_; }
  bool loop() const { return loop_; }
  float delay() const { return delay_; }  // as given to addAnimation (0 for setAnimation)
  // Seconds this entry has played (after any wait), scaled by the state's time scale.
  double trackTime() const { return trackTime_; }
  // The time into the animation that is shown: wrapped for a loop, held at the end otherwise.
  float animationTime() const;
  bool isCurrent() const { return current_; }

  // Called each time a loop completes, or once when an entry that does not loop reaches its end.
  void setCompleteListener(Listener fn) { onComplete_ = std::move(fn); }
  // Called once when the entry leaves its track (replaced by setAnimation, taken over by the next
  // queued entry, or cleared). The entry is destroyed after its end listeners have run, so a
  // pointer to it must not be kept past that. Queued entries that never played are dropped
  // without an end call.
  void setEndListener(Listener fn) { onEnd_ = std::move(fn); }

 private:
  friend class AnimationState;
  const Animation* animation_ = nullptr;
  int track_ = 0;
  bool loop_ = false;
  bool current_ = false;
  bool completedOnce_ = false;
  float delay_ = 0;
  double wait_ = 0;     // seconds left before a delayed first entry of a track starts
  double startAt_ = 0;  // queued: the previous entry's track time at which this one starts
  double trackTime_ = 0;
  Listener onComplete_, onEnd_;
};

class AnimationState {
 public:
  using Listener = TrackEntry::Listener;
  static constexpr int kMaxTracks = 16;

  AnimationState() = default;
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;
  ~AnimationState();

  // Both return nullptr (and change nothing) for a track outside 0..kMaxTracks-1. The animation
  // must outlive the state (it belongs to the SkeletonData the owner keeps).
  TrackEntry* setAnimation(int track, const Animation& animation, bool loop);
  TrackEntry* addAnimation(int track, const Animation& animation, bool loop, float delay);

  TrackEntry* current(int track) const;
  size_t queued(int track) const;  // entries waiting behind the current one
  void clearTrack(int track);
  void clearTracks();

  // Advances every track by dt × time scale and runs the listeners of what happened.
  void update(float dt);
  // Poses the skeleton: bones from their setup pose plus every track's current entry.
  void apply(Skeleton& skeleton) const;

  // 1 is normal speed; negative or non-finite values are taken as 0 (paused).
  void setTimeScale(float scale);
  float timeScale() const { return timeScale_; }

  // Called for every entry, after the entry's own listener.
  void setCompleteListener(Listener fn) { onComplete_ = std::move(fn); }
  void setEndListener(Listener fn) { onEnd_ = std::move(fn); }

 private:
  struct Track {
    std::unique_ptr<TrackEntry> current;
    std::vector<std::unique_ptr<TrackEntry>> queue;
  };
  enum class EventKind : uint8_t { complete, end };
  struct Event {
    EventKind kind;
    TrackEntry* entry;
  };

  Track* track(int index, bool create);
  void advance(TrackEntry& entry, double dt);
  void endCurrent(Track& track);
  void drain();

  std::vector<Track> tracks_;
  std::vector<Event> events_;
  std::vector<std::unique_ptr<TrackEntry>> ended_;  // kept alive until their events have run
  bool draining_ = false;
  float timeScale_ = 1;
  Listener onComplete_, onEnd_;
};

}  // namespace hop
