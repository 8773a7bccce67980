#pragma once
// The end of a level: the celebration (cheering voice, fanfare, full-screen particles) and the
// Next button pulsing into view. The activities call both when their task is done; the
// mini-games use the celebration before their result popup.
#include "hop/math.h"

class LevelLayer;

namespace hop {
class Node;
class Sprite;
}  // namespace hop

namespace kit {

inline constexpr const char* kCheerVoices[] = {"vac_snd_8.mp3", "vac_snd_9.mp3"};
inline constexpr const char* kFanfareSound = "Level Complete particle.mp3";
inline constexpr const char* kCelebrationParticles = "FullSComp.plist";
inline constexpr hop::Vec2 kCelebrationAt{384, 512};
inline constexpr int kCelebrationZOrder = 500;

// After `delay` seconds (an action on `runner`, the level's background): with MUSIC on, one of
// the two voices drawn uniformly from the engine's shared random generator, then the fanfare, both
// gated; with sound on or off, the particles at (384, 512), z-order 500, on `layer`.
void celebrate(hop::Node* layer, hop::Node* runner, float delay);

// Where Next comes to rest in the activities: (700, 950 + BtnPosI5).
hop::Vec2 nextButtonPlace();

// After `delay` seconds Next is placed at `at`, armed (opacity 255) and pulses forever: to 0.7
// over 0.2 s, back to 1.0 over 0.5 s with elastic-out easing (period 0.3).
void showNextButton(hop::Sprite* next, hop::Vec2 at, float delay);

// Both, the way the activities end: the celebration on the level's layer after
// `celebrationDelay` (an action on its background) and, at the same time, Next coming to
// nextButtonPlace() after `nextDelay`.
void finishLevel(LevelLayer& level, float celebrationDelay, float nextDelay);

}  // namespace kit
