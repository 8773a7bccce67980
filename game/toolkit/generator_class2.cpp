/*
 * Creates the sprites, labels, bars, skeletons, hints and particle effects that screens are made
 * of, sets their scale, position and look, and hangs them on a parent. The factory methods and
 * PlayParAny accept a null parent and return the node unattached, while the hint and celebration
 * methods do nothing without their node. Hints are found again by tag alone: makeHint sets
 * kHintTag and ClearInstruction searches for it. The state touched outside the arguments is
 * global: MUSIC decides whether the celebration makes sounds, and MuteSnd2 receives their ids.
 */
#include "toolkit/generator_class2.h"

#include <string>

#include "frame/button_rule.h"
#include "hop/audio.h"
#include "hop/engine.h"
#include "hop/label.h"
#include "hop/particle_system.h"
#include "hop/progress_bar.h"
#include "hop/random.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "toolkit/character_rig.h"
#include "toolkit/missing_pictures.h"

namespace act = hop::act;

namespace {
// Below kHintZOrder (100), so a hint under the same parent stays in front of a burst.
constexpr int kCelebrationZOrder = 50;
constexpr float kVoiceBusySeconds = 3.0f;

// Without an engine the draw falls back to lo, so callers still get a valid number for a file
// name.
int drawInt(int lo, int hi) {
  hop::Engine* e = hop::engine();
  return e ? e->random().uniformInt(lo, hi) : lo;
}

// Plays without looping; the id is 0 when there is no engine.
int playOnce(const std::string& file) {
  hop::Engine* e = hop::engine();
  return e ? e->audio().play(file, false, 1.0f) : 0;
}

// The hint waits at the parked position because the caller's action moves it into place only after
// its delay.
hop::Sprite* makeHint(hop::Node* parent, hop::Vec2 anchor) {
  hop::Sprite* hint = hop::Sprite::create(GeneratorClass2::kHintPicture);
  parent->addChild(hint, GeneratorClass2::kHintZOrder);
  hint->setScale(1);
  hint->setPosition(frame::kParked);
  hint->setAnchorPoint(anchor);
  hint->setTag(GeneratorClass2::kHintTag);
  return hint;
}
}  // namespace

hop::Sprite* GeneratorClass2::GetSprite(hop::Node* parent, float scale, const std::string& picture,
                                        hop::Vec2 position) const {
  return GetSprite(parent, scale, picture, position, 0);
}

hop::Sprite* GeneratorClass2::GetSprite(hop::Node* parent, float scale, const std::string& picture,
                                        hop::Vec2 position, int zOrder) const {
  hop::Sprite* sprite = hop::Sprite::create(picture);
  // With a null parent the sprite comes back unattached, and adding it somewhere is left to the
  // caller.
  if (parent) parent->addChild(sprite, zOrder);
  sprite->setScale(scale);
  sprite->setPosition(position);
  return sprite;
}

hop::Sprite* GeneratorClass2::GetSprite(hop::Node* parent) const {
  hop::Sprite* sprite = hop::Sprite::create();
  if (parent) parent->addChild(sprite, 0);
  return sprite;
}

hop::Vec2 GeneratorClass2::GetCenter(const hop::Node* node) const {
  if (!node) return {};
  const hop::Size s = node->contentSize();
  return {s.width * 0.5f, s.height * 0.5f};
}

hop::Label* GeneratorClass2::createLabel(hop::Node* parent, const std::string& text, const std::string& fontFile,
                                         hop::Vec2 position, float fontSize, hop::Color3B color,
                                         int zOrder) const {
  hop::Label* label = hop::Label::createWithTTF(text, fontFile, fontSize);
  label->setHorizontalAlignment(0);
  label->setPosition(position);
  label->setColor(color);
  if (parent) parent->addChild(label, zOrder);
  return label;
}

hop::ProgressBar* GeneratorClass2::GetHorizontalProgress(hop::Node* parent, float scale, const std::string& picture,
                                                         hop::Vec2 position) const {
  hop::ProgressBar* bar = hop::ProgressBar::create(picture);
  bar->setType(hop::ProgressBar::Type::bar);
  // Midpoint x 0 pins the left edge and change rate {1, 0} lets only the width grow, so at 50 %
  // the left half of the picture shows.
  bar->setMidpoint({0, 0.5f});
  bar->setBarChangeRate({1, 0});
  bar->setPercentage(0);
  bar->setPosition(position);
  bar->setScale(scale);
  if (parent) parent->addChild(bar, 0);
  return bar;
}

