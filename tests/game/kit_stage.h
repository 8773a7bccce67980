#pragma once
// A bare layer running in a scene of its own, for trying the kit's pieces one at a time: sprites
// are added with Gen, time runs in fixed frames, sounds are what the audio engine started.
#include <string>
#include <vector>

#include "app/globals.h"
#include "game_harness.h"
#include "hop/director.h"
#include "hop/layer.h"
#include "hop/node.h"
#include "hop/scene.h"
#include "hop/sprite.h"
#include "toolkit/generator_class2.h"

struct KitStage {
  explicit KitStage(int music = 1) {
    game.frames(1);
    MUSIC = music;
    hop::Scene* scene = hop::Scene::create();
    layer = hop::Layer::create();
    scene->addChild(layer);
    game.director().replaceScene(scene);
    game.frames(1);
    firstSound = game.nextSoundId();
  }

  hop::Sprite* sprite(hop::Vec2 at, const std::string& picture = "ZNV_280721_V1Tool1.png") {
    return Gen.GetSprite(layer, 1, picture, at);
  }
  // Files of the sounds started since the stage was set up.
  std::vector<std::string> sounds() const { return game.soundsSince(firstSound); }

  GameHarness game;
  hop::Layer* layer = nullptr;
  int firstSound = 0;
};
