#pragma once
// The root of what the director shows. Like a Layer it covers the visible size.
#include "hop/node.h"

namespace hop {

class Scene : public Node {
 public:
  Scene();
  static Scene* create();
  const char* typeName() const override { return "Scene"; }
  // The name traces give this scene: the type of its first child (the screen layer), or "Scene".
  std::string screenName() const;

  // A scene that never pops back: once it runs (its transition over), the director lets go of
  // every scene under it, which nothing could return to.
  void setReleasesBelow(bool on) { releasesBelow_ = on; }
  bool releasesBelow() const { return releasesBelow_; }

 private:
  bool releasesBelow_ = false;
};

}  // namespace hop
