// Level 2, the bath: layout, the touch lock, the tube and its six taps, lathering, the showers and
// their rinse, the towel, the loop sound, sound at MUSIC 0, the completion and Next.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "activities/bath/view2.h"
#include "app/globals.h"
#include "frame/button_rule.h"
#include "game_harness.h"
#include "level_on_its_own.h"
#include "hop/audio.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/particle_system.h"
#include "hop/progress_bar.h"
#include "hop/skeleton.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "flow/level_table.h"
#include "toolkit/generator_class2.h"

namespace {

constexpr const char* kSoapSound = "ZNV_280721_V2SoapSFX.mp3";
constexpr const char* kTowelSound = "ZNV_280721_V1_Towelrub.mp3";
constexpr const char* kShowerSound = "ZNV_280721_V2ShowerSFX.mp3";
// The middle of the bunny, where the body marker must stand. The tube test compares the two, so a
// marker moved in the view shows up there and not just as rubs that miss.
constexpr hop::Vec2 kBody{395, 410};

// Level 2 running on its own, straight after launch; positions below are in the level layer's
// space and are turned into screen points the way a finger would touch them.
struct Bath : LevelOnItsOwn<View2> {
  using LevelOnItsOwn::LevelOnItsOwn;

  // Frames until the screen has re-armed itself after an action.
  void settle() {
    game.frames(1);
    game.advanceUntil([this] { return !view->touchLocked; }, 5);
  }
  // `n` moves of the finger that put the working point on the bunny (wobbling a little, so every
  // one is a move).
  void rubBody(int n, hop::Vec2 offset = {0, 0}) {
    // The same reversal as in level 1: the finger goes to the body minus the offset, so that the
    // tool's working point lands on the body.
    for (int i = 0; i < n; ++i) move(kBody - offset + hop::Vec2{(i % 2) ? 0.5f : -0.5f, 0});
  }
  // Picks up the tool on back n, rubs until the step ends (or `maxRubs`), lifts the finger.
  void rubStep(int back, int step, hop::Vec2 offset = {0, 0}, int maxRubs = 200) {
    press(view->toolBacks[back]->position());
    // The drag ends by itself on the last rub, which makes rubbing() false and stops the loop
    // before the step number has changed. The 200 is above the 91 rubs of lathering and the 123 of
    // drying. If the pick-up was refused, the loop doesn't run at all.
    for (int i = 0; i < maxRubs && view->taskStep == step && rubbing(); ++i) rubBody(1, offset);
    release(kBody);
  }
  // The tube is left out because it is carried to a place and not rubbed; tests that need it look
  // at dragTube as well.
  bool rubbing() const { return view->dragTool2 || view->dragTool3 || view->dragTowel1 || view->dragTowel2; }
  // Taps the shower and waits until the next step is armed (its hint shows).
  void tapShower() {
    tap(view->shower->position());
    // Waits for the hint and not for the lock, since the rinse alone takes about 4 seconds. The
    // limit of 8 leaves room for that.
    game.advanceUntil([this] { return hint() != nullptr; }, 8);
  }
  // Waits until the water has run down the bunny (the drops show).
  void waitForDrops() {
    // Looking at one drop is enough, as the drops become visible together; the rinse test checks
    // the whole set.
    game.advanceUntil([this] { return view->waterDrops[0]->opacity() == 255; }, 5);
  }

  // Plays the bath forward by touch, like its counterpart in level 1: blocks whose step is already
  // reached are skipped, so their order must be that of the level. The order is not that of the
  // tool backs, as the towel on back 3 is used before the brush on back 2.
  void toStep(int step) {
    settle();
    if (view->taskStep < step) {
      press(view->toolBacks[0]->position());
      move(view->tubeTarget->position());
      release(view->tubeTarget->position());
      settle();
    }
    // The number of taps is not repeated here. The view leaves this step after the sixth one, and
    // that ends the loop.
    while (view->taskStep == View2::kTapTube && view->taskStep < step) {
      tap(view->toolsInHand[0]->position());
      settle();
    }
    if (view->taskStep < step) {
      rubStep(1, View2::kLatherSponge, View2::kSpongeOffset);
      settle();
    }
    if (view->taskStep < step) tapShower();
    if (view->taskStep < step) {
      // The shower can be turned off before the drops are visible. The towel has to find them at
      // 255, so the helper lets the water run down first.
      waitForDrops();
      tapShower();
    }
    if (view->taskStep < step) {
      rubStep(3, View2::kDryTowel);
      settle();
    }
    if (view->taskStep < step) {
      rubStep(2, View2::kLatherBrush);
      settle();
    }
    if (view->taskStep < step) tapShower();
    if (view->taskStep < step) {
      waitForDrops();
      tapShower();
    }
    ASSERT_EQ(game.runningScreenName(), "View2");
    ASSERT_EQ(view->taskStep, step);
    ASSERT_FALSE(view->touchLocked);
  }

