#pragma once
// The static scene factory every screen uses: a fresh scene holding one new screen layer.
#include "hop/node.h"
#include "hop/scene.h"

// Creates an empty scene and a new T, runs T::init(); when it succeeds the layer becomes the
// scene's only child, otherwise the layer is discarded (deleted at the end of the frame) and the
// scene stays empty.
template <class T>
hop::Scene* makeScreenScene() {
  hop::Scene* scene = hop::Scene::create();
  T* layer = hop::make<T>();
  if (layer->init()) scene->addChild(layer);
  return scene;
}
