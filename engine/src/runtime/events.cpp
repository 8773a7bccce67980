/*
 * Delivers touches and keys to listeners attached to nodes. For each event, collect walks the tree
 * under the root and lists listener ids with the topmost node first; each id is looked up again
 * before its call, because an earlier handler may have removed or moved entries. A touch claimed
 * in touchBegan is noted in the entry, and its later phases go only to entries that hold the
 * claim. Removal just marks an entry dead, and purge erases it once no dispatch is running.
 */
#include "hop/events.h"

#include <algorithm>

#include "hop/node.h"

namespace hop {

namespace {

// Nodes with listeners under root, in drawing order; paused subtrees get no input.
void walk(Node* n, std::vector<Node*>& out) {
  if (n->isPaused()) return;
  const auto& kids = n->children();
  std::size_t i = 0;
  // The children must already be sorted by z order, since this loop stops at the first one that is
  // not negative. Children at -1, 0 and 2 give the order -1, the node itself, 0, 2.
  for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) walk(kids[i], out);
  if (n->hasListeners()) out.push_back(n);
  for (; i < kids.size(); ++i) walk(kids[i], out);
}

}  // namespace

ListenerId EventDispatcher::addListener(TouchListener listener, Node* node) {
  Entry e;
  e.isTouch = true;
  e.touch = std::move(listener);
  return add(std::move(e), node);
}

ListenerId EventDispatcher::addListener(KeyListener listener, Node* node) {
  Entry e;
  e.isTouch = false;
  e.key = std::move(listener);
  return add(std::move(e), node);
}

// A null node adds nothing and yields 0. The push may move the entries, so a pointer from find
// does not survive this call.
ListenerId EventDispatcher::add(Entry e, Node* node) {
  if (!node) return 0;
  e.id = nextId_++;
  e.node = node;
  entries_.push_back(std::move(e));
  node->noteListener(1);
  return entries_.back().id;
}

EventDispatcher::Entry* EventDispatcher::find(ListenerId id) {
  for (Entry& e : entries_)
    if (e.id == id) return e.dead ? nullptr : &e;
  return nullptr;
}

// An id that is unknown or already dead leaves the node's count alone, so the count drops once per
// listener. The node must still exist, as it is told of the removal.
void EventDispatcher::removeListener(ListenerId id) {
  if (Entry* e = find(id)) {
    e->dead = true;
    e->node->noteListener(-1);
  }
  purge();
}

void EventDispatcher::removeListenersFor(Node* node) {
  for (Entry& e : entries_) {
    if (e.node == node && !e.dead) {
      e.dead = true;
      node->noteListener(-1);
    }
  }
  purge();
}

// Only the nodes are taken in reverse. Several listeners on one node keep the order in which they
// were added.
void EventDispatcher::collect(Node* root, bool touch, std::vector<ListenerId>& out) {
  out.clear();
  if (!root) return;
  std::vector<Node*> nodes;
  walk(root, nodes);
  // The node drawn last is on top and is asked first.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
    for (const Entry& e : entries_)
      if (e.node == *it && !e.dead && e.isTouch == touch) out.push_back(e.id);
}

void EventDispatcher::touchBegan(Node* root, Touch& touch) {
  if (!enabled_ || !root) return;
  // A counter and not a flag: a dispatch started from within a handler must not let purge erase
  // entries while the outer one is still going.
  ++dispatching_;
  std::vector<ListenerId> order;
  collect(root, true, order);
  for (ListenerId id : order) {
    if (!enabled_) break;
    Entry* e = find(id);
    if (!e || !e->touch.onBegan) continue;
    // Read before the call, since the entry pointer may be stale after it.
    const bool swallow = e->touch.swallow;
    auto fn = e->touch.onBegan;  // the handler may add listeners (and move this entry)
    const bool claimed = fn(touch);
    // An unclaimed touch goes on to the next listener even if this one is set to swallow.
    if (!claimed) continue;
    if ((e = find(id))) e->claimed.push_back(touch.id());
    if (swallow) break;
  }
  --dispatching_;
  purge();
}

// The shared path of the moved, ended and cancelled phases. With a null root or a disabled
// dispatcher no handler runs, but an end or a cancel still drops the claims.
void EventDispatcher::deliver(Node* root, Touch& touch, Phase phase) {
  if (enabled_ && root) {
    ++dispatching_;
    std::vector<ListenerId> order;
    collect(root, true, order);
    for (ListenerId id : order) {
      if (!enabled_) break;
      Entry* e = find(id);
      if (!e || std::find(e->claimed.begin(), e->claimed.end(), touch.id()) == e->claimed.end())
        continue;
      const bool swallow = e->touch.swallow;
      std::function<void(Touch&)> fn = phase == Phase::moved   ? e->touch.onMoved
                                       : phase == Phase::ended ? e->touch.onEnded
                                                               : e->touch.onCancelled;
      if (fn) fn(touch);
      if (swallow) break;
    }
    --dispatching_;
  }
  // A move keeps the claims because the touch goes on. After an end or a cancel the id is
  // forgotten, so a later touch with the same id starts unclaimed.
  if (phase != Phase::moved)
    for (Entry& e : entries_) std::erase(e.claimed, touch.id());
  purge();
}

void EventDispatcher::touchMoved(Node* root, Touch& touch) { deliver(root, touch, Phase::moved); }
void EventDispatcher::touchEnded(Node* root, Touch& touch) { deliver(root, touch, Phase::ended); }
void EventDispatcher::touchCancelled(Node* root, Touch& touch) {
  deliver(root, touch, Phase::cancelled);
}

void EventDispatcher::keyPressed(Node* root, int keyCode) {
  deliverKey(root, keyCode, &KeyListener::onPressed);
}

void EventDispatcher::keyReleased(Node* root, int keyCode) {
  deliverKey(root, keyCode, &KeyListener::onReleased);
}

// The member pointer selects the pressed or the released handler. Keys have no claims and no
// swallowing, so one listener cannot keep a key from those below it except by disabling the
// dispatcher or removing them.
void EventDispatcher::deliverKey(Node* root, int keyCode, KeyHandler KeyListener::*handler) {
  if (!enabled_ || !root) return;
  ++dispatching_;
  std::vector<ListenerId> order;
  collect(root, false, order);
  for (ListenerId id : order) {
    if (!enabled_) break;
    Entry* e = find(id);
    if (!e || !(e->key.*handler)) continue;
    auto fn = e->key.*handler;  // a copy: the handler may remove its own listener
    fn(keyCode);
  }
  --dispatching_;
  purge();
}

bool EventDispatcher::hasClaims() const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [](const Entry& e) { return !e.dead && !e.claimed.empty(); });
}

void EventDispatcher::purge() {
  if (dispatching_ > 0) return;
  std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

void EventDispatcher::clear() { entries_.clear(); }  // nodes may be gone already: not touched

std::size_t EventDispatcher::listenerCount() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

}  // namespace hop