  float slotAlpha(const std::string& name) const {
    const hop::Slot* slot = view->character->findSlot(name);
    // A name that doesn't exist gives -1, so a misspelt slot fails a check for 0 and is not taken
    // for an invisible one.
    return slot ? slot->color.a : -1;
  }
  float progress() const { return view->progressBar->percentage(); }
  // Animation names queued or set on the bunny since trace line `from`.
  std::vector<std::string> animations(size_t from, const char* op) const {
    // The start is an index into the animation lines of the trace, taken with animLines() before
    // the action. The op tells animations that were set at once from those that were queued.
    std::vector<std::string> out;
    const auto lines = game.trace("anim");
    for (size_t i = from; i < lines.size(); ++i)
      if (lines[i].value("op", "") == op) out.push_back(lines[i].value("name", ""));
    return out;
  }
  size_t animLines() const { return game.trace("anim").size(); }

};

}  // namespace

TEST(View2, BuildsTheBathroomWithTheBunnyAndTheToolsAlongTheBottom) {
  Bath b;
  View2* v = b.view;
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->tag(), 1000);
  EXPECT_EQ(v->background->picture(), "ZNV_280721_V2BG.png");
  EXPECT_EQ(v->showerHandle->position(), (hop::Vec2{679, 630}));
  EXPECT_EQ(v->shower->position(), (hop::Vec2{406, 883}));
  EXPECT_EQ(v->character->baseName(), "KX280721_B_" + std::to_string(CHARACTER_NO));
  EXPECT_EQ(v->character->position(), (hop::Vec2{398, 54}));
  EXPECT_EQ(v->character->current(1)->name(), "Idle_eb_bath_eyr");
  // Slot names count from 1, while the level arrays of the view count from 0: foamLevels[5]
  // belongs to part 6. The four name patterns are the layers that must be invisible at the start.
  for (int k = 1; k <= View2::kBodyParts; ++k)
    for (const char* slot : {"S_%d", "S_b_%d", "So_b_%d", "Wd_%d"}) {
      char name[16];
      std::snprintf(name, sizeof name, slot, k);
      EXPECT_EQ(b.slotAlpha(name), 0) << name;
    }
  EXPECT_EQ(b.slotAlpha("Ice-Bag1"), 0);
  EXPECT_EQ(v->showerParticles->position(), (hop::Vec2{401, 951}));
  EXPECT_FALSE(v->showerParticles->isActive());

  for (int i = 0; i < View2::kToolCount; ++i) {
    // The backs stand 160 apart starting at x 140, so index 3 is at 620.
    EXPECT_EQ(v->toolBacks[i]->position(), (hop::Vec2{140 + 160.0f * i, -54})) << i;
    // Each icon is a child of its back, so its position is in the back's own space and must equal
    // that back's centre.
    EXPECT_EQ(v->toolIcons[i]->parent(), v->toolBacks[i]);
    EXPECT_EQ(v->toolIcons[i]->position(), Gen.GetCenter(v->toolBacks[i]));
    EXPECT_EQ(v->toolsInHand[i]->position(), frame::kParked);
  }
  EXPECT_EQ(v->toolsInHand[3]->picture(), "ZNV_280721_V2UTool4.png");
  EXPECT_EQ(v->tubeTarget->position(), (hop::Vec2{265, 761}));
  EXPECT_FALSE(v->tubeTarget->isVisible());
  EXPECT_FLOAT_EQ(v->progressBack->positionY(), 1820);  // tall layout: 1700 + 120
  EXPECT_FLOAT_EQ(v->progressBack->scale(), 0.7f);
  EXPECT_EQ(b.progress(), 0);
  // The first marker goes with the tool in hand and the second stays on the bunny. A rub counts
  // when the two meet.
  EXPECT_EQ(v->rubMarker, v->closeMarkers[0]);
  EXPECT_EQ(v->bodyMarker, v->closeMarkers[1]);
  EXPECT_EQ(v->nextButton->position(), frame::kParked);
  EXPECT_EQ(v->animationNames,
            (std::vector<std::string>{"Idle_bath", "Idle_eb_bath", "Laugh_bath", "Look_down_bath", "Random_bath"}));

  // The drops drip from the start but stay invisible: each runs 25 down and starts again.
  const hop::Vec2 first{220, 813};
  for (const hop::Sprite* drop : v->waterDrops) {
    EXPECT_EQ(drop->opacity(), 0);
    EXPECT_EQ(drop->numberOfRunningActions(), 1);
  }
  EXPECT_LE((v->waterDrops[0]->position() - first).length(), 1);
  EXPECT_EQ(v->waterDrops[43]->positionX(), 415);
  // After 0.5 s the first drop must have fallen more than 10. After 1.1 s it must still be no
  // lower than 813 - 25 = 788, which shows that the fall starts again from the top and doesn't add
  // up.
  b.game.advance(0.5);
  EXPECT_LT(v->waterDrops[0]->positionY(), first.y - 10);
  b.game.advance(0.6);
  EXPECT_GE(v->waterDrops[0]->positionY(), first.y - 25);
}

