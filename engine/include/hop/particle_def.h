#pragma once
// A particle effect's definition, read from an Apple XML property list with the usual
// particle-designer keys (maxParticles, duration, emitterType, angle, speed, particleLifespan,
// start/finish size and colour with their variances, rotation, gravity, radial and tangential
// acceleration, radius mode, textureFileName, blendFuncSource/Destination).
#include <string>
#include <string_view>

#include "hop/math.h"
#include "hop/parsed.h"
#include "hop/renderer.h"

namespace hop {

enum class EmitterMode : int { gravity = 0, radius = 1 };

struct ParticleDef {
  std::string file;  // the definition's file name
  int maxParticles = 100;
  float duration = -1;  // seconds of emission; negative: forever
  EmitterMode mode = EmitterMode::gravity;

  float angle = 90, angleVariance = 0;  // degrees, counter-clockwise from +x (y up)
  float life = 1, lifeVariance = 0;     // seconds
  float startSize = 16, startSizeVariance = 0;
  float finishSize = -1, finishSizeVariance = 0;  // finishSize -1: the start size throughout
  Color4F startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
  Color4F finishColor{1, 1, 1, 1}, finishColorVariance{0, 0, 0, 0};
  float rotationStart = 0, rotationStartVariance = 0;  // degrees, clockwise
  float rotationEnd = 0, rotationEndVariance = 0;
  Vec2 sourcePosition, sourcePositionVariance;

  // Gravity mode.
  Vec2 gravity;
  float speed = 0, speedVariance = 0;
  float radialAccel = 0, radialAccelVariance = 0;
  float tangentialAccel = 0, tangentialAccelVariance = 0;

  // Radius mode: particles circle the emitter from maxRadius towards minRadius.
  float maxRadius = 0, maxRadiusVariance = 0;
  float minRadius = 0, minRadiusVariance = 0;
  float rotatePerSecond = 0, rotatePerSecondVariance = 0;  // degrees per second

  std::string textureFileName;
  int blendSource = 770, blendDestination = 771;  // GL blend factors

  // Particles per second: maxParticles / life (0 when life is not positive).
  float emissionRate() const { return life > 0 ? static_cast<float>(maxParticles) / life : 0.0f; }
  // ONE/ONE_MINUS_SRC_ALPHA is premultiplied, a destination factor of ONE is additive, the rest
  // plain alpha blending.
  BlendMode blendMode() const;
};

// Reads the text of a .plist file. A missing key keeps its default; text that is not XML, a root
// that is not a plist dict, or a known key with a value of the wrong type is an error naming
// `fileName` and the key. `textureImageData` (an embedded picture) is ignored.
Parsed<ParticleDef> parseParticlePlist(std::string_view text, std::string_view fileName);

}  // namespace hop
