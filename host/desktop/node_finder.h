#pragma once
// Finds nodes of the running scene by what they show, for tapnode and dragnode.
#include <optional>
#include <string>

#include "hop/math.h"

namespace hop {
class Node;
}

// The INDEX-th node (from 0, in drawing order) of the tree under root that is visible (it and
// every ancestor) and shows `picture` as its picture file or skeleton base name.
hop::Node* findShownNode(hop::Node* root, const std::string& picture, int index);

// The centre of the node's bounding box in world space (design points).
hop::Vec2 worldCentre(const hop::Node& node);
