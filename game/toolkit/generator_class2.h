#pragma once
// GeneratorClass2: the one toolkit every screen builds its content with (the global `Gen`,
// declared in app/globals.h). It keeps no state: each operation works only on its arguments,
// adds what it creates to the given parent (which then owns it) and returns a plain pointer.
#include <string>

#include "app/globals.h"
#include "hop/layer.h"
#include "hop/math.h"

namespace hop {
class Label;
class Node;
class ParticleSystem;
class ProgressBar;
class SkeletonNode;
class Sprite;
}  // namespace hop

class GeneratorClass2 : public hop::Layer {
 public:
  // The tag of a hint sprite and of an effect made by PlayParAny.
  static constexpr int kHintTag = 101;
  static constexpr int kEffectTag = 369;
  static constexpr int kHintZOrder = 100;
  static constexpr const char* kHintPicture = "Indication.png";

  const char* typeName() const override { return "GeneratorClass2"; }

  // --- factory ---------------------------------------------------------------------------------
  // The picture added to parent at z-order 0 (or z), then scaled and placed.
  hop::Sprite* GetSprite(hop::Node* parent, float scale, const std::string& picture, hop::Vec2 position) const;
  hop::Sprite* GetSprite(hop::Node* parent, float scale, const std::string& picture, hop::Vec2 position,
                         int zOrder) const;
  // An empty sprite (no picture, 0 x 0) added to parent at z-order 0.
  hop::Sprite* GetSprite(hop::Node* parent) const;
  // The centre of the node in its own space: (width / 2, height / 2).
  hop::Vec2 GetCenter(const hop::Node* node) const;
  // A TrueType label sized to its text (left/top aligned), placed, coloured, added at zOrder.
  hop::Label* createLabel(hop::Node* parent, const std::string& text, const std::string& fontFile,
                          hop::Vec2 position, float fontSize, hop::Color3B color, int zOrder) const;
  // A bar filling from the left edge to the right (midpoint (0, 0.5), rate (1, 0)), at 0 %,
  // placed, scaled and added at z-order 0.
  hop::ProgressBar* GetHorizontalProgress(hop::Node* parent, float scale, const std::string& picture,
                                          hop::Vec2 position) const;
  // A skeleton from "<baseName>.json" and "<baseName>.atlas" at load scale 1.0, already playing
  // `animation` looping on track 1, then scaled, placed and added at z-order 0.
  hop::SkeletonNode* GetSkeletonAnimation(hop::Node* parent, float scale, const std::string& baseName,
                                          hop::Vec2 position, const std::string& animation) const;

  // --- hints -----------------------------------------------------------------------------------
  // A dragging hand (anchor (0.2, 0.9), tag 101, z-order 100) parked during `delay`, then forever:
  // jump to `from`, move to `to` over 0.8 s, wait 0.3 s. Earlier hints stay.
  hop::Sprite* SetMoveInstruction(hop::Node* parent, hop::Vec2 from, hop::Vec2 to, float delay) const;
  // A tapping hand (anchor (0.1, 0.9)) parked during `delay`, then forever: jump to `at`, scale to
  // 1.1 over 0.3 s, back to 1.0 over 0.3 s, wait 0.2 s.
  hop::Sprite* SetScaleInstruction(hop::Node* parent, hop::Vec2 at, float delay) const;
  // Removes the first child of parent with tag 101 (and stops its actions); nothing when none.
  void ClearInstruction(hop::Node* parent) const;

  // --- effects ---------------------------------------------------------------------------------
  // The completion celebration: "EventParticle<1-2>.plist" at position (z-order 50); with MUSIC 1
  // a cheer "EventCompleteSFX<1-12>.mp3"; with the voice flag and an idle node a 3 s busy marker on
  // the node and, with MUSIC 1, a voice "vac_snd_<1-16>.mp3". Sound ids go to MuteSnd2.
  void PlayCompPar(hop::Node* node, hop::Vec2 position, bool voice) const;
  // A particle effect from `file` at position, emitting for `duration` seconds, added at zOrder,
  // turned by `rotation` degrees, tag 369; `relative`: emitted particles move with the parent.
  hop::ParticleSystem* PlayParAny(hop::Node* parent, const std::string& file, hop::Vec2 position,
                                  bool relative, int zOrder, float duration, int rotation) const;
};
