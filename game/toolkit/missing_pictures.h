#pragma once
// What the game knows about its pictures and skeletons without their files: the size of the ones
// its screens are laid out around (backgrounds, panels, popups whose buttons sit inside them, the
// invisible character cards), so that when the asset pack is incomplete the stand-in boxes keep
// the hit areas and positions a child plays with; and where a character stands when its skeleton
// is missing.
#include <optional>
#include <string>

#include "hop/math.h"

namespace missing {

// The design size the picture was made for; nullopt for the ones nothing is laid out around
// (they stand in as the engine's small box).
std::optional<hop::Size> pictureSize(const std::string& picture);

// The box a character of that skeleton base name fills, in its own space (feet on the origin).
hop::Rect characterBox(const std::string& skeletonBaseName);

// Tells the engine's picture cache about pictureSize().
void registerPictureSizes();

}  // namespace missing
