#pragma once
// A full-screen node: its content size is the visible size, its position is that of its lower-left
// corner and it scales about its anchor (0.5, 0.5). Screens derive from it.
#include "hop/node.h"

namespace hop {

class Layer : public Node {
 public:
  Layer();
  static Layer* create();
  const char* typeName() const override { return "Layer"; }
};

}  // namespace hop
