// Level 3, bedtime: the room, the opening lock, picking up, dropping and returning tools, the six
// sleep sequences against their timelines, the slots, the music and the clock, the completion and
// Next, sound off, the back key and leaving in the middle of a sequence.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "activities/bedtime/view3.h"
#include "app/globals.h"
#include "frame/button_rule.h"
#include "game_harness.h"
#include "level_on_its_own.h"
#include "hop/audio.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/input.h"
#include "hop/particle_system.h"
#include "hop/skeleton.h"
#include "hop/skeleton_data.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "flow/screen_table.h"
#include "toolkit/generator_class2.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr const char* kLampLit = "ZNV_280721_V3LampLight.png";
constexpr const char* kLampUnlit = "ZNV_280721_V3Lamp.png";

// What one frame of a sequence looked like.
struct Sample {
  double t;
  bool lampLit;
  int darkness;
  bool iconShown;
  bool propsShown;
  bool locked;
  int triggerOpacity;
  float pacifierAlpha, toyAlpha;
};

// A sound started or stopped, or an animation set or queued ("*" marks a loop), at a time.
struct Event {
  std::string what;
  double at;
};

// Level 3 on its own, straight after launch; positions are in the level layer's space and are
// turned into screen points the way a finger touches them.
struct Bedroom : LevelOnItsOwn<View3> {
  using LevelOnItsOwn::LevelOnItsOwn;

  // Until the screen has re-armed itself.
  void settle() {
    game.frames(1);
    game.advanceUntil([this] { return !view->touchLocked; }, 12);
  }
  hop::Sprite* trigger(int t) const { return t == 0 ? view->lampSwitch : view->toolBacks[t]; }
  // 0 taps the lamp switch; a tool is picked up and moved onto its target, the finger still down.
  void start(int t) {
    if (t == 0) {
      press(view->lampSwitch->position());
      release(view->lampSwitch->position());
      return;
    }
    press(view->toolBacks[t]->position());
    move(view->dropTarget(t)->position());
  }
  // Runs one whole sequence and keeps what it did.
  void runSequence(int t, double seconds) {
    from = game.traceLines().size();
    t0 = game.time();
    start(t);
    if (t != 0) release(view->dropTarget(t)->position());
    samples.clear();
    while (game.time() < t0 + seconds) {
      game.frames(1);
      samples.push_back(sample(t));
    }
  }
  Sample sample(int t) const {
    View3* v = view;
    bool props = false;
    if (t == View3::kMusic) props = v->musicTool->isVisible();
    if (t == View3::kClock) props = v->clock->isVisible() && v->clockShade->isVisible();
    if (t == View3::kDuck) props = v->duckSpot->isVisible();
    return {game.time() - t0,
            v->lamp->picture() == kLampLit,
            v->darkness->opacity(),
            t == 0 || v->toolIcons[t]->isVisible(),
            props,
            v->touchLocked,
            trigger(t)->opacity(),
            slotAlpha("Nipple_1"),
            slotAlpha("toy_1")};
  }
  // The last frame at or before `at` seconds after the start.
  const Sample& at(double at) const {
    const Sample* last = &samples.front();
    for (const Sample& s : samples)
      if (s.t <= at + 1e-6) last = &s;
    return *last;
  }
  float slotAlpha(const char* name) const {
    hop::Slot* slot = view->character->findSlot(name);
    return slot ? slot->color.a : -1;
  }
  // Sounds (play/stop) or animations (set/add) since the start.
  std::vector<Event> events(const char* kind) {
    std::vector<Event> out;
    const auto& lines = game.traceLines();
    for (size_t i = from; i < lines.size(); ++i) {
      const auto j = nlohmann::json::parse(lines[i]);
      if (j.value("kind", "") != kind) continue;
      const std::string op = j.value("op", "");
      if (op != "play" && op != "stop" && op != "set" && op != "add") continue;
      std::string name = j.value(std::string(kind) == "sound" ? "file" : "name", "");
      if (j.value("loop", false)) name += "*";
      out.push_back({op + " " + name, j.value("t", 0.0) - t0});
    }
    return out;
  }
  int count(const std::string& file) const { return static_cast<int>(effects(file).size()); }
  float musicVolume() { return game.audio().state(soundID).value_or(hop::SoundState{}).volume; }

