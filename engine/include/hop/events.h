#pragma once
// Input for nodes. Listeners are bound to a node and asked in scene-graph order: the node drawn
// on top first. Only nodes of the running scene get input, and none while the dispatcher is
// disabled or a scene transition runs. A listener dies with its node (at once when the node
// leaves the tree).
//
// Touches are one-by-one: a listener whose onBegan returns true claims the touch and receives its
// moves and its end (or cancel); a claiming listener that swallows stops the touch from reaching
// the listeners below it.
#include <cstdint>
#include <functional>
#include <vector>

#include "hop/math.h"

namespace hop {

class Node;

class Touch {
 public:
  Touch() = default;
  Touch(int id, Vec2 location) : id_(id), location_(location), previous_(location), start_(location) {}
  int id() const { return id_; }
  // World design points, origin bottom-left.
  Vec2 location() const { return location_; }
  Vec2 previousLocation() const { return previous_; }
  Vec2 startLocation() const { return start_; }
  Vec2 delta() const { return location_ - previous_; }
  void moveTo(Vec2 p) { previous_ = location_; location_ = p; }

 private:
  int id_ = 0;
  Vec2 location_, previous_, start_;
};

struct TouchListener {
  std::function<bool(Touch&)> onBegan;  // true claims the touch
  std::function<void(Touch&)> onMoved;
  std::function<void(Touch&)> onEnded;
  std::function<void(Touch&)> onCancelled;
  bool swallow = false;
};

// Key codes of the platform keys the game uses.
namespace keys {
constexpr int back = 6;
}

struct KeyListener {
  std::function<void(int keyCode)> onPressed;
  std::function<void(int keyCode)> onReleased;
};

using ListenerId = uint32_t;

class EventDispatcher {
 public:
  EventDispatcher() = default;
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  ListenerId addListener(TouchListener listener, Node* node);
  ListenerId addListener(KeyListener listener, Node* node);
  void removeListener(ListenerId id);
  void removeListenersFor(Node* node);
  // The global switch: while disabled, no listener gets anything (touches in progress included).
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

  // Delivery, from Input. `root` is the running scene (nullptr: nobody gets input).
  void touchBegan(Node* root, Touch& touch);
  void touchMoved(Node* root, Touch& touch);
  void touchEnded(Node* root, Touch& touch);
  void touchCancelled(Node* root, Touch& touch);
  void keyPressed(Node* root, int keyCode);
  void keyReleased(Node* root, int keyCode);

  // Touches currently claimed by some listener.
  bool hasClaims() const;
  // Drops dead listeners (safe between frames).
  void purge();
  void clear();
  std::size_t listenerCount() const;

 private:
  struct Entry {
    ListenerId id = 0;
    Node* node = nullptr;
    bool isTouch = false;
    bool dead = false;
    TouchListener touch;
    KeyListener key;
    std::vector<int> claimed;  // touch ids
  };
  // Live listeners of nodes under root, top-drawn node first.
  void collect(Node* root, bool touch, std::vector<ListenerId>& out);
  Entry* find(ListenerId id);
  ListenerId add(Entry e, Node* node);
  enum class Phase { moved, ended, cancelled };
  void deliver(Node* root, Touch& touch, Phase phase);
  using KeyHandler = std::function<void(int keyCode)>;
  void deliverKey(Node* root, int keyCode, KeyHandler KeyListener::*handler);

  std::vector<Entry> entries_;
  std::vector<ListenerId> scratch_;
  ListenerId nextId_ = 1;
  bool enabled_ = true;
  int dispatching_ = 0;
};

}  // namespace hop
