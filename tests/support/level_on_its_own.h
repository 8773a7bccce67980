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
#include <string>
#include <vector>

#include "app/globals.h"
#include "game_harness.h"
#include "hop/director.h"
#include "hop/math.h"
#include "hop/node.h"
#include "hop/particle_system.h"
#include "hop/sprite.h"
#include "toolkit/generator_class2.h"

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

  // The hand hint on the level, or nullptr.
  hop::Sprite* hint() const { return static_cast<hop::Sprite*>(view->childByTag(GeneratorClass2::kHintTag)); }
  // The particle effects with that file anywhere under the level.
  std::vector<const hop::ParticleSystem*> effects(const std::string& file) const {
    std::vector<const hop::ParticleSystem*> out;
    collect(view, file, out);
    return out;
  }

 private:
  static void collect(const hop::Node* n, const std::string& file, std::vector<const hop::ParticleSystem*>& out) {
    if (auto* p = dynamic_cast<const hop::ParticleSystem*>(n); p && p->file() == file) out.push_back(p);
    for (const hop::Node* c : n->children()) collect(c, file, out);
  }

 public:

  GameHarness game;
  Level* view = nullptr;
};
