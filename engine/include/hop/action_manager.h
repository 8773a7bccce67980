#pragma once
// Runs the actions of all nodes, each frame after the timers. Storage is one contiguous list of
// running actions, in the order they started, with what a frame does not need in a list beside
// it; each running action's state lives in a single block, shared descriptions are not copied, and
// a frame step allocates nothing. A frame that falls inside an interval step reads only the list
// entry and writes only the target.
#include <cstdint>
#include <vector>

#include "hop/actions.h"
#include "hop/run_pool.h"

namespace hop {

class Node;
namespace detail {
struct Slot;
struct Clock;
struct SlotInfo;
}

class ActionManager {
 public:
  ActionManager();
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
  // Seconds until every action running on `root` or a node under it has ended or gone into endless
  // repetition (forever, which the rest of it is); 0 when none is under way. Actions of paused
  // nodes are left out: they do not move on. For telling when a screen has settled.
  double settleTime(const Node* root) const;
  // Running actions, including finished and stopped ones not purged yet.
  std::size_t size() const;

 private:
  void stepSlot(std::size_t i, double step, uint64_t frame);

  // Where the running actions' state lives: a pool of the manager's own, so that the runs of
  // actions started one after the other lie together, and the nodes they were started on (often
  // made in the same loop) are not spread out by them.
  detail::RunPool runs_;
  std::vector<detail::Slot> slots_;     // what a frame reads, in the order the actions started
  std::vector<detail::SlotInfo> info_;  // the rest, at the same index
  uint64_t frame_ = 0;
  bool updating_ = false;
  bool needsPurge_ = false;
  // A node's actions were stopped all at once since the last purge: until the next one, slots may
  // hold actions of an old epoch (only the general path looks at epochs).
  bool epochStale_ = false;
};

}  // namespace hop
