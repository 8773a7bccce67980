/*
 * Turns the name of a particle effect into an XML property list that describes its emitter.
 * effectFor starts from the defaults in Effect and overwrites what the named effect needs.
 * particlesText copies the result into a key-sorted map and prints each value under the tag that
 * fits its C++ type, and writeParticles puts that text on disk. Data flows one way and nothing
 * mutable outlives a call, so the same kind and variant give the same text each time.
 */
#include "particles.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <variant>

namespace assetgen {
namespace {

// These go into the plist as bare integers, so they must keep the values OpenGL gives the enums.
constexpr int kSrcAlpha = 770;            // GL_SRC_ALPHA
constexpr int kOneMinusSrcAlpha = 771;    // GL_ONE_MINUS_SRC_ALPHA
constexpr int kOne = 1;                   // GL_ONE

// Channels run from 0 to 1, not 0 to 255. The same type also holds variances, where a channel is
// the spread around the base colour.
struct Color { double r, g, b, a; };

// An effect keeps these defaults wherever its branch in effectFor is silent, so a change here
// reaches several effects at once. For example dust, shower, twinkle and notes set no duration and
// so emit for ever.
struct Effect {
  // A field's C++ type decides its tag in particlesText: int fields are printed as integer, double
  // fields as real. Changing a type here changes the output format.
  int maxParticles = 50;
  double duration = -1;  // -1: emits for ever
  int emitterType = 0;   // 0 gravity, 1 radial
  // Degrees counterclockwise from the right, with y up: 90 sends particles up and 270 down. A
  // negative gravityY therefore pulls them down.
  double angle = 90, angleVariance = 0;
  double speed = 100, speedVariance = 0;
  double life = 1, lifeVariance = 0;
  double startSize = 20, startSizeVariance = 0, finishSize = 10, finishSizeVariance = 0;
  Color start{1, 1, 1, 1}, startVar{0, 0, 0, 0}, finish{1, 1, 1, 0}, finishVar{0, 0, 0, 0};
  double rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
  double gravityX = 0, gravityY = 0;
  double radialAccel = 0, radialAccelVariance = 0, tangentialAccel = 0, tangentialAccelVariance = 0;
  double sourceVarX = 0, sourceVarY = 0;
  // In radial mode a particle travels from maxRadius to minRadius, whatever the names suggest
  // about which is larger.
  double maxRadius = 0, maxRadiusVariance = 0, minRadius = 0, rotatePerSecond = 0, rotatePerSecondVariance = 0;
  std::string texture = "particle_sparkle.png";
  int blendSrc = kSrcAlpha, blendDst = kOneMinusSrcAlpha;
};

// The chain of branches is the complete list of known kinds, so a new effect needs a branch here
// or it ends in the throw at the bottom. variant matters to sparkle alone; the other kinds ignore
// it.
Effect effectFor(const std::string& kind, int variant) {
  Effect e;
  if (kind == "confetti" || kind == "fullscreen") {
    // Both kinds share one look and differ in scale: fullscreen throws 300 pieces in 0.8 s in
    // every direction, confetti 80 pieces in 0.25 s within 60 degrees of straight up.
    bool big = kind == "fullscreen";
    e.maxParticles = big ? 300 : 80;
    e.duration = big ? 0.8 : 0.25;
    e.angle = 90; e.angleVariance = big ? 180 : 60;
    e.speed = big ? 650 : 320; e.speedVariance = big ? 250 : 100;
    e.life = big ? 2.5 : 1.4; e.lifeVariance = 0.4;
    e.startSize = 18; e.startSizeVariance = 6; e.finishSize = 14; e.finishSizeVariance = 4;
    // A base of 0.6 with a variance of 0.4 lets each channel land anywhere from 0.2 to 1, which
    // gives mixed colours. The alpha variance of 0 keeps new pieces opaque.
    e.start = {0.6, 0.6, 0.6, 1}; e.startVar = {0.4, 0.4, 0.4, 0};
    e.finish = {0.6, 0.6, 0.6, 0.8}; e.finishVar = {0.4, 0.4, 0.4, 0};
    e.rotationStartVariance = 180; e.rotationEnd = 360; e.rotationEndVariance = 360;
    e.gravityY = big ? -520 : -420;
    e.sourceVarX = big ? 200 : 10; e.sourceVarY = big ? 100 : 10;
    e.texture = "particle_confetti.png";
  } else if (kind == "stars" || kind == "burst") {
    bool small = kind == "burst";
    e.maxParticles = small ? 30 : 60;
    e.duration = small ? 0.2 : 0.3;
    // 180 degrees to either side covers the full circle, so the base angle no longer matters.
    e.angleVariance = 180;
    e.speed = small ? 160 : 240; e.speedVariance = 60;
    e.life = small ? 0.6 : 1.2; e.lifeVariance = 0.2;
    e.startSize = small ? 26 : 34; e.startSizeVariance = 8; e.finishSize = 6;
    e.start = small ? Color{1, 0.6, 0.1, 1} : Color{1, 0.9, 0.3, 1};
    e.startVar = {0, 0.15, 0.2, 0};
    e.finish = {1, 1, 0.6, 0};
    e.rotationEnd = 180; e.rotationEndVariance = 90;
    e.gravityY = -250;
    e.texture = "particle_star.png";
    // A destination factor of one adds the particle's light to the background, so overlapping
    // stars get brighter instead of hiding each other.
    e.blendDst = kOne;
  } else if (kind == "dust") {
    e.maxParticles = 40;
    e.angleVariance = 70;
    e.speed = 45; e.speedVariance = 20;
    e.life = 0.8; e.lifeVariance = 0.3;
    // The puff grows from about 30 to 70 while its alpha falls to 0, so it seems to thin out; the
    // small positive gravity below lets it drift upwards.
    e.startSize = 30; e.startSizeVariance = 10; e.finishSize = 70; e.finishSizeVariance = 15;
    e.start = {0.6, 0.5, 0.4, 0.7}; e.startVar = {0.05, 0.05, 0.05, 0.1};
    e.finish = {0.7, 0.62, 0.55, 0};
    e.sourceVarX = 25; e.sourceVarY = 10;
    e.gravityY = 20;
    e.texture = "particle_dust.png";
  } else if (kind == "spray") {
    e.maxParticles = 70;
    e.duration = 0.5;
    e.angle = 150; e.angleVariance = 12;
    e.speed = 380; e.speedVariance = 60;
    e.life = 0.6; e.lifeVariance = 0.15;
    e.startSize = 14; e.startSizeVariance = 5; e.finishSize = 30; e.finishSizeVariance = 8;
    e.start = {0.7, 0.9, 1, 0.9}; e.finish = {0.8, 0.95, 1, 0};
    e.gravityY = -120;
    e.texture = "particle_drop.png";
  } else if (kind == "shower") {
    e.maxParticles = 160;
    e.angle = 270; e.angleVariance = 10;
    e.speed = 360; e.speedVariance = 60;
    e.life = 1.6; e.lifeVariance = 0.2;
    e.startSize = 18; e.startSizeVariance = 6; e.finishSize = 14;
    e.start = {0.45, 0.75, 1, 0.9}; e.startVar = {0.1, 0.1, 0, 0.1};
    e.finish = {0.6, 0.85, 1, 0.2};
    e.gravityY = -320;
    e.sourceVarX = 55;
    e.texture = "particle_drop.png";
  } else if (kind == "twinkle") {
    e.maxParticles = 40;
    // At a speed of about 6 the stars hardly move; the spread comes from the wide source area set
    // below.
    e.speed = 6; e.speedVariance = 4; e.angleVariance = 180;
    e.life = 1.6; e.lifeVariance = 0.6;
    e.startSize = 26; e.startSizeVariance = 12; e.finishSize = 2;
    e.start = {1, 1, 0.8, 1}; e.startVar = {0, 0, 0.2, 0.2};
    e.finish = {1, 1, 1, 0};
    e.sourceVarX = 340; e.sourceVarY = 110;
    e.texture = "particle_star.png";
    e.blendDst = kOne;
  } else if (kind == "notes") {
    e.maxParticles = 14;
    e.angle = 90; e.angleVariance = 35;
    e.speed = 70; e.speedVariance = 20;
    e.life = 2.2; e.lifeVariance = 0.4;
    e.startSize = 30; e.startSizeVariance = 8; e.finishSize = 40;
    e.start = {0.6, 0.5, 0.9, 1}; e.startVar = {0.4, 0.4, 0.1, 0};
    e.finish = {0.9, 0.6, 1, 0};
    // Each note swings from a tilt between -30 and 0 degrees to one between 0 and 30.
    e.rotationStart = -15; e.rotationStartVariance = 15; e.rotationEnd = 15; e.rotationEndVariance = 15;
    e.tangentialAccel = 10; e.tangentialAccelVariance = 20;
    e.texture = "particle_note.png";
  } else if (kind == "water") {
    // Poured from the rim of the glass, which the doctor holds tilted just above and right of
    // the mouth: a short stream down to the left, into the mouth.
    e.maxParticles = 70;
    e.duration = 1.2;
    // 180 points left, so 205 is 25 degrees below the horizontal on the left side.
    e.angle = 205; e.angleVariance = 10;
    e.speed = 90; e.speedVariance = 25;
    e.life = 0.35; e.lifeVariance = 0.08;
    e.startSize = 16; e.startSizeVariance = 5; e.finishSize = 8;
    e.start = {0.4, 0.7, 1, 0.95}; e.finish = {0.6, 0.85, 1, 0.3};
    e.gravityX = 0; e.gravityY = -300;
    e.texture = "particle_drop.png";
  } else if (kind == "sparkle") {
    static const Color tints[] = {{1, 0.5, 0.8, 1}, {0.5, 0.8, 1, 1}, {1, 0.85, 0.3, 1}, {0.7, 1, 0.6, 1}, {0.85, 0.6, 1, 1}};
    e.emitterType = 1;
    e.maxParticles = 60;
    e.duration = 0.4;
    e.angleVariance = 180;
    e.life = 1.0; e.lifeVariance = 0.3;
    e.startSize = 30; e.startSizeVariance = 10; e.finishSize = 4;
    // Variants 0 to 4 get a tint each and 5 starts again with the first. The divisor must stay
    // equal to the number of tints.
    e.start = tints[variant % 5]; e.startVar = {0.2, 0.2, 0.2, 0};
    e.finish = {1, 1, 1, 0};
    // The start radius of 10 is below the end radius of 140, so the sparkles spiral outwards while
    // rotatePerSecond turns them.
    e.maxRadius = 10; e.minRadius = 140; e.maxRadiusVariance = 20;
    e.rotatePerSecond = 200; e.rotatePerSecondVariance = 60;
    e.texture = "particle_sparkle.png";
    e.blendDst = kOne;
  } else {
    throw std::runtime_error("unknown particle effect '" + kind + "'");
  }
  return e;
}

}  // namespace

// The key spellings are uneven (gravityx in lower case, radialAcceleration beside
// radialAccelVariance) and belong to the format, so they must not be tidied up to match the field
// names.
std::string particlesText(const std::string& kind, int variant) {
  Effect e = effectFor(kind, variant);
  using Value = std::variant<int, double, std::string>;
  // std::map keeps the keys sorted, as particle designers write them.
  std::map<std::string, Value> k{
      {"maxParticles", e.maxParticles}, {"duration", e.duration}, {"emitterType", e.emitterType},
      {"angle", e.angle}, {"angleVariance", e.angleVariance}, {"speed", e.speed}, {"speedVariance", e.speedVariance},
      {"particleLifespan", e.life}, {"particleLifespanVariance", e.lifeVariance},
      {"startParticleSize", e.startSize}, {"startParticleSizeVariance", e.startSizeVariance},
      {"finishParticleSize", e.finishSize}, {"finishParticleSizeVariance", e.finishSizeVariance},
      {"startColorRed", e.start.r}, {"startColorGreen", e.start.g}, {"startColorBlue", e.start.b}, {"startColorAlpha", e.start.a},
      {"startColorVarianceRed", e.startVar.r}, {"startColorVarianceGreen", e.startVar.g},
      {"startColorVarianceBlue", e.startVar.b}, {"startColorVarianceAlpha", e.startVar.a},
      {"finishColorRed", e.finish.r}, {"finishColorGreen", e.finish.g}, {"finishColorBlue", e.finish.b}, {"finishColorAlpha", e.finish.a},
      {"finishColorVarianceRed", e.finishVar.r}, {"finishColorVarianceGreen", e.finishVar.g},
      {"finishColorVarianceBlue", e.finishVar.b}, {"finishColorVarianceAlpha", e.finishVar.a},
      {"rotationStart", e.rotationStart}, {"rotationStartVariance", e.rotationStartVariance},
      {"rotationEnd", e.rotationEnd}, {"rotationEndVariance", e.rotationEndVariance},
      {"gravityx", e.gravityX}, {"gravityy", e.gravityY},
      {"radialAcceleration", e.radialAccel}, {"radialAccelVariance", e.radialAccelVariance},
      {"tangentialAcceleration", e.tangentialAccel}, {"tangentialAccelVariance", e.tangentialAccelVariance},
      {"sourcePositionVariancex", e.sourceVarX}, {"sourcePositionVariancey", e.sourceVarY},
      {"maxRadius", e.maxRadius}, {"maxRadiusVariance", e.maxRadiusVariance}, {"minRadius", e.minRadius},
      {"rotatePerSecond", e.rotatePerSecond}, {"rotatePerSecondVariance", e.rotatePerSecondVariance},
      {"textureFileName", e.texture}, {"blendFuncSource", e.blendSrc}, {"blendFuncDestination", e.blendDst},
  };
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>\n";
  for (const auto& [key, value] : k) {
    out += "\t<key>" + key + "</key>\n\t";
    if (auto* i = std::get_if<int>(&value)) {
      out += "<integer>" + std::to_string(*i) + "</integer>\n";
    } else if (auto* d = std::get_if<double>(&value)) {
      char buf[32];
      // Four significant digits without trailing zeros: 0.35 is printed as 0.35 and -520 as -520.
      std::snprintf(buf, sizeof buf, "%.4g", *d);
      out += std::string("<real>") + buf + "</real>\n";
    } else {
      // The text needs no XML escaping, because texture names come from the literals above and
      // none holds a special character.
      out += "<string>" + std::get<std::string>(value) + "</string>\n";
    }
  }
  out += "</dict>\n</plist>\n";
  return out;
}

// The text is built before the file is opened, so an unknown kind throws without creating or
// emptying path.
void writeParticles(const std::string& kind, int variant, const std::string& path) {
  std::string text = particlesText(kind, variant);
  // Binary mode keeps the line ends as plain newlines on every platform.
  std::ofstream f(path, std::ios::binary);
  f << text;
  // One test after the write also covers a failed open, since writing to a stream that did not
  // open leaves it in the failed state.
  if (!f) throw std::runtime_error(path + ": cannot be written");
}

}  // namespace assetgen