hop::SkeletonNode* GeneratorClass2::GetSkeletonAnimation(hop::Node* parent, float scale, const std::string& baseName,
                                                         hop::Vec2 position, const std::string& animation) const {
  hop::SkeletonNode* skeleton = hop::SkeletonNode::create(baseName + ".json", baseName + ".atlas", 1.0f);
  // Without its files the character still shows where it stands.
  if (skeleton->isEmpty()) skeleton->setMissingBox(missing::characterBox(baseName));
  // Uses the same track as the rig's random idle player, so animations queued later follow this
  // loop instead of playing over it.
  skeleton->setAnimation(rig::kTrack, animation, true);
  skeleton->setScale(scale);
  skeleton->setPosition(position);
  if (parent) parent->addChild(skeleton, 0);
  return skeleton;
}

hop::Sprite* GeneratorClass2::SetMoveInstruction(hop::Node* parent, hop::Vec2 from, hop::Vec2 to, float delay) const {
  if (!parent) return nullptr;
  hop::Sprite* hint = makeHint(parent, {0.2f, 0.9f});
  // The delay stands outside the endless part and runs once. Each round then takes 0.8 + 0.3 = 1.1
  // s, and place(from) brings the hand back to its start before the next drag.
  hint->run(act::seq(act::delay(delay),
                     act::forever(act::seq(act::place(from), act::moveTo(0.8f, to), act::delay(0.3f)))));
  return hint;
}

hop::Sprite* GeneratorClass2::SetScaleInstruction(hop::Node* parent, hop::Vec2 at, float delay) const {
  if (!parent) return nullptr;
  hop::Sprite* hint = makeHint(parent, {0.1f, 0.9f});
  // One tap cycle lasts 0.3 + 0.3 + 0.2 = 0.8 s. It ends at scale 1.0, the value makeHint set, so
  // the rounds join without a jump in size.
  hint->run(act::seq(act::delay(delay), act::forever(act::seq(act::place(at), act::scaleTo(0.3f, 1.1f),
                                                              act::scaleTo(0.3f, 1.0f), act::delay(0.2f)))));
  return hint;
}

void GeneratorClass2::ClearInstruction(hop::Node* parent) const {
  if (!parent) return;
  // Takes away one hint per call; a parent that was given two needs two calls.
  if (hop::Node* hint = parent->childByTag(kHintTag)) {
    hint->stopAllActions();
    parent->removeChild(hint);
  }
}

void GeneratorClass2::PlayCompPar(hop::Node* node, hop::Vec2 position, bool voice) const {
  if (!node) return;
  const int r = drawInt(1, 2);
  hop::ParticleSystem* burst = hop::ParticleSystem::create("EventParticle" + std::to_string(r) + ".plist");
  burst->setPosition(position);
  node->addChild(burst, kCelebrationZOrder);

  if (MUSIC == 1) {
    const int s = drawInt(1, 12);
    // If a voice follows below, its id replaces this one, so MuteSnd2 then refers to the voice
    // only.
    MuteSnd2 = playOnce("EventCompleteSFX" + std::to_string(s) + ".mp3");
  }
  // Any action running on the node counts as busy, not just the marker, so a node that is itself
  // animating gets the burst and cheer but no voice. The marker is also set while MUSIC is off.
  if (voice && node->numberOfRunningActions() == 0) {
    // The delay marks the node as busy, so a second celebration within 3 s stays without voice.
    node->run(act::delay(kVoiceBusySeconds));
    if (MUSIC == 1) {
      const int v = drawInt(1, 16);
      MuteSnd2 = playOnce("vac_snd_" + std::to_string(v) + ".mp3");
    }
  }
}

hop::ParticleSystem* GeneratorClass2::PlayParAny(hop::Node* parent, const std::string& file, hop::Vec2 position,
                                                 bool relative, int zOrder, float duration, int rotation) const {
  hop::ParticleSystem* effect = hop::ParticleSystem::create(file);
  effect->setPosition(position);
  effect->setDuration(duration);
  if (parent) parent->addChild(effect, zOrder);
  effect->setRotation(static_cast<float>(rotation));
  effect->setTag(kEffectTag);
  // Without `relative` the effect keeps the position type it was created with.
  if (relative) effect->setPositionType(hop::PositionType::relative);
  return effect;
}
