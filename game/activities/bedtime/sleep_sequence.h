#pragma once
// The six ways of putting the bunny to sleep, as one family. Every member runs the same chain on
// one node:
//
//   [start delay] sleep step -> wait sleepTime -> wake step -> wait 1.5 s -> end step
//
// The sleep step puts the light out (the lamp switch has done so already), shows the member's
// props, sets the pacifier and toy slots and plays the member's animations; the wake step plays
// the wake sound and animation and turns the light on again; the tidy-up, some time after the wake
// step, hides the props and gives the tool's icon back; the end step gives the reward, counts the
// sequence and re-arms the trigger. A member is the list of its differences below.
#include "activities/bedtime/view3.h"

enum class SlotChange { keep, hide, show };

struct SleepMember {
  const char* name;
  int trigger;       // 0 the lamp switch, else the index of the tool
  float startDelay;  // before the sleep step (after a dropped tool's flight)

  // --- sleep step ---
  bool playsMusic;                  // first the music box: background music down, its tune and notes
  bool putsLightOut;                // false for the lamp, whose switch did it
  hop::Sprite* View3::*props[2];    // shown now, hidden by the tidy-up (nullptr: none)
  SlotChange pacifier;              // "Nipple_1"
  bool hidesToy;                    // "toy_1" hidden now; both slots shown again at the end step
  bool yawnSound;                   // "ZNV_280721_CMNBedSleep1.mp3"
  bool yawnSoundAfterFirst;         // ... played once the first animation is over
  const char* animations[4];        // set the first once, queue the others once, the last looping
  bool ringsClock;

  // --- the rest of the chain ---
  float sleepTime;
  const char* wakeAnimation;
  float tidyDelay;  // after the wake step; negative: no tidy-up
};

namespace bedtime {

inline constexpr float kMusicLead = 0.4f;     // the music box plays this long before the bunny yawns
inline constexpr float kWakeToEnd = 1.5f;     // wake step to end step
inline constexpr float kLampLitAfter = 0.25f; // wake step to the lit lamp picture
inline constexpr float kDarknessFade = 0.5f;
inline constexpr float kRearmFade = 0.2f;
inline constexpr float kRearmDelay = 0.2f;    // end step to AllTouchSet
inline constexpr int kDoneForCelebration = 3;

inline constexpr const char* kYawnSound = "ZNV_280721_CMNBedSleep1.mp3";
inline constexpr const char* kWakeSound = "ZNV_280721_CMNBedSleep2.mp3";
inline constexpr const char* kMusicSound = "ZNV_280721_V3MusicSFX.mp3";
inline constexpr const char* kTickSound = "ZNV_280721_V3ClockSFX.mp3";
inline constexpr const char* kAlarmSound = "ZNV_280721_V3AlarmSFX.mp3";
inline constexpr const char* kLampLit = "ZNV_280721_V3LampLight.png";
inline constexpr const char* kLampUnlit = "ZNV_280721_V3Lamp.png";
inline constexpr const char* kPacifierSlot = "Nipple_1";
inline constexpr const char* kToySlot = "toy_1";

// The member started by the lamp switch (0) or by tool 1 to 5; nullptr for anything else.
const SleepMember* member(int trigger);

}  // namespace bedtime
