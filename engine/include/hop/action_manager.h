#pragma once
// Runs the actions of all nodes, each frame after the timers. Storage is one contiguous list of
// running actions; each running action's state lives in a single block, shared descriptions are
// not copied, and a frame step allocates nothing.
#include <cstdint>
#include <vector>

#include "hop/actions.h"

namespace hop {

class Node;
namespace detail {
struct RunningAction;
}

class ActionManager {
 public:
  ActionManager() = default;
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  void run(Node* target, const act::Action& action);
  // Stops every action of target (O(1): the entries are dropped at the next purge).
  void stopAll(Node* target);
  void stopByTag(Node* target, int tag);

  // Steps every action of an unpaused node by dt. Actions started during frame `frame` take
  // their first step with dt 0 (so their instant steps happen in that frame).
  void update(float dt, uint64_t frame);
  // Called at the start of every frame: actions started from now on belong to this frame.
  void beginFrame(uint64_t frame);
  // Drops finished and stopped entries. Must run before a stopped node is deleted.
  void purge();
  void clear();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    Node* target;
    detail::RunningAction* run;
    uint32_t epoch;
    int tag;
    uint64_t startFrame;
  };
  std::vector<Entry> entries_;
  uint64_t frame_ = 0;
  bool updating_ = false;
  bool needsPurge_ = false;
};

}  // namespace hop