TEST(View2, NothingIsPickedUpDuringTheFirstThreeQuartersOfASecondThenTheTubeIsHinted) {
  Bath b;
  View2* v = b.view;
  // A complete carry is tried under the lock, from the press to the target and the release. It
  // must leave no drag, no sound and no hint.
  b.press(v->toolBacks[0]->position());
  b.move(v->tubeTarget->position());
  b.release(v->tubeTarget->position());
  EXPECT_FALSE(v->dragTube);
  EXPECT_EQ(b.game.playCount("Tap Button.mp3"), 0);
  EXPECT_EQ(b.hint(), nullptr);

  EXPECT_TRUE(b.game.advanceUntil([v] { return !v->touchLocked; }, 0.77));
  // 0.75 s of lock and two frames make about 0.783 s, with a little more than one frame of
  // tolerance.
  EXPECT_NEAR(b.game.time(), 0.75 + 2.0 / 60, 0.02);
  EXPECT_EQ(v->toolBacks[0]->opacity(), View2::kArmed);
  // Just the tube is armed at first. The other backs have a value of their own, kIdle, which
  // differs from a tool that has been used.
  for (int i = 1; i < View2::kToolCount; ++i) EXPECT_EQ(v->toolBacks[i]->opacity(), View2::kIdle);
  ASSERT_NE(b.hint(), nullptr);
  b.game.advance(0.8);
  EXPECT_NEAR((b.hint()->position() - v->tubeTarget->position()).length(), 0, 1);
}

TEST(View2, TheTubeGoesToTheHeadAndEachTapPutsCreamOnTheNextBodyPart) {
  Bath b;
  b.settle();
  View2* v = b.view;
  hop::Sprite* tube = v->toolsInHand[0];
  b.press(v->toolBacks[0]->position());
  EXPECT_TRUE(v->dragTube);
  EXPECT_EQ(v->toolBacks[0]->opacity(), View2::kUsed);
  EXPECT_FALSE(v->toolIcons[0]->isVisible());
  b.move({600, 400});
  EXPECT_NEAR((tube->position() - hop::Vec2{600, 400}).length(), 0, 0.01);
  b.move(v->tubeTarget->position());
  // As with the sprayer in level 1, reaching the target ends the drag. The tube then flies to its
  // own resting place near the head, which is not the target's position.
  EXPECT_FALSE(v->dragTube);
  b.release(v->tubeTarget->position());
  b.game.advance(0.55);
  EXPECT_EQ(tube->position(), (hop::Vec2{316, 687}));
  b.settle();
  EXPECT_EQ(v->taskStep, View2::kTapTube);
  EXPECT_EQ(tube->opacity(), View2::kArmed);
  EXPECT_EQ(v->bodyMarker->position(), kBody);

  // Where the tube stands after each tap, ready for the next part. The last two entries are equal:
  // after the sixth tap there is no further part to go to.
  const hop::Vec2 after[] = {{585, 736}, {449, 405}, {451, 114}, {370, -7}, {531, -7}, {531, -7}};
  for (int tap = 1; tap <= 6; ++tap) {
    SCOPED_TRACE("tap " + std::to_string(tap));
    const int first = b.game.nextSoundId();
    b.tap(tube->position());
    EXPECT_EQ(v->creamTaps, tap);
    EXPECT_EQ(tube->picture(), "ZNV_280721_V2UTool11.png");
    // Tap n shows the cream of part n, and the next part must still be bare, so a tap that covers
    // two parts fails.
    EXPECT_EQ(b.slotAlpha("S_" + std::to_string(tap)), 1);
    if (tap < 6) {
      EXPECT_EQ(b.slotAlpha("S_" + std::to_string(tap + 1)), 0);
    }
    EXPECT_EQ(b.game.soundsSince(first), (std::vector<std::string>{"Tap Button.mp3", "ZNV_280721_V2TubeCreamSFX.mp3"}));
    // A second tap while this one is under way does nothing.
    b.tap(tube->position());
    // The first tap made two sounds, so a count that is still 2 shows that the second tap was
    // ignored.
    EXPECT_EQ(b.game.soundsSince(first).size(), 2u);
    b.game.advance(0.32);
    EXPECT_EQ(tube->picture(), "ZNV_280721_V2UTool1.png");
    if (tap < 6) {
      b.settle();
      EXPECT_EQ(tube->position(), after[tap - 1]);
      EXPECT_EQ(tube->opacity(), View2::kArmed);
    } else {
      // It gets there and at once goes on towards its back.
      float furthest = 0;
      // The tube returns to its back at x 140 without stopping, so waiting would miss the place.
      // The largest x over 40 frames is kept instead, and the tolerance of 14 allows for a frame
      // that doesn't fall on the turning point.
      for (int f = 0; f < 40; ++f) {
        b.game.frames(1);
        furthest = std::max(furthest, tube->positionX());
      }
      EXPECT_NEAR(furthest, after[5].x, 14);
      // The count is cleared with the sixth tap.
      EXPECT_EQ(v->creamTaps, 0);
    }
  }
  // After the sixth it goes back to its back and the sponge is next, with the bar in view.
  b.game.advance(0.55);
  EXPECT_EQ(tube->position(), frame::kParked);
  EXPECT_TRUE(v->toolIcons[0]->isVisible());
  EXPECT_EQ(v->taskStep, View2::kLatherSponge);
  EXPECT_EQ(v->toolBacks[1]->opacity(), View2::kArmed);
  EXPECT_EQ(v->toolBacks[0]->opacity(), View2::kUsed);
  EXPECT_NEAR(v->progressBack->positionY(), 1020, 0.01);
  // The body marker is stretched for the rubbing so that it covers most of the bunny. It goes back
  // to scale 3 when the lathering ends.
  EXPECT_FLOAT_EQ(v->bodyMarker->scaleX(), 7);
  EXPECT_FLOAT_EQ(v->bodyMarker->scaleY(), 14);
}

