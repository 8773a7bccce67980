// .plist → ParticleDef with pugixml.
#include <cctype>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>

#include "hop/number_text.h"
#include "hop/particle_def.h"

namespace hop {
namespace {

// Largest size of number accepted, in either sign. It also keeps the blend values within int when
// they are cast.
constexpr double kMaxMagnitude = 1e7;
// Upper bound for maxParticles, checked in assign() and quoted in its error message.
constexpr int kMaxParticlesLimit = 100000;

// Ties a plist key to the field it fills. The member pointer lets one loop in assign() serve all
// the plain float keys.
struct FloatKey {
  const char* name;
  float ParticleDef::*member;
};

// A colour is spread over four keys, so the target takes two steps: which colour of the
// definition, then which channel of it.
struct ColorKey {
  const char* name;
  Color4F ParticleDef::*color;
  float Color4F::*channel;
};

// Like ColorKey, with an axis in place of the channel.
struct VecKey {
  const char* name;
  Vec2 ParticleDef::*vec;
  float Vec2::*axis;
};

// The radial and tangential variances each have two spellings that fill the same field. If a file
// holds both, the one that comes later in the file wins, whatever the order here.
constexpr FloatKey kFloatKeys[] = {
    {"duration", &ParticleDef::duration},
    {"angle", &ParticleDef::angle},
    {"angleVariance", &ParticleDef::angleVariance},
    {"speed", &ParticleDef::speed},
    {"speedVariance", &ParticleDef::speedVariance},
    {"particleLifespan", &ParticleDef::life},
    {"particleLifespanVariance", &ParticleDef::lifeVariance},
    {"startParticleSize", &ParticleDef::startSize},
    {"startParticleSizeVariance", &ParticleDef::startSizeVariance},
    {"finishParticleSize", &ParticleDef::finishSize},
    {"finishParticleSizeVariance", &ParticleDef::finishSizeVariance},
    {"rotationStart", &ParticleDef::rotationStart},
    {"rotationStartVariance", &ParticleDef::rotationStartVariance},
    {"rotationEnd", &ParticleDef::rotationEnd},
    {"rotationEndVariance", &ParticleDef::rotationEndVariance},
    {"radialAcceleration", &ParticleDef::radialAccel},
    {"radialAccelVariance", &ParticleDef::radialAccelVariance},
    {"radialAccelerationVariance", &ParticleDef::radialAccelVariance},
    {"tangentialAcceleration", &ParticleDef::tangentialAccel},
    {"tangentialAccelVariance", &ParticleDef::tangentialAccelVariance},
    {"tangentialAccelerationVariance", &ParticleDef::tangentialAccelVariance},
    {"maxRadius", &ParticleDef::maxRadius},
    {"maxRadiusVariance", &ParticleDef::maxRadiusVariance},
    {"minRadius", &ParticleDef::minRadius},
    {"minRadiusVariance", &ParticleDef::minRadiusVariance},
    {"rotatePerSecond", &ParticleDef::rotatePerSecond},
    {"rotatePerSecondVariance", &ParticleDef::rotatePerSecondVariance},
};

// Each channel is set by itself, so a channel the file leaves out keeps the default from
// ParticleDef.
constexpr ColorKey kColorKeys[] = {
    {"startColorRed", &ParticleDef::startColor, &Color4F::r},
    {"startColorGreen", &ParticleDef::startColor, &Color4F::g},
    {"startColorBlue", &ParticleDef::startColor, &Color4F::b},
    {"startColorAlpha", &ParticleDef::startColor, &Color4F::a},
    {"startColorVarianceRed", &ParticleDef::startColorVariance, &Color4F::r},
    {"startColorVarianceGreen", &ParticleDef::startColorVariance, &Color4F::g},
    {"startColorVarianceBlue", &ParticleDef::startColorVariance, &Color4F::b},
    {"startColorVarianceAlpha", &ParticleDef::startColorVariance, &Color4F::a},
    {"finishColorRed", &ParticleDef::finishColor, &Color4F::r},
    {"finishColorGreen", &ParticleDef::finishColor, &Color4F::g},
    {"finishColorBlue", &ParticleDef::finishColor, &Color4F::b},
    {"finishColorAlpha", &ParticleDef::finishColor, &Color4F::a},
    {"finishColorVarianceRed", &ParticleDef::finishColorVariance, &Color4F::r},
    {"finishColorVarianceGreen", &ParticleDef::finishColorVariance, &Color4F::g},
    {"finishColorVarianceBlue", &ParticleDef::finishColorVariance, &Color4F::b},
    {"finishColorVarianceAlpha", &ParticleDef::finishColorVariance, &Color4F::a},
};

// The axis is a lower-case letter at the end of the key, and the match is exact: "gravityX" would
// be ignored as an unknown key.
constexpr VecKey kVecKeys[] = {
    {"gravityx", &ParticleDef::gravity, &Vec2::x},
    {"gravityy", &ParticleDef::gravity, &Vec2::y},
    {"sourcePositionx", &ParticleDef::sourcePosition, &Vec2::x},
    {"sourcePositiony", &ParticleDef::sourcePosition, &Vec2::y},
    {"sourcePositionVariancex", &ParticleDef::sourcePositionVariance, &Vec2::x},
    {"sourcePositionVariancey", &ParticleDef::sourcePositionVariance, &Vec2::y},
};

// Thrown by fail() and caught in parseParticlePlist(), which turns it into an ordinary failure
// result, so callers of the parser never see it.
struct PlistError {
  std::string what;
};

// The parser puts the file name in front, so a bad angle in a.plist reads "a.plist: key 'angle':
// not a number".
[[noreturn]] void fail(const std::string& key, const std::string& what) { throw PlistError{"key '" + key + "': " + what}; }

// Reads a numeric element or throws through fail(). The tag is checked first, so a number inside a
// <string> is refused even if its text would parse.
double number(const pugi::xml_node& value, const std::string& key) {
  const char* type = value.name();
  if (std::strcmp(type, "real") != 0 && std::strcmp(type, "integer") != 0)
    fail(key, std::string("expected <real> or <integer>, found <") + type + ">");
  std::string_view s = value.child_value();
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  // One leading plus is dropped. A lone "+" leaves nothing and fails as not a number.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double d = 0;
  if (s.empty() || hop::readNumber(s, d) != hop::NumberRead::ok) fail(key, "not a number");
  // The finite test comes first because a NaN compares false with the limit and would pass it.
  if (!std::isfinite(d) || std::fabs(d) > kMaxMagnitude) fail(key, "number out of range");
  return d;
}

// Stores one value in the definition. Names are compared exactly and the first match ends the
// search. A key repeated in the file overwrites its earlier value, and an unknown key is skipped
// without looking at its value.
void assign(ParticleDef& def, const std::string& key, const pugi::xml_node& value) {
  for (const FloatKey& k : kFloatKeys)
    if (key == k.name) {
      def.*k.member = static_cast<float>(number(value, key));
      return;
    }
  for (const ColorKey& k : kColorKeys)
    if (key == k.name) {
      (def.*k.color).*k.channel = static_cast<float>(number(value, key));
      return;
    }
  for (const VecKey& k : kVecKeys)
    if (key == k.name) {
      (def.*k.vec).*k.axis = static_cast<float>(number(value, key));
      return;
    }
  if (key == "maxParticles") {
    double n = number(value, key);
    // The range is tested on the double, before the cast cuts off any fraction: 99.9 becomes 99,
    // while -0.5 is refused instead of becoming 0.
    if (n < 0 || n > kMaxParticlesLimit) fail(key, "must be 0 to " + std::to_string(kMaxParticlesLimit));
    def.maxParticles = static_cast<int>(n);
  } else if (key == "emitterType") {
    double n = number(value, key);
    // Compared without rounding, so 0.5 is an error and does not pick a mode.
    if (n != 0 && n != 1) fail(key, "must be 0 (gravity) or 1 (radius)");
    def.mode = n == 0 ? EmitterMode::gravity : EmitterMode::radius;
  } else if (key == "blendFuncSource") {
    // Any number in range is taken here; blendMode() decides what the pair means.
    def.blendSource = static_cast<int>(number(value, key));
  } else if (key == "blendFuncDestination") {
    def.blendDestination = static_cast<int>(number(value, key));
  } else if (key == "textureFileName") {
    // An empty <string> is accepted and leaves the name empty, which makes the particle system
    // draw without a texture.
    if (std::strcmp(value.name(), "string") != 0) fail(key, std::string("expected <string>, found <") + value.name() + ">");
    def.textureFileName = value.child_value();
  }
  // Other keys (textureImageData, the designer's own settings) are not used.
}

}  // namespace

// Reduces the two blend factors to one of three modes. The destination is tested first, so 1 and 1
// is additive, 1 and 771 is premultiplied, and a pair such as 0 and 771 falls back to alpha.
BlendMode ParticleDef::blendMode() const {
  constexpr int kOne = 1, kOneMinusSrcAlpha = 771;
  if (blendDestination == kOne) return BlendMode::additive;
  if (blendSource == kOne && blendDestination == kOneMinusSrcAlpha) return BlendMode::premultiplied;
  return BlendMode::alpha;
}

// Gives either a whole definition or the first error found, prefixed with the file name; a
// half-filled definition is never returned. Fields the file does not mention keep their defaults.
Parsed<ParticleDef> parseParticlePlist(std::string_view text, std::string_view fileName) {
  auto failure = [&](const std::string& what) {
    return Parsed<ParticleDef>::failure(std::string(fileName) + ": " + what);
  };
  pugi::xml_document doc;
  pugi::xml_parse_result res = doc.load_buffer(text.data(), text.size());
  if (!res)
    return failure(std::string("not valid XML at byte ") + std::to_string(res.offset) + " (" + res.description() + ")");
  pugi::xml_node root = doc.document_element();
  // Accepts a bare <dict> as the root too. A plist without one gives a null node, whose empty name
  // fails the next test.
  pugi::xml_node dict = std::strcmp(root.name(), "plist") == 0 ? root.child("dict") : root;
  if (std::strcmp(dict.name(), "dict") != 0) return failure("not a plist with a <dict>");

  ParticleDef def;
  def.file = std::string(fileName);
  try {
    // Keys and values are siblings, so each pass takes a pair: n is the key, and the pass ends
    // with n on the value so that the loop's own step moves on to the next key.
    for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling()) {
      // Comments between the pairs are passed over.
      if (n.type() != pugi::node_element) continue;
      if (std::strcmp(n.name(), "key") != 0)
        return failure(std::string("expected <key> in the dict, found <") + n.name() + ">");
      std::string key = n.child_value();
      pugi::xml_node value = n.next_sibling();
      while (value && value.type() != pugi::node_element) value = value.next_sibling();
      // Catches both a key at the end of the dict and two keys in a row. It applies to unknown
      // keys as well, since the pairing would be lost otherwise.
      if (!value || std::strcmp(value.name(), "key") == 0) return failure("key '" + key + "' has no value");
      assign(def, key, value);
      n = value;
    }
  } catch (const PlistError& e) {
    return failure(e.what);
  }
  return Parsed<ParticleDef>::success(std::move(def));
}

}  // namespace hop
