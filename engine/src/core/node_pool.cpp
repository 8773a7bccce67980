#include "hop/node_pool.h"

#include "hop/action_manager.h"
#include "hop/engine.h"
#include "hop/events.h"
#include "hop/node.h"
#include "hop/scheduler.h"

namespace hop {

NodePool::~NodePool() { collect(); }

void NodePool::add(Node* n) {
  if (!n || n->pooled_) return;
  n->pooled_ = true;
  orphans_.push_back(n);
}

void NodePool::collect() {
  // Decide first, delete after: a pooled node may since have been put under another pooled one,
  // and no node may be read once a subtree has been deleted.
  std::vector<Node*> doomed;
  for (Node* n : orphans_) {
    n->pooled_ = false;
    if (!n->parent_ && n->holds_ == 0) doomed.push_back(n);
  }
  orphans_.clear();
  if (doomed.empty()) return;
  Engine* e = engine();
  for (Node* n : doomed) n->detached();
  if (e) {
    e->actions().purge();
    e->scheduler().purge();
    e->events().purge();
  }
  for (Node* n : doomed) delete n;
}

}  // namespace hop