TEST(View2, ADroppedTubeGoesBackAndTheStepIsArmedAgain) {
  Bath b;
  b.settle();
  View2* v = b.view;
  b.press(v->toolBacks[0]->position());
  b.move({600, 300});
  b.release({600, 300});
  EXPECT_FALSE(v->dragTube);
  b.game.advance(0.55);
  EXPECT_EQ(v->toolsInHand[0]->position(), frame::kParked);
  EXPECT_TRUE(v->toolIcons[0]->isVisible());
  // Home but not armed yet: the back shows as used until the step starts again about 0.2 s later.
  EXPECT_EQ(v->toolBacks[0]->opacity(), View2::kUsed);
  b.game.advance(0.2);
  EXPECT_EQ(v->taskStep, View2::kBringTube);
  EXPECT_EQ(v->toolBacks[0]->opacity(), View2::kArmed);
  EXPECT_NE(b.hint(), nullptr);
}

TEST(View2, LatheringTakesNinetyOneRubsAndKeepsWhatWasDoneWhenTheFingerLifts) {
  struct Case {
    int step;
    int back;
    hop::Vec2 offset;
    const char* foamSlot;
    int next;
  };
  // Both lathering steps follow the same rules but differ in tool, offset and foam layer. The
  // offset belongs to the sponge; the brush works under the finger.
  for (const Case& c : {Case{View2::kLatherSponge, 1, View2::kSpongeOffset, "S_b_", View2::kShowerOn},
                        Case{View2::kLatherBrush, 2, {0, 0}, "So_b_", View2::kShowerOnAgain}}) {
    SCOPED_TRACE("step " + std::to_string(c.step));
    Bath b;
    b.toStep(c.step);
    View2* v = b.view;
    hop::Sprite* tool = v->toolsInHand[c.back];
    // The brush step comes after the sponge, which has already played this sound, so the count is
    // compared with what it was before.
    const int soapBefore = b.game.playCount(kSoapSound);
    b.press(v->toolBacks[c.back]->position());
    EXPECT_EQ(v->character->current(1)->name(), "Idle_eb_bath");
    b.move({600, 900});  // off the bunny: no rub
    EXPECT_EQ(tool->position(), (hop::Vec2{600, 900}));
    EXPECT_EQ(v->rubMarker->position(), (hop::Vec2{600, 900} + c.offset));
    EXPECT_EQ(b.progress(), 0);
    b.rubBody(40, c.offset);
    // Each rub adds 1 to the bar and 0.01 to the foam of each part, so 40 rubs give 40 and 0.4.
    // The sponge also takes 0.01 from the cream, which leaves 0.6; the brush comes when there is
    // no cream to remove.
    EXPECT_FLOAT_EQ(b.progress(), 40);
    EXPECT_NEAR(v->foamLevels[5], 0.4, 1e-5);
    EXPECT_NEAR(b.slotAlpha(std::string(c.foamSlot) + "3"), 0.4, 1e-5);
    if (c.back == 1) {
      EXPECT_NEAR(v->creamLevels[0], 0.6, 1e-5);
      EXPECT_NEAR(b.slotAlpha("S_1"), 0.6, 1e-5);
    }
    EXPECT_EQ(b.game.playCount(kSoapSound), soapBefore + 1);  // one loop sound for all the rubs
    // The id is kept before the finger lifts, so that the state can be checked for this very sound
    // afterwards.
    const int soap = v->loopSoundId;
    b.release(kBody);
    EXPECT_EQ(b.game.audio().state(soap)->status, hop::SoundStatus::stopped);
    b.settle();
    EXPECT_EQ(v->taskStep, c.step);
    EXPECT_FLOAT_EQ(b.progress(), 40);
    EXPECT_NEAR(v->foamLevels[0], 0.4, 1e-5);

    b.press(v->toolBacks[c.back]->position());
    b.rubBody(50, c.offset);
    EXPECT_TRUE(v->dragTool2 || v->dragTool3);
    // 40 + 50 rubs should make 0.9, but the float sum stays just below it and the step goes on.
    // The 91st rub passes the limit, and then the bar is set to 100, the foam to 1 and the cream
    // to 0.
    EXPECT_LT(v->foamLevels[0], 0.9f);
    b.rubBody(1, c.offset);  // the 91st
    EXPECT_FALSE(v->dragTool2 || v->dragTool3);
    EXPECT_EQ(b.progress(), 100);
    EXPECT_EQ(b.slotAlpha(std::string(c.foamSlot) + "6"), 1);
    if (c.back == 1) {
      EXPECT_EQ(b.slotAlpha("S_4"), 0);
    }
    EXPECT_FLOAT_EQ(v->bodyMarker->scale(), 3);
    EXPECT_EQ(v->loopSoundPlaying, 0);
    b.release(kBody);
    b.game.advance(0.55);
    EXPECT_EQ(b.progress(), 0);  // the bar went up and was emptied
    EXPECT_NEAR(v->progressBack->positionY(), 1820, 0.01);
    EXPECT_EQ(tool->position(), frame::kParked);
    b.settle();
    EXPECT_EQ(v->taskStep, c.next);
    EXPECT_EQ(v->toolBacks[c.back]->opacity(), View2::kUsed);
  }
}

