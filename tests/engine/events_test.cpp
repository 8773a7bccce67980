// Touch and key dispatch: drawing-order priority, claiming, swallowing, the global switch, and
// input reaching the running scene only.
#include <string>
#include <vector>

#include "core_fixture.h"
#include "hop/events.h"
#include "hop/input.h"

using namespace hop;

namespace {

class Events : public hoptest::EngineFixture {
 protected:
  // A node with a touch listener that logs "<name>:<phase>".
  Node* listening(Node* parent, const std::string& name, int z, bool claim, bool swallow) {
    Node* n = Node::create();
    parent->addChild(n, z);
    TouchListener l;
    l.swallow = swallow;
    l.onBegan = [this, name, claim](Touch&) {
      log.push_back(name + ":began");
      return claim;
    };
    l.onMoved = [this, name](Touch&) { log.push_back(name + ":moved"); };
    l.onEnded = [this, name](Touch& t) {
      log.push_back(name + ":ended");
      last = t.location();
    };
    engine.events().addListener(std::move(l), n);
    return n;
  }
  void tap() {
    engine.input().touchBegan({10, 10});
    engine.input().touchMoved({12, 10});
    engine.input().touchEnded({15, 10});
  }
  std::vector<std::string> log;
  Vec2 last;
};

using Log = std::vector<std::string>;

TEST_F(Events, TheNodeDrawnOnTopIsAskedFirstAndSwallows) {
  listening(layer, "low", 0, true, true);
  Node* mid = listening(layer, "mid", 0, true, true);  // same z, added later: on top
  listening(mid, "child", -1, true, true);             // drawn before its parent
  tap();
  EXPECT_EQ(log, (Log{"mid:began", "mid:moved", "mid:ended"}));
  EXPECT_EQ(last, Vec2(15, 10));
  log.clear();
  listening(layer, "top", 5, true, false);  // claims but lets the touch through
  tap();
  EXPECT_EQ(log, (Log{"top:began", "mid:began", "top:moved", "mid:moved", "top:ended", "mid:ended"}));
}

TEST_F(Events, OnlyAClaimInBeganBringsMovesAndTheEnd) {
  listening(layer, "a", 0, true, false);
  listening(layer, "b", 1, false, true);  // declines: does not swallow what it does not claim
  tap();
  EXPECT_EQ(log, (Log{"b:began", "a:began", "a:moved", "a:ended"}));
}

TEST_F(Events, TheGlobalSwitchStopsEverythingAtOnce) {
  Node* top = Node::create();
  layer->addChild(top, 1);
  TouchListener off;
  off.onBegan = [this](Touch&) {
    log.push_back("off:began");
    engine.events().setEnabled(false);
    return true;
  };
  engine.events().addListener(std::move(off), top);
  listening(layer, "below", 0, true, true);
  tap();
  EXPECT_EQ(log, (Log{"off:began"}));
  log.clear();
  tap();
  EXPECT_TRUE(log.empty());
  engine.events().setEnabled(true);
  EXPECT_FALSE(engine.events().hasClaims());  // the disabled end still dropped the claim
}

TEST_F(Events, KeysReachEveryListenerOfTheRunningSceneOnly) {
  std::vector<int> codes;
  Node* n = Node::create();
  layer->addChild(n);
  KeyListener k;
  k.onReleased = [&](int code) { codes.push_back(code); };
  engine.events().addListener(k, layer);
  engine.events().addListener(k, n);
  engine.input().keyReleased(keys::back);
  EXPECT_EQ(codes, (std::vector<int>{6, 6}));
  EXPECT_EQ(traceCount({"\"kind\":\"input\"", "\"op\":\"back\""}), 1);

  // A pushed scene without listeners: the paused one below hears nothing.
  Scene* over = Scene::create();
  engine.director().pushScene(over);
  listening(layer, "below", 0, true, true);
  engine.stepFrames(1);
  engine.input().keyReleased(keys::back);
  tap();
  EXPECT_EQ(codes.size(), 2u);
  EXPECT_TRUE(log.empty());
  engine.director().popScene();
  engine.stepFrames(1);
  tap();
  EXPECT_EQ(log.front(), "below:began");
}

TEST_F(Events, ListenersDieWithTheirNode) {
  Node* n = listening(layer, "gone", 1, true, true);
  listening(layer, "stays", 0, true, true);
  n->removeFromParent();
  tap();
  EXPECT_EQ(log, (Log{"stays:began", "stays:moved", "stays:ended"}));
  EXPECT_EQ(engine.events().listenerCount(), 1u);
}

}  // namespace
