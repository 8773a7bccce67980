#pragma once
// Level 3, bedtime: a bedroom at night, the bunny in its bed. The child puts it to sleep in one of
// six ways: tapping the bedside lamp, or dragging one of five tools from the panel (music box,
// pacifier, toy, alarm clock, duck) onto the bed or the duck's spot. Every way runs one sleep
// sequence: the light goes out, the bunny falls asleep, sleeps a few seconds, wakes, the light
// comes back, a small reward plays. The third finished sequence (any mix, the same tool three
// times too) celebrates and brings Next, which leads to the level-complete screen for level 4.
//
// The six sequences are one family (sleep_sequence.h): one shape, each member given by how it
// differs. Opacity 255 arms a tool's panel back and the lamp switch, 254 means in use.
//
// view3.cpp builds the room; view3_touches.cpp has the touches; view3_sleep.cpp runs the sleep
// sequences and the completion.
#include <string>
#include <vector>

#include "frame/level_layer.h"
#include "hop/actions.h"
#include "kit/tool_panel.h"

namespace hop {
class ParticleSystem;
class Scene;
class SkeletonNode;
class Sprite;
class Touch;
}  // namespace hop

struct SleepMember;

class View3 final : public LevelLayer {
 public:
  static hop::Scene* createScene();
  const char* typeName() const override { return "View3"; }
  ~View3() override;

  bool onTouchBegan(hop::Touch& touch) override;
  void onTouchMoved(hop::Touch& touch) override;
  void onTouchEnded(hop::Touch& touch) override;

  // Every 3 s from creation: queues a random idle animation on the bunny.
  void randomplayAnim1();
  // Every 3 s from creation: one of the ten happy giggles at volume MUSIC.
  void RandomSound();

  // Tools by index; index 0 of the arrays is unused.
  enum Tool { kMusic = 1, kPacifier, kToy, kClock, kDuck };
  static constexpr int kToolCount = 5;
  static constexpr int kInUse = 254;
  // Where the drop target of tools 1 to 4 (the bed, 440 x 240 around it) stands once a tool is up.
  static constexpr hop::Vec2 kDropMarkerAt{575, 447};
  static constexpr float kTimerInterval = 3.0f;
  static constexpr const char* kRandomAnimKey = "randomplayAnim1";
  static constexpr const char* kRandomSoundKey = "RandomSound";

  hop::Sprite* bedBack = nullptr;   // parent of lamp, clock, music tool, bunny, blanket, bed front
  hop::Sprite* bedFront = nullptr;
  hop::Sprite* blanket = nullptr;
  hop::Sprite* lamp = nullptr;
  hop::Sprite* toolBacks[10] = {};
  hop::Sprite* toolIcons[10] = {};  // icon i is a child of toolBacks[i]
  hop::Sprite* musicTool = nullptr;
  hop::Sprite* toolsInHand[10] = {};
  hop::Sprite* darkness = nullptr;
  hop::Sprite* duckSpot = nullptr;  // also the drop target of the duck
  hop::Sprite* clock = nullptr;
  hop::Sprite* clockHand = nullptr;
  hop::Sprite* clockDot = nullptr;
  hop::Sprite* clockShade = nullptr;
  hop::Sprite* lampSwitch = nullptr;
  hop::Sprite* sky = nullptr;
  hop::Sprite* moon = nullptr;
  hop::Sprite* shootingStar = nullptr;
  hop::SkeletonNode* character = nullptr;
  hop::ParticleSystem* starParticles = nullptr;
  std::vector<std::string> animationNames;
  bool toolActive[10] = {};
  hop::Sprite* dropMarker = nullptr;  // drop target of tools 1 to 4 (closeMarkers[1])
  hop::Sprite* rubMarker = nullptr;   // follows the finger (closeMarkers[0])
  hop::ParticleSystem* musicParticles = nullptr;
  int doneCount = 0;
  int loopSoundId = 0;

  // Where a dropped tool flies before its sequence, in the layer's space.
  hop::Vec2 restingPoint(int tool) const;
  // The node a tool must be dropped on.
  hop::Sprite* dropTarget(int tool) const;
  // A node's position in the layer's space, whatever its parent.
  hop::Vec2 layerPointOf(const hop::Node* node) const;

 private:
  bool createContent() override;
  void topBarCreated() override;
  float firstUnlockDelay() const override { return 0.5f; }

  // Tool i's back, icon and copy for the finger.
  kit::Tool panelTool(int i) const { return {toolBacks[i], toolIcons[i], toolsInHand[i]}; }

  // The tool or lamp being handled by touch began; each returns whether it acted.
  bool pickUpTool(int tool, hop::Vec2 p);
  bool tapLampSwitch(hop::Vec2 p);
  void dropTool(int tool);
  void returnTool(int tool);

  void startTimer(const char* key);
  void stopTimer(const char* key);

  // The sleep sequence of a member, run as one chain on `runner` after `lead` (the tool's flight).
  void runSleepSequence(const SleepMember& member, hop::Node* runner, hop::act::Action lead);
  // The sleep step: its first part, then (at once, or after the music box's lead) falling asleep.
  void sleepStep(const SleepMember& member);
  void fallAsleep(const SleepMember& member);
  void wakeStep(const SleepMember& member);
  void endStep(const SleepMember& member);
  void lightOut();
  void ringClock();

  // From the trigger to the end step: leaving now stops loopSoundId.
  bool sequenceRunning_ = false;
  // The music box turned the background music down and has not turned it up again.
  bool musicLowered_ = false;
};