  size_t from = 0;
  double t0 = 0;
  std::vector<Sample> samples;
};

void expectEvents(const std::vector<Event>& got, const std::vector<Event>& want) {
  ASSERT_EQ(got.size(), want.size()) << [&] {
    std::string s;
    for (const Event& e : got) s += e.what + " @" + std::to_string(e.at) + "\n";
    return s;
  }();
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(want[i].what);
    if (want[i].what.back() == '~')  // a prefix: the random reward cheer
      EXPECT_EQ(got[i].what.rfind(want[i].what.substr(0, want[i].what.size() - 1), 0), 0u) << got[i].what;
    else
      EXPECT_EQ(got[i].what, want[i].what);
    EXPECT_NEAR(got[i].at, want[i].at, 1.5 * kFrame);
  }
}

}  // namespace

TEST(View3, BuildsTheNightRoomInItsDrawingOrder) {
  Bedroom r;
  View3* v = r.view;
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(r.game.runningScreenName(), "View3");

  // The bed back carries lamp, clock, music tool, bunny, blanket and front, the last two over the bunny.
  for (const hop::Node* child : {static_cast<hop::Node*>(v->lamp), static_cast<hop::Node*>(v->clock),
                                 static_cast<hop::Node*>(v->musicTool), static_cast<hop::Node*>(v->character),
                                 static_cast<hop::Node*>(v->blanket), static_cast<hop::Node*>(v->bedFront)})
    EXPECT_EQ(child->parent(), v->bedBack);
  const auto index = [](const hop::Node* n) {
    const auto& siblings = n->parent()->children();
    for (size_t i = 0; i < siblings.size(); ++i)
      if (siblings[i] == n) return static_cast<int>(i);
    return -1;
  };
  EXPECT_LT(index(v->character), index(v->blanket));
  EXPECT_LT(index(v->blanket), index(v->bedFront));
  // The night covers the tool panel; the tools in hand go over the night.
  EXPECT_LT(index(v->toolBacks[View3::kDuck]), index(v->darkness));
  EXPECT_LT(index(v->darkness), index(v->toolsInHand[View3::kMusic]));
  EXPECT_LT(index(v->sky), index(v->background));

  for (int i = 1; i <= View3::kToolCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(v->toolBacks[i]->position(), (hop::Vec2{85.0f + 150.0f * static_cast<float>(i - 1), -54}));
    EXPECT_EQ(v->toolBacks[i]->opacity(), frame::kArmed);
    EXPECT_EQ(v->toolsInHand[i]->position(), frame::kParked);
    const hop::Vec2 nudge = i == View3::kClock ? hop::Vec2{5, 2} : hop::Vec2{0, 0};
    EXPECT_EQ(v->toolIcons[i]->position(), Gen.GetCenter(v->toolBacks[i]) + nudge);
  }
  EXPECT_EQ(v->lampSwitch->boundingBox().size.width, 3 * 40.0f);
  EXPECT_EQ(v->lampSwitch->boundingBox().size.height, 5 * 40.0f);
  EXPECT_EQ(v->dropMarker->scaleX(), 11.0f);
  EXPECT_EQ(v->dropMarker->scaleY(), 6.0f);
  for (const hop::Sprite* hidden : {v->musicTool, v->clock, v->clockShade, v->duckSpot, v->lampSwitch})
    EXPECT_FALSE(hidden->isVisible());
  EXPECT_EQ(v->darkness->opacity(), 0);
  EXPECT_EQ(v->lamp->picture(), kLampLit);
  EXPECT_EQ(v->nextButton->position(), frame::kParked);
  EXPECT_EQ(r.slotAlpha("Nipple_1"), 1.0f);
  EXPECT_EQ(r.slotAlpha("toy_1"), 1.0f);
  EXPECT_EQ(r.slotAlpha("S_1"), 0.0f);

  // The lamp switch lies over the lamp.
  EXPECT_TRUE(v->lampSwitch->boundingBox().containsPoint(v->layerPointOf(v->lamp)));
}