TEST(View2, TheRinseCannotBeHurriedAndTheDropsShowWhenTheWaterHasRunDown) {
  Bath b;
  b.toStep(View2::kShowerOn);
  View2* v = b.view;
  const int first = b.game.nextSoundId();
  b.tap(v->shower->position());
  EXPECT_EQ(v->shower->opacity(), View2::kShowerRunning);
  EXPECT_EQ(b.game.soundsSince(first), (std::vector<std::string>{"Tap Button.mp3", kShowerSound}));
  EXPECT_EQ(v->loopSoundId, b.game.soundIds(kShowerSound)[0]);
  // The shower keeps its sound id in the same field as the rubbing sounds but leaves the playing
  // flag at 0.
  EXPECT_EQ(v->loopSoundPlaying, 0);
  b.game.frames(1);
  EXPECT_TRUE(v->showerParticles->isActive());

  // Seventeen rinses (after 0.5 s, then every 0.2 s) leave some foam; taps change nothing meanwhile.
  b.game.advance(0.5 + 17 * 0.2 + 0.05);
  EXPECT_GT(v->bubbleLevel, 0.1f);
  EXPECT_NEAR(b.slotAlpha("S_b_2"), v->bubbleLevel, 1e-6);
  b.tap(v->shower->position());
  EXPECT_EQ(v->shower->opacity(), View2::kShowerRunning);
  EXPECT_EQ(v->taskStep, View2::kShowerOn);
  b.game.advance(0.2);
  // The level was above 0.1 after seventeen rinses and must be exactly 0 after the next one, so
  // the last of the foam goes in one step.
  EXPECT_EQ(v->bubbleLevel, 0);
  EXPECT_EQ(b.slotAlpha("S_b_1"), 0);
  EXPECT_EQ(v->character->current(1)->name(), "Water_d_bath");
  EXPECT_EQ(v->waterDrops[0]->opacity(), 0);
  b.game.advance(0.35);
  // The shower can be turned off before the running water animation has ended, so the step changes
  // while the drops are still invisible.
  EXPECT_EQ(v->shower->opacity(), View2::kShowerArmedOff);
  EXPECT_EQ(v->taskStep, View2::kShowerOff);
  // The length is read from the animation, so the test follows a changed skeleton. 0.35 s of it
  // has already passed.
  const float waterDown = v->character->findAnimation("Water_d_bath")->duration();
  b.game.advance(waterDown - 0.35);
  for (const hop::Sprite* drop : v->waterDrops) EXPECT_EQ(drop->opacity(), 255);
  EXPECT_EQ(b.slotAlpha("Wd_3"), 0);
  EXPECT_TRUE(v->showerParticles->isActive());  // the water runs until the child turns it off

  // Off: the sound stops, the levels start again and the bar comes back for the towel.
  v->foamLevels[2] = 0.5f;
  b.tap(v->shower->position());
  EXPECT_EQ(v->shower->opacity(), View2::kShowerStopped);
  EXPECT_EQ(b.game.audio().state(b.game.soundIds(kShowerSound)[0])->status, hop::SoundStatus::stopped);
  EXPECT_FALSE(v->showerParticles->isActive());
  for (int k = 0; k < View2::kBodyParts; ++k) {
    // These are the starting values for the next lathering: no foam, full cream. Foam left over
    // would make the brush finish early.
    EXPECT_EQ(v->foamLevels[k], 0);
    EXPECT_EQ(v->creamLevels[k], 1);
  }
  b.game.advance(0.55);
  EXPECT_NEAR(v->progressBack->positionY(), 1020, 0.01);
  EXPECT_EQ(v->taskStep, View2::kDryTowel);
  EXPECT_EQ(v->toolBacks[3]->opacity(), View2::kArmed);
}

