#pragma once
// A level on its own, straight after launch, and a finger that touches points of the level
// layer's space where a finger on the screen would touch them:
//
//   struct Bath : LevelOnItsOwn<View2> {
//     using LevelOnItsOwn::LevelOnItsOwn;
//     ... the level's own moves ...
//   };
//   Bath b;                 // MUSIC 1; Bath b(0) with the sound off
//   b.press(b.view->tubeTarget->position());
#include "app/globals.h"
#include "game_harness.h"
#include "hop/director.h"
#include "hop/math.h"
#include "hop/node.h"

namespace hop {
class Scene;
}

template <class Level>
struct LevelOnItsOwn {
  // `open` makes the level's scene (its own factory unless the test goes through a table).
  explicit LevelOnItsOwn(int music = 1, hop::Scene* (*open)() = &Level::createScene) {
    game.frames(1);
    MUSIC = music;
    game.director().replaceScene(open());
    game.frames(1);
    view = game.runningScreen<Level>();
  }

  hop::Vec2 screen(hop::Vec2 layer) const { return view->convertToWorldSpace(layer); }
  void press(hop::Vec2 p) { game.press(screen(p)); }
  void move(hop::Vec2 p) { game.move(screen(p)); }
  void release(hop::Vec2 p) { game.release(screen(p)); }
  void tap(hop::Vec2 p) { game.tap(screen(p)); }

  GameHarness game;
  Level* view = nullptr;
};
