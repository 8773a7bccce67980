#pragma once
// Level 7 running on its own straight after launch, driven by swipes the way a finger makes them.
// Positions are in the level layer's space and turned into screen points for the harness.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "game_harness.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/layer.h"
#include "hop/particle_system.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "minigames/stone_hop/mini_game1.h"

struct Pond {
  // A swipe starts anywhere on the pond; this point leaves room in every direction.
  static constexpr hop::Vec2 kSwipeFrom{384, 600};

  explicit Pond(int music = 1, HarnessOptions options = {}) : game(std::move(options)) {
    game.frames(1);
    MUSIC = music;
    game.director().replaceScene(MiniGame1::createScene());
    game.frames(1);
    view = game.runningScreen<MiniGame1>();
  }

  hop::Vec2 screen(hop::Vec2 layer) const { return view->convertToWorldSpace(layer); }
  void press(hop::Vec2 p) { game.press(screen(p)); }
  void move(hop::Vec2 p) { game.move(screen(p)); }
  void release(hop::Vec2 p) { game.release(screen(p)); }
  void tap(hop::Vec2 p) { game.tap(screen(p)); }

  // Frames until the pond is ready for the next swipe (false when it never is within 3 s).
  bool settle() {
    return game.advanceUntil([this] { return !view->touchLocked && view->background->opacity() == 255; }, 3);
  }
  // One swipe by `delta` in a single move, then the release.
  void swipe(hop::Vec2 delta) {
    press(kSwipeFrom);
    move(kSwipeFrom + delta);
    release(kSwipeFrom + delta);
  }
  void hop(MiniGame1::Direction d) {
    switch (d) {
      case MiniGame1::Direction::up: swipe({0, 60}); break;
      case MiniGame1::Direction::down: swipe({0, -60}); break;
      case MiniGame1::Direction::right: swipe({60, 0}); break;
      case MiniGame1::Direction::left: swipe({-60, 0}); break;
      case MiniGame1::Direction::none: break;
    }
  }
  // Hops stone by stone to stone n (1-9), waiting for each landing and its pick-up; `quick`: the
  // next swipe comes as soon as the board is ready again, before the pick-up of the last landing.
  void hopTo(int n, bool quick = false) {
    ASSERT_TRUE(settle());
    while (view->jumperStone != n) {
      const int row = (view->jumperStone - 1) / 3, col = (view->jumperStone - 1) % 3;
      const int toRow = (n - 1) / 3, toCol = (n - 1) % 3;
      if (col < toCol) hop(MiniGame1::Direction::right);
      else if (col > toCol) hop(MiniGame1::Direction::left);
      else if (row < toRow) hop(MiniGame1::Direction::down);
      else hop(MiniGame1::Direction::up);
      if (!quick) game.advance(0.62);  // landing, Collect 0.1 s later
      if (view->gameEnded) return;
      ASSERT_TRUE(settle());
    }
  }
  // The stone (1-9) under a carrot.
  static int stoneOf(const hop::Sprite* carrot) {
    for (int n = 1; n <= MiniGame1::kStoneCount; ++n)
      if (carrot->position() == MiniGame1::kStoneAt[n - 1] + hop::Vec2{0, 50}) return n;
    return 0;
  }
  // Hops to the oldest ready carrot that is not under the bunny and picks it up.
  void collectOne() {
    ASSERT_TRUE(game.advanceUntil(
        [this] {
          for (hop::Sprite* c : view->carrots)
            if (c->tag() == 1 && stoneOf(c) != view->jumperStone) return true;
          return false;
        },
        5));
    for (hop::Sprite* c : view->carrots)
      if (c->tag() == 1 && stoneOf(c) != view->jumperStone) {
        const int count = view->carrotCount;
        hopTo(stoneOf(c));
        ASSERT_GT(view->carrotCount, count);
        return;
      }
  }

  // Visible carrots drawn on the layer.
  int carrotsShown() const {
    int n = 0;
    for (const hop::Node* c : view->children())
      if (auto* s = dynamic_cast<const hop::Sprite*>(c); s && s->picture() == "ZNV_280721_Mini1Carrot.png" && s->isVisible())
        ++n;
    return n;
  }
  int bursts() const {
    int n = 0;
    for (const hop::Node* c : view->children())
      if (auto* p = dynamic_cast<const hop::ParticleSystem*>(c); p && p->file() == "FullSComp.plist") ++n;
    return n;
  }

  GameHarness game;
  MiniGame1* view = nullptr;
};