TEST(View2, TheTowelTakesOneHundredTwentyThreeRubsAndTestsDropOneOnly) {
  {  // one game at a time
    Bath b;
    b.toStep(View2::kDryTowel);
    View2* v = b.view;
    b.press(v->toolBacks[3]->position());
    EXPECT_TRUE(v->dragTowel1);
    EXPECT_EQ(v->toolBacks[3]->opacity(), View2::kUsed);
    // Each rub takes 2 from every drop and adds 0.78 to the bar. 122 rubs leave 255 - 244 = 11 and
    // a bar of 95.16, and the towel is still in hand.
    b.rubBody(122);
    EXPECT_TRUE(v->dragTowel1);
    for (const hop::Sprite* drop : v->waterDrops) EXPECT_EQ(drop->opacity(), 255 - 2 * 122);
    EXPECT_NEAR(b.progress(), 122 * 0.78, 1e-3);
    EXPECT_EQ(b.game.playCount(kTowelSound), 1);
    // The 123rd rub would leave 9, which counts as dry: the drops go to 0 and the bar from 95.94
    // to 100.
    b.rubBody(1);
    EXPECT_FALSE(v->dragTowel1);
    for (const hop::Sprite* drop : v->waterDrops) EXPECT_EQ(drop->opacity(), 0);
    EXPECT_EQ(b.progress(), 100);
    EXPECT_EQ(b.game.audio().state(v->loopSoundId)->status, hop::SoundStatus::stopped);
    b.release(kBody);
    // The bar goes up, is emptied and comes back for the brush.
    b.game.advance(1.3);
    EXPECT_EQ(b.progress(), 0);
    EXPECT_NEAR(v->progressBack->positionY(), 1020, 0.01);
    b.settle();
    EXPECT_EQ(v->taskStep, View2::kLatherBrush);
    EXPECT_EQ(v->toolBacks[2]->opacity(), View2::kArmed);
    // The used towel's back does not react any more.
    EXPECT_EQ(v->toolBacks[3]->opacity(), View2::kUsed);
    b.press(v->toolBacks[3]->position());
    EXPECT_FALSE(v->dragTowel1 || v->dragTowel2);
    b.release(v->toolBacks[3]->position());
  }
  // Drying looks at drop 1 alone: wet elsewhere, but with drop 1 dry nothing is rubbed.
  Bath c;
  c.toStep(View2::kDryTowel);
  // 9 is the value at which the 123rd rub ends the drying, so drop 1 is dry for the view while the
  // others are at 255.
  c.view->waterDrops[0]->setOpacity(9);
  c.press(c.view->toolBacks[3]->position());
  c.rubBody(5);
  EXPECT_EQ(c.view->waterDrops[1]->opacity(), 255);
  EXPECT_EQ(c.progress(), 0);
  EXPECT_EQ(c.game.playCount(kTowelSound), 0);
}

