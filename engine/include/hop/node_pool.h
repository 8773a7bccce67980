#pragma once
// Nodes that belong to no tree yet (or any more). At the end of each frame the director deletes
// those that still have no parent and are not retained.
#include <vector>

namespace hop {

class Node;

class NodePool {
 public:
  NodePool() = default;
  ~NodePool();
  NodePool(const NodePool&) = delete;
  NodePool& operator=(const NodePool&) = delete;

  void add(Node* n);
  // Deletes the orphans; called at the end of the frame.
  void collect();
  std::size_t pending() const { return orphans_.size(); }

 private:
  std::vector<Node*> orphans_;
};

}  // namespace hop
