#pragma once
// Particle definitions: Apple XML property lists with the particle-designer key set.

#include <string>

namespace assetgen {

// Writes the plist of effect kind (confetti, stars, fullscreen, dust, spray, shower, twinkle,
// notes, water, sparkle, burst) to path. variant shifts the colours of effects that come in
// several files. Throws std::runtime_error for an unknown kind or a write failure.
void writeParticles(const std::string& kind, int variant, const std::string& path);

// The text of that plist.
std::string particlesText(const std::string& kind, int variant);

}  // namespace assetgen