TEST(View2, TheSecondDryingIsTheTowelArmedAt252AndEndsTheBath) {
  Bath b;
  b.toStep(View2::kDryTowelAgain);
  View2* v = b.view;
  // The second drying has its own pair of opacities for armed and used. They tell the view which
  // of the two towel steps a press on the same back belongs to.
  EXPECT_EQ(v->toolBacks[3]->opacity(), View2::kTowelArmedAgain);
  EXPECT_EQ(v->shower->opacity(), View2::kShowerDone);
  b.press(v->toolBacks[3]->position());
  EXPECT_TRUE(v->dragTowel2);
  EXPECT_FALSE(v->dragTowel1);
  EXPECT_EQ(v->toolBacks[3]->opacity(), View2::kTowelUsedAgain);
  b.rubBody(60);
  b.release(kBody);  // interrupted: drops and bar stay, the same step is armed again
  b.settle();
  EXPECT_EQ(v->taskStep, View2::kDryTowelAgain);
  // 60 rubs take 120 from each drop and bring the bar to 46.8. Both are kept, so 63 more rubs must
  // be enough.
  EXPECT_EQ(v->waterDrops[10]->opacity(), 255 - 120);
  EXPECT_NEAR(b.progress(), 60 * 0.78, 1e-3);
  EXPECT_EQ(v->toolBacks[3]->opacity(), View2::kTowelArmedAgain);

  const size_t anims = b.animLines();
  b.press(v->toolBacks[3]->position());
  b.rubBody(63);
  EXPECT_FALSE(v->dragTowel2);
  // 95.94. The first drying fills the bar at its end, the second leaves it where the rubs brought
  // it.
  EXPECT_NEAR(b.progress(), 123 * 0.78, 1e-3);  // not filled to 100
  EXPECT_EQ(v->character->current(1)->name(), "Jump_bath");
  // The trace is checked as well as the current animation: the jump must be set directly and be
  // the last one set, not queued behind an idle.
  const auto set = b.animations(anims, "set");
  ASSERT_FALSE(set.empty());
  EXPECT_EQ(set.back(), "Jump_bath");
  b.release(kBody);
  EXPECT_EQ(v->toolBacks[3]->opacity(), View2::kTowelUsedAgain);

  // Towel back (0.5 s), 1.0 s to the celebration, 1.5 s to Next.
  b.game.advance(1.45);
  EXPECT_TRUE(b.effects("FullSComp.plist").empty());
  b.game.advance(0.1);
  const auto burst = b.effects("FullSComp.plist");
  ASSERT_EQ(burst.size(), 1u);
  EXPECT_EQ(burst[0]->position(), (hop::Vec2{384, 512}));
  EXPECT_EQ(burst[0]->localZOrder(), 500);
  EXPECT_EQ(b.game.playCount("vac_snd_8.mp3") + b.game.playCount("vac_snd_9.mp3"), 1);
  EXPECT_EQ(b.game.playCount("Level Complete particle.mp3"), 1);
  EXPECT_EQ(v->nextButton->position(), frame::kParked);
  b.game.advance(0.5);
  EXPECT_EQ(v->nextButton->position(), (hop::Vec2{700, 1070}));
  EXPECT_EQ(v->nextButton->opacity(), frame::kArmed);
  EXPECT_EQ(b.progress(), 0);
  EXPECT_NEAR(v->progressBack->positionY(), 1820, 0.01);
  // No tool may be left armed once the level is done, or it could be picked up beside the Next
  // button.
  for (const hop::Sprite* back : v->toolBacks) EXPECT_NE(back->opacity(), View2::kArmed);
  // The towel's back, used up at 251, does not react any more either.
  b.press(v->toolBacks[3]->position());
  EXPECT_FALSE(v->dragTowel1 || v->dragTowel2);
  b.release(v->toolBacks[3]->position());

  b.game.tapNode(v->nextButton);
  EXPECT_EQ(LEVEL_NO, 3);
  b.game.advance(0.6);
  EXPECT_EQ(b.game.runningScreenName(), "LoadingScreen_Complete");
}

TEST(View2, WithSoundOffToolSoundsStartSilentlyAndButtonSoundsStayAway) {
  Bath b(0);
  b.toStep(View2::kDryTowelAgain);
  // toStep stops before the second drying, so it is done here to reach the celebration, whose
  // sounds are checked too.
  b.rubStep(3, View2::kDryTowelAgain);
  b.game.advance(3.5);
  for (const char* file : {kShowerSound, kSoapSound, kTowelSound, "ZNV_280721_V2TubeCreamSFX.mp3"}) {
    SCOPED_TRACE(file);
    const std::vector<int> ids = b.game.soundIds(file);
    ASSERT_FALSE(ids.empty());
    // The same two kinds of silence as in level 1: these sounds run at volume 0, the ones below
    // are not started.
    for (int id : ids) EXPECT_FLOAT_EQ(b.game.audio().state(id)->volume, 0.0f);
  }
  for (const char* file : {"Tap Button.mp3", "entry_sfx.mp3", "exit_sfx.mp3", "vac_snd_8.mp3", "vac_snd_9.mp3",
                           "Level Complete particle.mp3"})
    EXPECT_EQ(b.game.playCount(file), 0) << file;
  EXPECT_EQ(b.effects("FullSComp.plist").size(), 1u);
  EXPECT_NE(b.view->nextButton->position(), frame::kParked);
}

