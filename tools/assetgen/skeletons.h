#pragma once
// Bunny skeletons in the hop skeleton format (docs/skeleton-format.md): NAME.json, NAME.atlas
// and the atlas page NAME.png, all drawn with cairo.

#include "manifest.h"

#include <string>

namespace assetgen {

// Writes the three files of one skeleton of a family into dir. character (1 to 3) picks the
// colours. Every animation and slot the family lists is present. Throws std::runtime_error on
// a family kind it does not know, a listed name it cannot build, or a write failure.
void writeSkeleton(const Family& family, const std::string& base, int character, const std::string& dir);

}  // namespace assetgen