// The opening hint drags the music box from its panel onto the bed; a finger that does what the
// hand shows drops it there and the tune starts (the hand once ended on the bedside table, where
// the box flew home).
TEST(View3, AFingerFollowingTheHintDropsTheMusicBox) {
  Bedroom r;
  View3* v = r.view;
  auto* hint = static_cast<hop::Sprite*>(v->childByTag(GeneratorClass2::kHintTag));
  ASSERT_NE(hint, nullptr);
  r.game.advance(0.5 + 0.8);
  const hop::Vec2 from = v->toolBacks[View3::kMusic]->position(), to = hint->position();
  EXPECT_NEAR(to.x, View3::kDropMarkerAt.x, 1);
  EXPECT_NEAR(to.y, View3::kDropMarkerAt.y, 1);
  r.settle();
  r.press(from);
  r.move(to);
  EXPECT_FALSE(v->toolActive[View3::kMusic]) << "the music box was not dropped at the hint's end";
  r.release(to);
  r.game.advance(1.0);
  EXPECT_TRUE(v->musicTool->isVisible());
}

TEST(View3, TheShootingStarStartsItsLaterPassesFromItsOwnCorner) {
  Bedroom r;
  hop::Sprite* star = r.view->shootingStar;
  EXPECT_NEAR(star->position().x, -7, 3);
  EXPECT_NEAR(star->position().y, 1136, 5);
  EXPECT_NEAR(star->scaleX(), 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(star->rotation(), 40.0f);
  r.game.advance(1.5);
  EXPECT_EQ(star->position(), (hop::Vec2{7, 1146}));
  EXPECT_FLOAT_EQ(star->scaleX(), 0.5f);
  r.game.advance(1.0);
  EXPECT_EQ(star->position(), (hop::Vec2{7, 1146}));
  // Halfway through the second pass.
  r.game.advance(1.75);
  EXPECT_NEAR(star->position().x, (7 + 248) / 2.0f, 3);
  EXPECT_NEAR(star->position().y, (1146 + 807) / 2.0f, 5);
  EXPECT_NEAR(star->scaleX(), 0.75f, 0.02f);
}

TEST(View3, InTheFirstHalfSecondOnlyTheTopBarAnswers) {
  Bedroom r;
  View3* v = r.view;
  r.press(v->toolBacks[View3::kPacifier]->position());
  r.release(v->toolBacks[View3::kPacifier]->position());
  r.tap(v->lampSwitch->position());
  EXPECT_FALSE(v->toolActive[View3::kPacifier]);
  EXPECT_EQ(v->toolBacks[View3::kPacifier]->opacity(), frame::kArmed);
  EXPECT_EQ(v->lamp->picture(), kLampLit);
  EXPECT_EQ(r.game.playCount("Tap Button.mp3"), 0);
  r.game.tapNode(v->moreGamesButton);
  EXPECT_EQ(r.game.bridgeCount("moreApps"), 1);

  r.game.advance(0.5);
  r.press(v->toolBacks[View3::kPacifier]->position());
  EXPECT_TRUE(v->toolActive[View3::kPacifier]);
  EXPECT_EQ(v->toolBacks[View3::kPacifier]->opacity(), View3::kInUse);
  EXPECT_FALSE(v->toolIcons[View3::kPacifier]->isVisible());
  EXPECT_EQ(v->childByTag(GeneratorClass2::kHintTag), nullptr);
}

// For the lamp and each tool: the sounds and animations in order with their times, the light, the
// tool's props and icon, the slots and the re-arming, counted from the tap or the drop.
TEST(View3, EachWayRunsTheSleepSequenceWithItsOwnDifferences) {
  struct Case {
    int trigger;
    double sleepAt, wakeAt, tidyAt, endAt;
    std::vector<Event> sounds, anims;
    float pacifierAsleep, toyAsleep;
    float pacifierAfter, toyAfter;
  };
  const std::string tap = "play Tap Button.mp3";
  const std::string cheer = "play EventCompleteSFX~";
  const std::string yawn = "play ZNV_280721_CMNBedSleep1.mp3";
  const std::string wake = "play ZNV_280721_CMNBedSleep2.mp3";
  const std::string idle = "set Idle_eb*";
  const std::string backToIdle = "add Idle_eb*";
  double duckBath = 0;
  {
    Bedroom probe;
    duckBath = probe.view->character->findAnimation("Duck_bath")->duration();
  }
  ASSERT_GT(duckBath, 0);
  const Case cases[] = {
      {0, 0.2, 5.2, -1, 6.7,
       {{tap, 0}, {yawn, 0.2}, {wake, 5.2}, {cheer, 6.7}},
       {{idle, 0}, {"set yawn", 0.2}, {"add Nipple_sleep", 0.2}, {"add Nipple_sleep_idle*", 0.2},
        {"set Nipple_wakeup", 5.2}, {backToIdle, 5.2}},
       0, 1, 0, 1},
      {View3::kMusic, 0.9, 5.9, 6.4, 7.4,
       {{tap, 0}, {"play ZNV_280721_V3MusicSFX.mp3", 0.5}, {yawn, 0.9}, {wake, 5.9}, {cheer, 7.4}},
       {{idle, 0}, {"set yawn", 0.9}, {"add Nipple_sleep", 0.9}, {"add Nipple_sleep_idle*", 0.9},
        {"set Nipple_wakeup", 5.9}, {backToIdle, 5.9}},
       0, 1, 0, 1},
      {View3::kPacifier, 0.5, 5.5, 6.0, 7.0,
       {{tap, 0}, {wake, 5.5}, {cheer, 7.0}},
       {{idle, 0}, {"set Nipple_sleep", 0.5}, {"add Nipple_sleep_idle*", 0.5}, {"set Nipple_wakeup", 5.5},
        {backToIdle, 5.5}},
       1, 1, 1, 1},
      {View3::kToy, 0.5, 5.5, 6.0, 7.0,
       {{tap, 0}, {wake, 5.5}, {cheer, 7.0}},
       {{idle, 0}, {"set Toy_idle", 0.5}, {"add Toy_sleep", 0.5}, {"add Toy_sleep_idle*", 0.5},
        {"set Toy_wakeup", 5.5}, {backToIdle, 5.5}},
       1, 1, 1, 1},
      {View3::kClock, 0.5, 6.8, 8.0, 8.3,
       {{tap, 0}, {yawn, 0.5}, {"play ZNV_280721_V3ClockSFX.mp3*", 3.5}, {"stop ZNV_280721_V3ClockSFX.mp3*", 6.5},
        {"play ZNV_280721_V3AlarmSFX.mp3*", 6.5}, {wake, 6.8}, {"stop ZNV_280721_V3AlarmSFX.mp3*", 7.6},
        {cheer, 8.3}},
       {{idle, 0}, {"set yawn", 0.5}, {"add Toy_sleep", 0.5}, {"add Toy_sleep_idle*", 0.5},
        {"set Toy_wakeup", 6.8}, {backToIdle, 6.8}},
       0, 0, 1, 1},
      {View3::kDuck, 0.5, 7.5, 8.0, 9.0,
       {{tap, 0}, {yawn, 0.5 + duckBath}, {wake, 7.5}, {cheer, 9.0}},
       {{idle, 0}, {"set Duck_bath", 0.5}, {"add yawn", 0.5}, {"add Toy_sleep", 0.5}, {"add Toy_sleep_idle*", 0.5},
        {"set Toy_wakeup", 7.5}, {backToIdle, 7.5}},
       0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("trigger " + std::to_string(c.trigger));
    Bedroom r;
    r.settle();
    r.runSequence(c.trigger, c.endAt + 0.5);
    View3* v = r.view;
    expectEvents(r.events("sound"), c.sounds);
    expectEvents(r.events("anim"), c.anims);

    // Asleep in the dark, the tool's props out, its icon away.
    const Sample& asleep = r.at(c.wakeAt - 0.1);
    EXPECT_EQ(asleep.darkness, 255);
    EXPECT_FALSE(asleep.lampLit);
    EXPECT_TRUE(asleep.locked);
    EXPECT_EQ(asleep.triggerOpacity, View3::kInUse);
    EXPECT_EQ(asleep.pacifierAlpha, c.pacifierAsleep);
    EXPECT_EQ(asleep.toyAlpha, c.toyAsleep);
    if (c.trigger != 0) {
      EXPECT_FALSE(asleep.iconShown);
      EXPECT_EQ(asleep.propsShown, c.trigger == View3::kMusic || c.trigger >= View3::kClock);
    }
    // The lamp comes on a quarter second after waking; the night fades away.
    EXPECT_FALSE(r.at(c.wakeAt + 0.2).lampLit);
    EXPECT_TRUE(r.at(c.wakeAt + 0.3).lampLit);
    EXPECT_EQ(r.at(c.wakeAt + 0.55).darkness, 0);
    if (c.trigger != 0) {
      EXPECT_FALSE(r.at(c.tidyAt - 0.05).iconShown);
      EXPECT_TRUE(r.at(c.tidyAt + 0.05).iconShown);
      EXPECT_FALSE(r.at(c.tidyAt + 0.05).propsShown);
    }
    // The end step gives the reward and re-arms the way 0.2 s later.
    EXPECT_TRUE(r.at(c.endAt + 0.15).locked);
    EXPECT_FALSE(r.at(c.endAt + 0.25).locked);
    EXPECT_EQ(r.at(c.endAt + 0.25).triggerOpacity, frame::kArmed);
    EXPECT_EQ(r.at(c.endAt + 0.25).pacifierAlpha, c.pacifierAfter);
    EXPECT_EQ(r.at(c.endAt + 0.25).toyAlpha, c.toyAfter);
    EXPECT_EQ(v->doneCount, 1);
    EXPECT_EQ(r.count("EventParticle1.plist") + r.count("EventParticle2.plist"), 1);
    EXPECT_EQ(v->nextButton->position(), frame::kParked);
    for (int i = 1; i <= View3::kToolCount; ++i) EXPECT_EQ(v->toolsInHand[i]->position(), frame::kParked);
  }
}

TEST(View3, ADroppedPacifierFliesToTheBedAndTheIdleTimersComeBackAfterTheEndStep) {
  Bedroom r;
  r.settle();
  View3* v = r.view;
  r.start(View3::kPacifier);
  EXPECT_FALSE(v->toolActive[View3::kPacifier]);
  r.game.advance(0.45);
  const hop::Vec2 p = v->toolsInHand[View3::kPacifier]->position();
  EXPECT_NEAR(p.x, 575, 8);
  EXPECT_NEAR(p.y, 476, 8);
  r.release(v->dropMarker->position());
  // No giggles or idle animations while the sequence runs; both come back 3 s after the end step.
  const int firstId = r.game.nextSoundId();
  const size_t lines = r.game.traceLines().size();
  r.game.advance(7.0 - 0.45 + 2.9);
  for (const std::string& f : r.game.soundsSince(firstId)) EXPECT_EQ(f.rfind("Char_Happy", 0), std::string::npos) << f;
  r.game.advance(0.2);
  EXPECT_EQ(r.game.soundsSince(firstId).back().rfind("Char_Happy_SFX", 0), 0u);
  int randomAdds = 0;
  for (size_t i = lines; i < r.game.traceLines().size(); ++i) {
    const auto j = nlohmann::json::parse(r.game.traceLines()[i]);
    if (j.value("kind", "") == "anim" && j.value("op", "") == "add" && j.value("t", 0.0) > r.game.time() - 0.5)
      ++randomAdds;
  }
  EXPECT_EQ(randomAdds, 1);
}

// Only the invisible marker under the finger counts, against the bed for tools 1 to 4 and against
// the duck's spot for the duck.
TEST(View3, ADropIsDecidedByTheMarkerUnderTheFinger) {
  struct Case {
    int tool;
    hop::Vec2 finger;
    bool dropped;
  };
  // The bed's target spans y 327 to 567 around (575, 447); the marker is 40 points square.
  const Case cases[] = {
      {View3::kPacifier, {575, 308}, true},  {View3::kPacifier, {575, 306}, false},
      {View3::kMusic, {700, 500}, true},     {View3::kDuck, {700, 500}, false},
      {View3::kDuck, {579, 398}, true},      {View3::kToy, {300, 600}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tool) + (c.dropped ? " dropped" : " kept"));
    Bedroom r;
    r.settle();
    r.press(r.view->toolBacks[c.tool]->position());
    r.move(c.finger);
    EXPECT_EQ(r.view->toolActive[c.tool], !c.dropped);
    EXPECT_TRUE(r.view->touchLocked);
    if (!c.dropped) {
      EXPECT_EQ(r.view->toolsInHand[c.tool]->position(), c.finger);
    }
  }
}

TEST(View3, AToolLetGoOffItsTargetFliesHomeAndEverythingIsUsableAgainAfterSevenTenths) {
  Bedroom r;
  r.settle();
  View3* v = r.view;
  r.press(v->toolBacks[View3::kToy]->position());
  r.move({300, 600});
  // While it is in the hand the other tools and the lamp are dead; the top bar is not.
  r.press(v->toolBacks[View3::kClock]->position());
  r.press(v->lampSwitch->position());
  EXPECT_FALSE(v->toolActive[View3::kClock]);
  EXPECT_EQ(v->lamp->picture(), kLampLit);
  EXPECT_TRUE(v->toolActive[View3::kToy]);
  r.release({300, 600});
  EXPECT_FALSE(v->toolActive[View3::kToy]);

  r.game.advance(0.5 + kFrame);
  EXPECT_EQ(v->toolsInHand[View3::kToy]->position(), frame::kParked);
  EXPECT_TRUE(v->toolIcons[View3::kToy]->isVisible());
  r.tap(v->toolBacks[View3::kClock]->position());
  EXPECT_FALSE(v->toolActive[View3::kClock]);
  EXPECT_TRUE(v->touchLocked);
  r.game.advance(0.7 - 0.5);
  EXPECT_FALSE(v->touchLocked);
  EXPECT_EQ(v->toolBacks[View3::kToy]->opacity(), frame::kArmed);
  EXPECT_EQ(v->doneCount, 0);
  r.press(v->toolBacks[View3::kClock]->position());
  EXPECT_TRUE(v->toolActive[View3::kClock]);
}

TEST(View3, WhileASequenceRunsOnlyTheTopBarAnswers) {
  Bedroom r;
  r.settle();
  View3* v = r.view;
  r.tap(v->lampSwitch->position());
  r.game.advance(1);
  for (int i = 1; i <= View3::kToolCount; ++i) {
    r.press(v->toolBacks[i]->position());
    r.release(v->toolBacks[i]->position());
    EXPECT_FALSE(v->toolActive[i]);
  }
  const int taps = r.game.playCount("Tap Button.mp3");
  r.tap(v->lampSwitch->position());
  EXPECT_EQ(r.game.playCount("Tap Button.mp3"), taps);
  r.game.tapNode(v->gameButton);
  r.game.frames(1);
  EXPECT_EQ(r.game.runningScreenName(), "PlayArea_NewScreen");
}

// The third finished sequence celebrates, whatever the mix; later ones only give the reward.
TEST(View3, TheThirdSequenceCompletesTheLevelOnceAndNextLeadsToLevelFour) {
  const std::vector<int> mixes[] = {{View3::kPacifier, View3::kPacifier, View3::kPacifier}, {0, View3::kDuck, View3::kMusic}};
  for (const std::vector<int>& mix : mixes) {
    SCOPED_TRACE(mix.front());
    Bedroom r;
    View3* v = r.view;
    for (int t : mix) {
      r.settle();
      r.runSequence(t, 0.1);
      r.settle();
    }
    EXPECT_EQ(v->doneCount, 3);
    EXPECT_EQ(r.count("FullSComp.plist"), 0);
    r.game.advance(1.0);
    EXPECT_EQ(r.count("FullSComp.plist"), 1);
    EXPECT_EQ(r.game.playCount("Level Complete particle.mp3"), 1);
    EXPECT_EQ(r.game.playCount("vac_snd_8.mp3") + r.game.playCount("vac_snd_9.mp3"), 1);
    EXPECT_EQ(v->nextButton->position(), frame::kParked);
    r.game.advance(0.5);
    EXPECT_EQ(v->nextButton->position(), (hop::Vec2{700, 950.0f + static_cast<float>(BtnPosI5)}));
    EXPECT_EQ(v->nextButton->opacity(), frame::kArmed);

    r.settle();
    r.runSequence(View3::kToy, 0.1);
    r.settle();
    r.game.advance(2);
    EXPECT_EQ(v->doneCount, 4);
    EXPECT_EQ(r.count("FullSComp.plist"), 1);
    EXPECT_EQ(r.game.playCount("Level Complete particle.mp3"), 1);
    EXPECT_EQ(v->nextButton->position(), (hop::Vec2{700, 950.0f + static_cast<float>(BtnPosI5)}));

    r.game.tapNode(v->nextButton);
    EXPECT_EQ(LEVEL_NO, 4);
    r.game.advance(0.6);
    EXPECT_EQ(r.game.runningScreenName(), "LoadingScreen_Complete");
  }
}

TEST(View3, TheMusicToolSilencesTheBackgroundMusicUntilHalfASecondAfterWaking) {
  for (int music : {1, 0}) {
    SCOPED_TRACE(music);
    Bedroom r(music);
    r.settle();
    r.game.audio().setVolume(soundID, static_cast<float>(music));
    r.start(View3::kMusic);
    r.game.advance(0.5);
    EXPECT_EQ(r.musicVolume(), 0.0f);
    EXPECT_TRUE(r.view->musicTool->isVisible());
    EXPECT_TRUE(r.view->musicParticles->isActive());
    r.game.advance(0.4 + 5.0 + 0.45);
    EXPECT_EQ(r.musicVolume(), 0.0f);
    r.game.advance(0.1);
    // Back to what the sound switch says.
    EXPECT_EQ(r.musicVolume(), static_cast<float>(music));
    EXPECT_FALSE(r.view->musicTool->isVisible());
  }
}

TEST(View3, WithSoundOffEverySoundStartsSilentAndTheCelebrationIsOnlyItsBurst) {
  Bedroom r(0);
  const int firstId = r.game.nextSoundId();
  for (int n = 0; n < 3; ++n) {
    r.settle();
    r.runSequence(View3::kClock, 0.1);
    r.settle();
  }
  r.game.advance(3.5);
  EXPECT_EQ(r.count("FullSComp.plist"), 1);
  EXPECT_EQ(r.game.playCount("Level Complete particle.mp3"), 0);
  EXPECT_EQ(r.game.playCount("Tap Button.mp3"), 0);
  EXPECT_GT(r.game.playCount("ZNV_280721_V3AlarmSFX.mp3"), 0);
  EXPECT_GT(r.game.playCount("ZNV_280721_V3ClockSFX.mp3"), 0);
  EXPECT_GT(r.game.playCount("ZNV_280721_CMNBedSleep2.mp3"), 0);
  bool giggled = false;
  for (const auto& [id, s] : r.game.audio().sounds()) {
    if (id < firstId) continue;
    SCOPED_TRACE(s.file);
    giggled |= s.file.rfind("Char_Happy_SFX", 0) == 0;
    EXPECT_EQ(s.volume, 0.0f);
  }
  EXPECT_TRUE(giggled);
}

TEST(View3, TheBackKeyTwiceWithinItsGuardOpensOneExitPopup) {
  Bedroom r;
  const auto pushes = [&] {
    int n = 0;
    for (const auto& line : r.game.trace("scene")) n += line.value("op", "") == "push";
    return n;
  };
  // Both presses reach the level: the popup's scene only runs from the next frame.
  for (int n = 0; n < 2; ++n) {
    r.game.engine().input().keyPressed(hop::keys::back);
    r.game.engine().input().keyReleased(hop::keys::back);
  }
  r.game.frames(2);
  EXPECT_EQ(pushes(), 1);
  EXPECT_EQ(r.game.trace("scene").back().value("screen", ""), "Ad_Popup");
}

// Leaving the screen in the middle of the alarm clock or the music box: nothing keeps ticking,
// ringing or playing on the next screen, and the background music is back.
TEST(View3, LeavingInTheMiddleOfASequenceTakesItsSoundsAlong) {
  struct Case {
    int tool;
    double after;
    const char* loop;
  };
  for (const Case& c : {Case{View3::kClock, 4.0, "ZNV_280721_V3ClockSFX.mp3"},
                        Case{View3::kClock, 7.0, "ZNV_280721_V3AlarmSFX.mp3"},
                        Case{View3::kMusic, 2.0, "ZNV_280721_V3MusicSFX.mp3"}}) {
    SCOPED_TRACE(c.loop);
    Bedroom r;
    r.settle();
    r.start(c.tool);
    r.game.advance(c.after);
    const std::vector<int> ids = r.game.soundIds(c.loop);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(r.game.audio().state(ids[0])->status, hop::SoundStatus::playing);
    r.game.director().replaceScene(createScreen(Screen::LevelScreen));
    r.game.frames(3);
    EXPECT_EQ(r.game.runningScreenName(), "LevelScreen");
    EXPECT_EQ(r.game.audio().state(ids[0])->status, hop::SoundStatus::stopped);
    EXPECT_EQ(r.musicVolume(), 1.0f);
  }
}