TEST(View2, TheIdleAnimationsPauseWhileTheBunnyIsWashedAndComeBackAfterEachStep) {
  Bath b;
  View2* v = b.view;
  // Counts the queued animations whose name is one of the view's idle ones. Animations that are
  // set directly, such as the jump, are not counted.
  auto randomOnes = [&](size_t from) {
    int n = 0;
    for (const std::string& name : b.animations(from, "add"))
      for (const std::string& idle : v->animationNames) n += name == idle;
    return n;
  };
  size_t from = b.animLines();
  // An idle is queued about every 3 seconds, so 6.1 s holds two of them. The waits of a little
  // over 3 s below would hold one, which makes a count of 0 mean that they are paused.
  b.game.advance(6.1);
  EXPECT_EQ(randomOnes(from), 2);

  // The tube on the head stops them until the sixth tap.
  b.press(v->toolBacks[0]->position());
  b.move(v->tubeTarget->position());
  b.release(v->tubeTarget->position());
  from = b.animLines();
  b.game.advance(3.1);
  EXPECT_EQ(randomOnes(from), 0);
  b.settle();
  for (int tap = 0; tap < 6; ++tap) {
    b.tap(v->toolsInHand[0]->position());
    b.settle();
  }
  // A new mark, taken after the sixth tap, so that just the idles after the restart are counted.
  from = b.animLines();
  b.game.advance(3.05);
  EXPECT_EQ(randomOnes(from), 1);

  // Taking the sponge stops them again.
  b.press(v->toolBacks[1]->position());
  // Marked after the press, because taking the sponge itself puts Idle_eb_bath on the bunny, and
  // that is one of the counted names.
  from = b.animLines();
  b.game.advance(3.1);
  EXPECT_EQ(randomOnes(from), 0);
  b.release(kBody);
}

TEST(View2, TheLevelTableOpensTheBath) {
  GameHarness game;
  game.frames(1);
  // The other tests start the view on its own. This one goes through the level table, so it fails
  // if number 2 leads to another screen.
  ASSERT_TRUE(replaceWithLevel(2));
  game.frames(2);
  EXPECT_EQ(game.runningScreenName(), "View2");
}

TEST(View2, TapsAtTheWrongMomentAndASecondFingerChangeNothing) {
  // Each case: the step reached, then a tap on something that is not armed in it.
  struct Case {
    int step;
    const char* what;
  };
  for (const Case& c : {Case{View2::kBringTube, "shower"}, Case{View2::kBringTube, "sponge"},
                        Case{View2::kTapTube, "tube back"}, Case{View2::kLatherSponge, "towel"},
                        Case{View2::kLatherSponge, "shower"}, Case{View2::kShowerOff, "towel"},
                        Case{View2::kLatherBrush, "sponge"}}) {
    SCOPED_TRACE(std::string("step ") + std::to_string(c.step) + ", " + c.what);
    Bath b;
    b.toStep(c.step);
    View2* v = b.view;
    const std::string what = c.what;
    // The cast gives the branches a common type, since the shower and the tool backs are reached
    // through different members. A name not listed here means the towel.
    const hop::Node* node = what == "shower"      ? static_cast<const hop::Node*>(v->shower)
                            : what == "sponge"    ? v->toolBacks[1]
                            : what == "tube back" ? v->toolBacks[0]
                                                  : v->toolBacks[3];
    // The shower's opacity depends on the step, so it is compared with its value before the tap
    // and not with a fixed one.
    const int shower = v->shower->opacity();
    const int first = b.game.nextSoundId();
    b.tap(node->position());
    // The wait lets a delayed reaction show itself. A refused tap must not even make the tap
    // sound.
    b.game.advance(0.8);
    EXPECT_EQ(v->taskStep, c.step);
    EXPECT_FALSE(b.rubbing() || v->dragTube);
    EXPECT_EQ(v->shower->opacity(), shower);
    EXPECT_TRUE(b.game.soundsSince(first).empty());
  }

  // With the sponge in hand a second finger picks up nothing; its lift ends the drag like the
  // first finger's would.
  Bath b;
  b.toStep(View2::kLatherSponge);
  View2* v = b.view;
  b.press(v->toolBacks[1]->position());
  b.rubBody(10, View2::kSpongeOffset);
  b.press(v->toolBacks[3]->position());
  EXPECT_TRUE(v->dragTool2);
  EXPECT_FALSE(v->dragTowel1);
  // The towel's back still shows kIdle, so the second press changed nothing while the sponge was
  // in hand.
  EXPECT_EQ(v->toolBacks[3]->opacity(), View2::kIdle);
  b.release(v->toolBacks[3]->position());
  EXPECT_FALSE(v->dragTool2);
  b.settle();
  EXPECT_EQ(v->taskStep, View2::kLatherSponge);
  // The ten rubs made before the lift are still on the bar, and the sponge step is armed again.
  EXPECT_FLOAT_EQ(b.progress(), 10);
}
