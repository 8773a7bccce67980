// Level 5, the doctor: layout, the step machine (one armed thing, the touch lock, fly-backs), each
// tool's working point, the tweezers and tray, the ice bag, the x-ray puzzle, the ointment and the
// row swap, the thermometer, the syringe, the tablet, the water timeline, sound off and Next.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "activities/doctor/view5.h"
#include "app/globals.h"
#include "frame/button_rule.h"
#include "game_harness.h"
#include "level_on_its_own.h"
#include "hop/audio.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/label.h"
#include "hop/layer.h"
#include "hop/particle_system.h"
#include "hop/skeleton.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "menus/loading_screen_complete.h"
#include "toolkit/generator_class2.h"

namespace {

// Each offset runs from the finger to the tool's working point. To put that point on a target, the
// finger goes to the target minus the offset; adding it instead would miss by twice the offset.
constexpr hop::Vec2 kTweezersTip = View5::kTweezersTip;
constexpr hop::Vec2 kNozzle = View5::kNozzle;
constexpr hop::Vec2 kThermometerTip = View5::kThermometerTip;

// Level 5 running on its own, straight after launch; positions below are in the level layer's space
// and are turned into screen points the way a finger would touch them.
struct Clinic : LevelOnItsOwn<View5> {
  using LevelOnItsOwn::LevelOnItsOwn;
  // Frames until the screen has re-armed itself after an action.
  void settle() {
    // One frame runs before the lock is polled, so the action just released can move on first. The
    // limit is 8 game seconds, and the result is dropped: a screen that stays locked shows up in
    // the caller's next expectations, not here.
    game.frames(1);
    game.advanceUntil([this] { return !view->touchLocked; }, 8);
  }

  // Pulls spot n out with the tweezers (from the panel or where they wait) and lays it on the tray.
  void pluck(int n) {
    // The tweezers have two possible starting places. After a release with a load they wait beside
    // the bunny and the panel's picture is dead, so the step decides which one the finger must
    // press.
    View5* v = view;
    press(v->taskStep == View5::kTweezersWaiting ? v->toolsInHand[1]->position() : v->toolBacks[1]->position());
    move(v->bodySpots[n]->position() - kTweezersTip);
    // Still the same hold: plucking needs the tip on the spot first, and delivery needs the tip on
    // the tray while the load is held. Swapping the two moves would leave the load in the
    // tweezers.
    move(v->tray->position() - kTweezersTip);
    release(v->tray->position() - kTweezersTip);
    settle();
  }
  // Drags a tool from the panel and drops it where the finger must be for its working point.
  void treat(int tool, hop::Vec2 finger) {
    // The finger argument is where the touch goes, not where the tool must work, so a caller with
    // a tip tool subtracts the tip offset first. On target, the move alone starts the treatment;
    // the release just lifts the finger.
    press(view->toolBacks[tool]->position());
    move(finger);
    release(finger);
    settle();
  }
  // Needs the puzzle step armed and piece n not yet placed, since a placed piece is hidden and
  // cannot be picked up again.
  void placeBone(int n) {
    press(view->bonePieces[n]->position());
    move(view->boneSlots[n]->position());
    release(view->boneSlots[n]->position());
    settle();
  }

  // Plays the level from its start up to the wanted step. Each block runs only while the current
  // step is below that one, so the step constants must rise in playing order. For example,
  // kBonePuzzle plucks six spots, uses the ice bag, taps and carries the scanner, then skips the
  // rest. Call it on a fresh level: the pluck loop comes first and expects the tweezers to be
  // armed.
  void toStep(int step) {
    View5* v = view;
    settle();
    for (int n = 1; n <= View5::kSpotCount && v->taskStep < step; ++n) pluck(n);
    if (v->taskStep < step) treat(View5::kIceBagTool, v->dropMarker->position());
    if (v->taskStep < step) {
      game.tap(screen(v->toolBacks[3]->position()));
      settle();
    }
    if (v->taskStep < step) {
      // From here the scanner itself is dragged, not its panel picture: the tap before merely
      // called it in.
      press({610, 200});
      move(v->dropMarker->position());
      release(v->dropMarker->position());
      settle();
    }
    for (int n = 1; n <= View5::kBoneCount && v->taskStep < step; ++n) placeBone(n);
    if (v->taskStep < step) {
      press(v->toolBacks[4]->position());
      // One hold covers all the wounds. The spikes are spots 1 to 3, and the third one takes the
      // tube out of the finger's control, so the place of the release below does not matter.
      for (int n = 1; n <= View5::kSpikeCount; ++n) move(v->bodySpots[n]->position() - kNozzle);
      release({400, 600});
      settle();
    }
    // The thermometer counts with its tip, so the offset is subtracted. The syringe and the tablet
    // count with their own pictures, so a finger on the marker is enough for them.
    if (v->taskStep < step) treat(View5::kThermometerTool, v->dropMarker->position() - kThermometerTip);
    if (v->taskStep < step) treat(View5::kSyringeTool, v->dropMarker->position());
    if (v->taskStep < step) treat(View5::kTabletTool, v->dropMarker->position());
    // A failed ASSERT leaves this helper but not the test that called it, so the test runs on from
    // the wrong step. Read the first failure, not the later ones.
    ASSERT_EQ(game.runningScreenName(), "View5");
    ASSERT_EQ(v->taskStep, step);
    ASSERT_FALSE(v->touchLocked);
  }

  // Where the hand points once it has jumped to its start (one frame after it was shown).
  float slot(const char* name) const { return view->character->findSlot(name)->color.a; }
  // Game times of the animations set on the bunny with that name.
  std::vector<double> animTimes(const std::string& name) const {
    std::vector<double> out;
    // The whole run is searched, earlier steps included, and the kind of trace line is not looked
    // at, so queued animations count as well. Times come out in trace order; use the last one for
    // the latest.
    for (const auto& line : game.trace("anim"))
      if (line.value("name", "") == name) out.push_back(line.value("t", 0.0));
    return out;
  }
};

}  // namespace

TEST(View5, BuildsTheSadBunnyThePanelTheTrayAndTheClosedPopup) {
  Clinic c;
  View5* v = c.view;
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->tag(), 1000);
  EXPECT_EQ(v->background->picture(), "ZNV_280721_V5BG.png");
  EXPECT_EQ(v->character->position(), (hop::Vec2{385, 108}));
  EXPECT_EQ(v->character->currentAnimation(1)->name(), "Sad");
  for (const char* hidden : {"S_1", "S_6", "Ointment_1", "Ointment_3"}) EXPECT_EQ(c.slot(hidden), 0.0f) << hidden;
  for (const char* shown : {"Spike_1", "Leaf_3", "Res_2", "Ice-Bag1"}) EXPECT_EQ(c.slot(shown), 1.0f) << shown;

  // Two rows share four columns, with the second row parked 500 lower. Tool 6 has index (6 - 1) %
  // 4 = 1, so x is 330, and since 6 is above 4 its y is -554.
  const float xs[] = {195, 330, 465, 600};
  for (int i = 1; i <= 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(v->toolBacks[i]->position(), (hop::Vec2{xs[(i - 1) % 4], i <= 4 ? -54.0f : -554.0f}));
    EXPECT_EQ(v->toolIcons[i]->parent(), v->toolBacks[i]);
    EXPECT_EQ(v->toolIcons[i]->picture(), "ZNV_280721_V5Tool" + std::to_string(i) + ".png");
  }
  EXPECT_EQ(v->bodySpots[6]->position(), (hop::Vec2{466, 211}));
  EXPECT_FALSE(v->bodySpots[1]->isVisible());
  EXPECT_EQ(v->toolsInHand[1]->anchorPoint(), (hop::Vec2{0.85f, 0.42f}));
  EXPECT_EQ(v->toolsInHand[3]->position(), (hop::Vec2{610, 1339}));
  EXPECT_EQ(v->tubeCap->parent(), v->toolsInHand[4]);
  EXPECT_FLOAT_EQ(v->toolsInHand[6]->rotation(), -60);
  EXPECT_EQ(v->thermometerLabel->string(), "0");
  EXPECT_EQ(v->thermometerLabel->parent(), v->toolsInHand[5]);
  EXPECT_EQ(v->glassFront->parent(), v->toolsInHand[8]);
  EXPECT_EQ(v->dimmer->opacity(), 0);
  EXPECT_FLOAT_EQ(v->xrayPopup->scale(), 0);
  for (int n = 1; n <= 4; ++n) {
    EXPECT_FALSE(v->boneSlots[n]->isVisible());
    // Tag 0 means not placed yet; it becomes 1 when the piece meets its outline.
    EXPECT_EQ(v->bonePieces[n]->tag(), 0);
  }
  EXPECT_FLOAT_EQ(v->dropMarker->scale(), 3);
  EXPECT_EQ(v->nextButton->position(), frame::kParked);
  EXPECT_FLOAT_EQ(v->ointmentFade, 1.0f);

  for (int n = 1; n <= 6; ++n) EXPECT_FALSE(v->trayItems[n]->isVisible());
  // Everything above is read before this wait. The tray is checked last because it needs about
  // half a second to slide in.
  c.game.advance(0.55);
  EXPECT_EQ(v->tray->position(), (hop::Vec2{130, 173}));
}

TEST(View5, TheOpeningHintComesAfterHalfASecondAndOnlyTheArmedToolReacts) {
  Clinic c;
  View5* v = c.view;
  // This touch falls inside the opening lock, so even the tool that will be armed first must
  // ignore it.
  c.press(v->toolBacks[1]->position());
  c.release(v->toolBacks[1]->position());
  EXPECT_FALSE(v->toolActive(1));
  EXPECT_EQ(c.hint(), nullptr);

  EXPECT_TRUE(c.game.advanceUntil([v] { return !v->touchLocked; }, 0.6));
  // The expected time is the 0.5 s delay plus two frames of 1/60 s, about 0.533 s. The tolerance
  // of 0.02 lets it be off by one frame.
  EXPECT_NEAR(c.game.time(), 0.5 + 2.0 / 60, 0.02);
  EXPECT_EQ(v->toolBacks[1]->opacity(), View5::kArmed);
  ASSERT_NE(c.hint(), nullptr);
  c.game.frames(1);  // the hand starts at the tweezers and is one frame on its way
  EXPECT_LT((c.hint()->position() - v->toolBacks[1]->position()).length(), 15);
  c.game.advance(0.8);
  // It ends where the tweezers' tip, not the finger, is on spot 1 at (251, 547).
  const hop::Vec2 hintEnd = c.hint()->position();
  EXPECT_LT((hintEnd - (hop::Vec2{251, 547} - View5::kTweezersTip)).length(), 2);

  // Nothing else is armed: the other tools of the row do nothing.
  for (int tool : {2, 3, 4}) {
    c.press(v->toolBacks[tool]->position());
    c.release(v->toolBacks[tool]->position());
  }
  EXPECT_EQ(c.game.playCount("Tap Button.mp3"), 0);
  EXPECT_FALSE(v->touchLocked);
  // The scanner is called in by a tap, not a drag, so an active flag would not show a wrong
  // reaction. Its height does: it is still waiting above the 1024-high screen.
  EXPECT_EQ(v->toolsInHand[3]->position(), (hop::Vec2{610, 1339}));

  c.press(v->toolBacks[1]->position());
  EXPECT_TRUE(v->toolActive(1));
  // The lock goes on as soon as a tool is taken and stays on while it is carried, though the
  // finger holding it still moves it.
  EXPECT_TRUE(v->touchLocked);
  EXPECT_EQ(v->toolBacks[1]->opacity(), View5::kUsed);
  EXPECT_FALSE(v->toolIcons[1]->isVisible());
  EXPECT_EQ(c.hint(), nullptr);
  // A second finger while the tweezers are in hand picks nothing else up.
  c.game.press(c.screen(v->toolBacks[2]->position()));
  EXPECT_FALSE(v->toolActive(2));
  // A finger that ends where the hand ended plucks the spike.
  c.move(hintEnd);
  // On a body spot, kArmed opacity marks a plucked one and kIdle one whose spike or leaf is still
  // in.
  EXPECT_EQ(v->bodySpots[1]->opacity(), View5::kArmed);
}

TEST(View5, TheTweezersPluckWithTheirTipAndDeliverOneAtATime) {
  Clinic c;
  View5* v = c.view;
  c.settle();
  c.press(v->toolBacks[1]->position());
  // The tweezers' picture over spot 5 plucks nothing: the tip is 224 to the left.
  c.move(v->bodySpots[5]->position());
  EXPECT_EQ(v->holdingItem, 0);
  c.move(v->bodySpots[5]->position() - kTweezersTip);
  // The marker sits on the tip: the finger is at the spot minus the offset, and adding the offset
  // back gives exactly the spot.
  EXPECT_EQ(v->rubMarker->position(), v->bodySpots[5]->position());
  EXPECT_EQ(v->holdingItem, 1);
  EXPECT_EQ(v->heldSpot, 5);
  EXPECT_EQ(v->bodySpots[5]->opacity(), View5::kArmed);
  // The picture tells the load: 12 for a leaf, 11 for a spike and plain 1 when the tweezers are
  // free. Spots 4 to 6 are the leaves, so spot 5 empties slot Leaf_2.
  EXPECT_EQ(v->toolsInHand[1]->picture(), "ZNV_280721_V5UTool12.png");
  EXPECT_EQ(c.slot("Leaf_2"), 0.0f);
  // Holding a leaf, another spike stays in.
  c.move(v->bodySpots[1]->position() - kTweezersTip);
  EXPECT_EQ(v->bodySpots[1]->opacity(), View5::kIdle);
  EXPECT_EQ(v->heldSpot, 5);
  // The picture over the tray is not enough either; the tip must touch it.
  c.move(v->tray->position() + hop::Vec2{30, 0});
  EXPECT_EQ(v->holdingItem, 1);
  c.move(v->tray->position() - kTweezersTip);
  EXPECT_EQ(v->holdingItem, 0);
  EXPECT_TRUE(v->trayItems[5]->isVisible());
  EXPECT_EQ(v->toolsInHand[1]->picture(), "ZNV_280721_V5UTool1.png");
  EXPECT_EQ(v->doneCount, 1);
  // Two sounds so far, for one pluck and one delivery. The moves that missed made none.
  EXPECT_EQ(c.game.playCount("Sound_MuteSFX.mp3"), 2);
  // The plucked spot is plucked for good.
  c.move(v->bodySpots[5]->position() - kTweezersTip);
  EXPECT_EQ(v->holdingItem, 0);

  // Let go while free: back to the panel, armed again 0.6 s later with the hint on spot 1.
  c.release({600, 700});
  EXPECT_EQ(v->taskStep, View5::kTweezers);
  // The two waits bracket the re-arming: at 0.55 s the tweezers are home but the screen is still
  // locked, and at 0.65 s it is open again.
  c.game.advance(0.55);
  EXPECT_EQ(v->toolsInHand[1]->position(), frame::kParked);
  EXPECT_TRUE(v->toolIcons[1]->isVisible());
  EXPECT_TRUE(v->touchLocked);
  c.game.advance(0.1);
  EXPECT_FALSE(v->touchLocked);
  EXPECT_EQ(v->toolBacks[1]->opacity(), View5::kArmed);
  ASSERT_NE(c.hint(), nullptr);
}

TEST(View5, TweezersLetGoWithTheirLoadWaitBesideTheBunnyUntilTakenAgain) {
  Clinic c;
  View5* v = c.view;
  c.settle();
  c.press(v->toolBacks[1]->position());
  c.move(v->bodySpots[3]->position() - kTweezersTip);
  ASSERT_EQ(v->holdingItem, 1);
  // Letting go with a load does not drop it and does not send the tweezers to the panel. They fly
  // to a waiting place and keep the picture of what they hold, which is why the panel icon stays
  // hidden.
  c.release({600, 700});
  c.game.advance(0.55);
  EXPECT_EQ(v->toolsInHand[1]->position(), (hop::Vec2{412, 540}));
  EXPECT_EQ(v->toolsInHand[1]->picture(), "ZNV_280721_V5UTool11.png");
  EXPECT_FALSE(v->toolIcons[1]->isVisible());
  EXPECT_TRUE(c.game.advanceUntil([v] { return !v->touchLocked; }, 0.1));
  EXPECT_EQ(v->taskStep, View5::kTweezersWaiting);
  EXPECT_EQ(v->toolsInHand[1]->opacity(), View5::kArmed);
  EXPECT_NE(v->toolBacks[1]->opacity(), View5::kArmed);
  ASSERT_NE(c.hint(), nullptr);
  c.game.frames(1);
  EXPECT_LT((c.hint()->position() - hop::Vec2{412, 540}).length(), 10);

  // The panel's tweezers are not armed: only the waiting ones can be taken.
  c.press(v->toolBacks[1]->position());
  EXPECT_FALSE(v->toolActive(1));
  // The finger has to be lifted before the next press, or the refused touch would still be down
  // when the waiting tweezers are taken.
  c.release(v->toolBacks[1]->position());
  c.press(v->toolsInHand[1]->position());
  EXPECT_TRUE(v->toolActive(1));
  EXPECT_EQ(v->toolsInHand[1]->opacity(), View5::kUsed);
  c.move(v->tray->position() - kTweezersTip);
  EXPECT_TRUE(v->trayItems[3]->isVisible());
  c.release({600, 700});
  c.settle();
  EXPECT_EQ(v->taskStep, View5::kTweezers);
  EXPECT_EQ(v->doneCount, 1);  // kept across the interruption
}

TEST(View5, TheSixthDeliverySendsTheTrayAwayAndArmsTheIceBag) {
  Clinic c;
  View5* v = c.view;
  c.settle();
  // The order is mixed on purpose: any spot may go first, and the count of six deliveries, not the
  // last spot's number, ends the step.
  for (int n : {6, 2, 4, 1, 5}) c.pluck(n);
  EXPECT_EQ(v->doneCount, 5);
  c.pluck(3);
  // The counter goes back to 0 because later steps count with it too: bones, wounds and the
  // thermometer's degrees.
  EXPECT_EQ(v->doneCount, 0);
  EXPECT_EQ(v->taskStep, View5::kIceBag);
  // The tray slides 500 to the left, from x 130 to -370, and takes the six items along, still
  // visible.
  EXPECT_EQ(v->tray->position(), (hop::Vec2{-370, 173}));
  EXPECT_EQ(v->toolsInHand[1]->position(), frame::kParked);
  EXPECT_TRUE(v->toolIcons[1]->isVisible());
  EXPECT_EQ(v->toolBacks[1]->opacity(), View5::kUsed);
  EXPECT_EQ(v->toolBacks[2]->opacity(), View5::kArmed);
  EXPECT_EQ(v->dropMarker->position(), (hop::Vec2{387, 571}));
  for (const char* gone : {"Spike_1", "Spike_2", "Spike_3", "Leaf_1", "Leaf_2", "Leaf_3"}) EXPECT_EQ(c.slot(gone), 0.0f);
  for (int n = 1; n <= 6; ++n) EXPECT_TRUE(v->trayItems[n]->isVisible());
}

TEST(View5, TheIceBagCountsWithItsOwnPictureAndTakesTheBumpAway) {
  Clinic c;
  c.toStep(View5::kIceBag);
  View5* v = c.view;
  c.press(v->toolBacks[2]->position());
  // The finger is below the drop area, but the bag's picture reaches into it.
  c.move(v->dropMarker->position() - hop::Vec2{0, 110});
  // This pins down the rule: the marker's box misses the drop area, yet the bag has left the
  // finger's control, so its own picture must have done it.
  EXPECT_FALSE(v->rubMarker->boundingBox().intersectsRect(v->dropMarker->boundingBox()));
  EXPECT_FALSE(v->toolActive(2));
  c.release({0, 0});
  c.game.advance(0.5);
  // The bag comes to rest 30 above the drop area's centre, 601 against 571. The bump stays until
  // about two seconds later, so the slot is read both before and after.
  EXPECT_EQ(v->toolsInHand[2]->position(), (hop::Vec2{387, 601}));
  EXPECT_EQ(c.slot("Ice-Bag1"), 1.0f);
  c.game.advance(2.05);
  EXPECT_EQ(c.slot("Ice-Bag1"), 0.0f);
  c.settle();
  EXPECT_EQ(v->taskStep, View5::kTapScanner);
  EXPECT_EQ(v->toolBacks[3]->opacity(), View5::kArmed);
  EXPECT_EQ(v->toolBacks[2]->opacity(), View5::kUsed);
  EXPECT_EQ(v->dropMarker->position(), (hop::Vec2{404, 240}));
}

TEST(View5, ToolsLetGoOffTargetComeBackAndTheirStepIsArmedAgain) {
  struct Case {
    int step;
    int tool;
  };
  // Each case gets a fresh level and is played up to its step. The scanner is left out because it
  // returns to its waiting place, not to the panel.
  for (const Case& k : {Case{View5::kIceBag, 2}, Case{View5::kOintment, 4}, Case{View5::kThermometer, 5},
                        Case{View5::kInjection, 6}, Case{View5::kTablet, 7}, Case{View5::kWater, 8}}) {
    SCOPED_TRACE(k.tool);
    Clinic c;
    c.toStep(k.step);
    View5* v = c.view;
    c.press(v->toolBacks[k.tool]->position());
    ASSERT_TRUE(v->toolActive(k.tool));
    c.move({700, 900});
    c.release({700, 900});
    EXPECT_FALSE(v->toolActive(k.tool));
    c.game.advance(0.55);
    EXPECT_EQ(v->toolsInHand[k.tool]->position(), frame::kParked);
    EXPECT_TRUE(v->toolIcons[k.tool]->isVisible());
    EXPECT_TRUE(v->touchLocked);
    c.game.advance(0.1);
    // Same rhythm as the tweezers: the tool is home by 0.55 s and its step is armed again by 0.65
    // s, with the step itself unchanged.
    EXPECT_FALSE(v->touchLocked);
    EXPECT_EQ(v->taskStep, k.step);
    EXPECT_EQ(v->toolBacks[k.tool]->opacity(), View5::kArmed);
    EXPECT_NE(c.hint(), nullptr);
  }
}

TEST(View5, TheSyringeTabletAndGlassCountWithTheirOwnPicturesNotTheMarker) {
  struct Case {
    int step;
    int tool;
    hop::Vec2 fromDrop;  // where the finger is, from the drop area's centre
  };
  // The sideways distances are picked so that the small marker misses the drop area while the
  // wider picture still reaches it. If a picture or the marker's scale changes, choose them again,
  // or the first expectation below fails.
  for (const Case& k : {Case{View5::kInjection, 6, {150, 0}}, Case{View5::kTablet, 7, {85, 0}},
                        Case{View5::kWater, 8, {95, 0}}}) {
    SCOPED_TRACE(k.tool);
    Clinic c;
    c.toStep(k.step);
    View5* v = c.view;
    c.press(v->toolBacks[k.tool]->position());
    c.move(v->dropMarker->position() + k.fromDrop);
    EXPECT_FALSE(v->rubMarker->boundingBox().intersectsRect(v->dropMarker->boundingBox()));
    EXPECT_FALSE(v->toolActive(k.tool));
  }
}

TEST(View5, TheScannerDropsInIsClampedAboveTheFloorAndOpensTheXray) {
  Clinic c;
  c.toStep(View5::kTapScanner);
  View5* v = c.view;
  ASSERT_NE(c.hint(), nullptr);
  c.game.tap(c.screen(v->toolBacks[3]->position()));
  EXPECT_EQ(v->toolBacks[3]->opacity(), View5::kUsed);
  EXPECT_FALSE(v->toolIcons[3]->isVisible());
  c.game.advance(0.55);
  // The scanner falls 1200, from its parking height of 1339 to 139.
  EXPECT_LT((v->toolsInHand[3]->position() - hop::Vec2{610, 139}).length(), 0.01);
  EXPECT_EQ(v->taskStep, View5::kBringScanner);
  EXPECT_EQ(v->toolsInHand[3]->opacity(), View5::kArmed);

  c.press({610, 200});
  ASSERT_TRUE(v->toolActive(3));
  c.move({300, 40});
  // With the finger at 40 the picture stops at 140, while the marker goes on down to 40. The floor
  // holds back the picture, not the working point.
  EXPECT_FLOAT_EQ(v->toolsInHand[3]->positionY(), 140);
  EXPECT_NEAR(v->rubMarker->positionY(), 40, 0.01);
  // Let go off target: it waits at (610, 139) again.
  c.release({300, 40});
  c.game.advance(0.65);
  EXPECT_EQ(v->toolsInHand[3]->position(), (hop::Vec2{610, 139}));
  EXPECT_EQ(v->toolsInHand[3]->opacity(), View5::kArmed);

  c.press({610, 200});
  // The sound id is noted after the scanner is picked up, so the list below holds just what the
  // scan itself plays.
  const int before = c.game.nextSoundId();
  c.move(v->dropMarker->position());
  EXPECT_FALSE(v->toolActive(3));
  c.game.advance(0.5);
  EXPECT_EQ(v->toolsInHand[3]->picture(), "ZNV_280721_V5UTool31.png");
  EXPECT_EQ(c.game.soundsSince(before), (std::vector<std::string>{"ZNV_280721_V5DetectSnd.mp3"}));
  EXPECT_FLOAT_EQ(v->xrayPopup->scale(), 0);
  // The sequence is sampled twice: at 0.5 s the scanner shows its second picture and the popup is
  // still closed, and at 1.35 s the popup is fully open and the scanner has left over the top
  // edge.
  c.game.advance(0.85);
  EXPECT_FLOAT_EQ(v->xrayPopup->scale(), 1);
  EXPECT_EQ(v->dimmer->opacity(), 255);
  EXPECT_GT(v->toolsInHand[3]->positionY(), 1024);
  EXPECT_TRUE(v->toolIcons[3]->isVisible());
  c.settle();
  EXPECT_EQ(v->taskStep, View5::kBonePuzzle);
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(v->bonePieces[n]->opacity(), View5::kArmed);
}

TEST(View5, TheScannerTakenWhileStillDroppingInStaysUnderTheFinger) {
  Clinic c;
  c.toStep(View5::kTapScanner);
  View5* v = c.view;
  c.game.tap(c.screen(v->toolBacks[3]->position()));
  // Armed 0.2 s after the tap, while its 0.5 s drop is still under way.
  ASSERT_TRUE(c.game.advanceUntil([v] { return !v->touchLocked; }, 0.4));
  // The scanner is in mid-fall, so its box is read at this very moment; pressing its resting place
  // could miss it.
  const hop::Rect box = v->toolsInHand[3]->boundingBox();
  c.press({box.midX(), box.midY()});
  ASSERT_TRUE(v->toolActive(3));
  c.move({300, 600});
  // About 0.3 s of the fall remained when it was taken, so this wait outlasts it. If the fall were
  // not stopped by the grab, it would pull the scanner away from the finger to (610, 139).
  c.game.advance(0.4);
  EXPECT_EQ(v->toolsInHand[3]->position(), (hop::Vec2{300, 600}));
}

TEST(View5, EachBonePieceFitsOnlyItsOwnOutline) {
  Clinic c;
  c.toStep(View5::kBonePuzzle);
  View5* v = c.view;
  ASSERT_NE(c.hint(), nullptr);
  c.game.frames(1);
  EXPECT_LT((c.hint()->position() - v->bonePieces[1]->position()).length(), 10);

  c.press(v->bonePieces[2]->position());
  EXPECT_EQ(v->carriedNumber, 2);
  EXPECT_FALSE(v->bonePieces[2]->isVisible());
  EXPECT_EQ(v->carriedItem->picture(), "ZNV_280721_V5UBone2.png");
  // One hold passes over every wrong outline and the piece stays in the finger, so a wrong outline
  // neither takes it nor sends it back.
  for (int other : {1, 3, 4}) {
    c.move(v->boneSlots[other]->position());
    EXPECT_TRUE(v->boneActive()) << other;
  }
  c.move(v->boneSlots[2]->position());
  EXPECT_FALSE(v->boneActive());
  // The tag turns to 1 on contact, before the piece has flown in. The outline itself is checked
  // only after the flight.
  EXPECT_EQ(v->bonePieces[2]->tag(), 1);
  c.release(v->boneSlots[2]->position());
  c.game.advance(0.55);
  EXPECT_TRUE(v->boneSlots[2]->isVisible());
  EXPECT_EQ(v->carriedItem->position(), frame::kParked);
  c.settle();
  // Armed again with the others, the placed piece stays hidden and cannot be taken.
  EXPECT_EQ(v->bonePieces[2]->opacity(), View5::kArmed);
  EXPECT_FALSE(v->bonePieces[2]->isVisible());
  c.press(v->bonePieces[2]->position());
  EXPECT_FALSE(v->boneActive());
  c.release(v->bonePieces[2]->position());

  // A piece let go off its outline comes back.
  c.press(v->bonePieces[4]->position());
  c.move({384, 300});
  c.release({384, 300});
  c.game.advance(0.55);
  EXPECT_TRUE(v->bonePieces[4]->isVisible());
  EXPECT_EQ(v->bonePieces[4]->tag(), 0);
  c.settle();

  for (int n : {1, 3}) c.placeBone(n);
  // The last piece is placed by hand instead of through placeBone, whose settle would run past the
  // closing popup that is timed here.
  c.press(v->bonePieces[4]->position());
  c.move(v->boneSlots[4]->position());
  c.release(v->boneSlots[4]->position());
  c.game.advance(0.55);
  EXPECT_FALSE(v->boneBoard->isVisible());
  EXPECT_FLOAT_EQ(v->xrayPopup->scale(), 1);  // the board goes first, the popup shrinks after 0.3 s
  c.game.advance(0.85);
  EXPECT_FLOAT_EQ(v->xrayPopup->scale(), 0);
  EXPECT_EQ(v->dimmer->opacity(), 0);
  c.settle();
  EXPECT_EQ(v->taskStep, View5::kOintment);
  EXPECT_EQ(v->doneCount, 0);
  // One sound for each placed piece; piece 4 let go off its outline added none.
  EXPECT_EQ(c.game.playCount("Other button.mp3"), 4);
}

TEST(View5, TheOintmentGoesOnlyOnPluckedSpikeWoundsThenFadesAndThePanelChangesRow) {
  Clinic c;
  c.toStep(View5::kOintment);
  View5* v = c.view;
  c.press(v->toolBacks[4]->position());
  // Spots 4 to 6 held leaves, which leave no wound for the ointment, so they must keep the opacity
  // of a plucked spot.
  for (int leaf = 4; leaf <= 6; ++leaf) c.move(v->bodySpots[leaf]->position() - kNozzle);
  for (int leaf = 4; leaf <= 6; ++leaf) EXPECT_EQ(v->bodySpots[leaf]->opacity(), View5::kArmed);
  // The tube's picture over a wound is not enough: the nozzle does the work.
  c.move(v->bodySpots[2]->position());
  EXPECT_EQ(v->bodySpots[2]->opacity(), View5::kArmed);
  c.move(v->bodySpots[2]->position() - kNozzle);
  EXPECT_EQ(v->bodySpots[2]->opacity(), View5::kOintmentOn);
  EXPECT_EQ(c.slot("Ointment_2"), 1.0f);
  EXPECT_EQ(v->doneCount, 1);
  c.release({700, 900});
  c.settle();
  // Wounds done stay done; the hint goes to the first one still waiting.
  EXPECT_EQ(v->bodySpots[2]->opacity(), View5::kOintmentOn);
  ASSERT_NE(c.hint(), nullptr);
  c.game.advance(0.82);
  // Wound 2 is done, so the first one waiting is 1. The hand ends where the finger must be, which
  // is the wound minus the nozzle offset.
  EXPECT_LT((c.hint()->position() - (v->bodySpots[1]->position() - kNozzle)).length(), 2);

  c.press(v->toolBacks[4]->position());
  c.move(v->bodySpots[2]->position() - kNozzle);
  // A wound that already has ointment does not count twice; otherwise the step would end with
  // wound 3 still open.
  EXPECT_EQ(v->doneCount, 1);
  c.move(v->bodySpots[1]->position() - kNozzle);
  c.move(v->bodySpots[3]->position() - kNozzle);
  EXPECT_FALSE(v->toolActive(4));
  EXPECT_EQ(v->doneCount, 0);
  EXPECT_EQ(c.game.playCount("ZNV_280721_V2TubeCreamSFX.mp3"), 3);

  c.game.advance(1.05);
  float fade = 1.0f;
  // Taking 0.05 away twenty times does not end at exactly 0 in float. The loop repeats the same
  // steps, subtracting in double and rounding to float each time, so the next line can ask for the
  // exact same value.
  for (int i = 0; i < 20; ++i) fade = static_cast<float>(static_cast<double>(fade) - 0.05);
  EXPECT_EQ(v->ointmentFade, fade);
  EXPECT_LT(std::fabs(v->ointmentFade), 1e-6);
  for (const char* faded : {"Ointment_1", "Ointment_3", "Res_1", "Res_2", "Res_3"}) EXPECT_LT(c.slot(faded), 1e-6) << faded;
  EXPECT_EQ(v->toolsInHand[4]->position(), frame::kParked);
  EXPECT_EQ(c.animTimes("Idle_eb").size(), 1u);

  // Rows swap: the first leaves by 500 down, the second comes up after 0.4 s.
  c.game.advance(1.0);
  for (int i = 1; i <= 4; ++i) {
    // The rows trade places: tools 1 to 4 go from -54 to -554, tools 5 to 8 the other way.
    EXPECT_FLOAT_EQ(v->toolBacks[i]->positionY(), -554);
    EXPECT_FLOAT_EQ(v->toolBacks[i + 4]->positionY(), -54);
  }
  c.settle();
  EXPECT_EQ(v->taskStep, View5::kThermometer);
  EXPECT_EQ(v->toolBacks[5]->opacity(), View5::kArmed);
  EXPECT_EQ(v->dropMarker->position(), (hop::Vec2{385, 363}));
}

TEST(View5, TheThermometerCountsToOneHundredAndFourAndKeepsIt) {
  Clinic c;
  c.toStep(View5::kThermometer);
  View5* v = c.view;
  c.press(v->toolBacks[5]->position());
  // Its own picture in the drop area does not count: the tip does.
  c.move(v->dropMarker->position());
  EXPECT_TRUE(v->toolActive(5));
  // The tip touches the area when the finger is the offset away from it, and the bunny's animation
  // starts at that contact, not at the release.
  c.move(v->dropMarker->position() - kThermometerTip);
  EXPECT_FALSE(v->toolActive(5));
  EXPECT_EQ(v->character->currentAnimation(1)->name(), "Thermometer");
  c.release({0, 0});
  c.game.advance(0.6);
  EXPECT_EQ(v->toolsInHand[5]->position(), (hop::Vec2{465, 253}));
  const auto loop = c.game.soundIds("ZNV_280721_V5ThermometerSfx.mp3");
  ASSERT_EQ(loop.size(), 1u);
  EXPECT_EQ(v->thermometerSoundId, loop[0]);
  // This lands 3.2 s after contact, about halfway up the count. The range is wide so that a frame
  // more or less does not matter.
  c.game.advance(2.6);
  const int shown = std::stoi(v->thermometerLabel->string());
  EXPECT_GT(shown, 40);
  EXPECT_LT(shown, 60);
  c.game.advance(2.7);
  EXPECT_EQ(v->thermometerLabel->string(), "104");
  EXPECT_EQ(c.game.audio().state(loop[0])->status, hop::SoundStatus::stopped);
  EXPECT_EQ(v->character->currentAnimation(1)->name(), "Idle_eb");
  c.settle();
  EXPECT_EQ(v->taskStep, View5::kInjection);
  EXPECT_EQ(v->thermometerLabel->string(), "104");
  // Unlike the earlier steps, this one leaves the counter at its final value, so the next step
  // starts with 104 in it, not 0.
  EXPECT_EQ(v->doneCount, 104);
}

TEST(View5, TheSyringePlaysItsFramesAndTheTabletArmsTheWaterOnItsOwnClock) {
  Clinic c;
  c.toStep(View5::kInjection);
  View5* v = c.view;
  c.press(v->toolBacks[6]->position());
  c.move(v->dropMarker->position());
  EXPECT_FALSE(v->toolActive(6));
  c.release({0, 0});
  c.game.advance(0.55);
  EXPECT_EQ(v->character->currentAnimation(1)->name(), "Injection");
  c.game.advance(0.7);
  // The frames are sampled at 1.25 s, when the third is up, and at 2.05 s, when the fifth is up
  // and the bunny is idle again.
  EXPECT_EQ(v->toolsInHand[6]->picture(), "ZNV_280721_V5UTool6A3.png");
  c.game.advance(0.8);
  EXPECT_EQ(v->toolsInHand[6]->picture(), "ZNV_280721_V5UTool6A5.png");
  EXPECT_EQ(v->character->currentAnimation(1)->name(), "Idle_eb");
  c.settle();
  EXPECT_EQ(v->taskStep, View5::kTablet);

  c.press(v->toolBacks[7]->position());
  const double dropped = c.game.time();
  c.move(v->dropMarker->position());
  EXPECT_EQ(v->character->currentAnimation(1)->name(), "Medicin");
  c.release({0, 0});
  c.game.advanceUntil([v] { return !v->touchLocked; }, 2);
  // The water is armed 1.2 s after the tablet lands, and the tablet's shrinking is checked a
  // moment later, so the two need not end together.
  EXPECT_NEAR(c.game.time() - dropped, 1.2, 0.05);
  EXPECT_EQ(v->taskStep, View5::kWater);
  EXPECT_EQ(v->toolBacks[8]->opacity(), View5::kArmed);
  c.game.advance(0.1);
  EXPECT_FLOAT_EQ(v->toolsInHand[7]->scale(), 0);
  EXPECT_EQ(v->toolsInHand[7]->position(), (hop::Vec2{383, 357}));
  EXPECT_TRUE(v->toolIcons[7]->isVisible());
}

TEST(View5, TheWaterFollowsItsTimelineToTheCelebrationAndNextLeadsToLevelSix) {
  Clinic c;
  c.toStep(View5::kWater);
  View5* v = c.view;
  c.press(v->toolBacks[8]->position());
  c.move(v->dropMarker->position());
  // Time zero is the contact, so it is taken after the move and before the release.
  const double t0 = c.game.time();
  ASSERT_FALSE(v->toolActive(8));
  c.release({0, 0});
  c.game.advance(6);

  // The last entry is used because the trace holds the earlier steps as well; Idle_eb has been set
  // several times by now. With no entry the result is -1, which fails the comparison.
  const auto at = [&](const std::vector<double>& times) { return times.empty() ? -1.0 : times.back() - t0; };
  EXPECT_NEAR(at(c.animTimes("Water_drink")), 0.5, 0.03);
  EXPECT_NEAR(at(c.animTimes("Idle_eb")), 2.5, 0.03);
  std::vector<double> celebration;
  for (const auto& line : c.game.trace("sound"))
    if (line.value("file", "") == "Level Complete particle.mp3") celebration.push_back(line.value("t", 0.0));
  EXPECT_NEAR(at(celebration), 4.8, 0.03);
  std::vector<double> water;
  for (const auto& line : c.game.trace("particles"))
    if (line.value("file", "") == "ZNV_280721_V5WaterPar.plist" && line.value("op", "") == "start")
      water.push_back(line.value("t", 0.0));
  EXPECT_NEAR(at(water), 0.8, 0.03);
  const auto drops = c.effects("ZNV_280721_V5WaterPar.plist");
  ASSERT_EQ(drops.size(), 1u);
  // The drops hang on the glass, not on the level, so they move and turn with it.
  EXPECT_EQ(drops[0]->parent(), v->toolsInHand[8]);
  EXPECT_FLOAT_EQ(drops[0]->rotation(), 90);
  EXPECT_FLOAT_EQ(drops[0]->duration(), 1.2f);
  EXPECT_FALSE(v->glassWater->isVisible());
  EXPECT_EQ(v->toolsInHand[8]->position(), frame::kParked);
  for (int i = 5; i <= 8; ++i) EXPECT_FLOAT_EQ(v->toolBacks[i]->positionY(), -554);
  ASSERT_EQ(c.effects("FullSComp.plist").size(), 1u);
  EXPECT_EQ(c.game.playCount("vac_snd_8.mp3") + c.game.playCount("vac_snd_9.mp3"), 1);
  EXPECT_EQ(v->nextButton->position(), (hop::Vec2{700, 1070}));
  // The screen stays locked after the last step, and Next must work all the same, as the tap below
  // shows.
  EXPECT_TRUE(v->touchLocked);

  c.game.tapNode(v->nextButton);
  // The level number changes with the tap itself, before the new screen is up.
  EXPECT_EQ(LEVEL_NO, 6);
  c.game.advance(0.6);
  EXPECT_EQ(c.game.runningScreenName(), "LoadingScreen_Complete");
}

TEST(View5, TheGlassIsParkedAtThreeAndAThirdSecondsAndNextComesAtFiveAndAThird) {
  Clinic c;
  c.toStep(View5::kWater);
  View5* v = c.view;
  c.press(v->toolBacks[8]->position());
  c.move(v->dropMarker->position());
  c.release({0, 0});
  c.game.advance(0.85);
  EXPECT_FLOAT_EQ(v->toolsInHand[8]->rotation(), -90);
  // The waits add up to 3.25 s here and 3.35 s after the next one, a window of 0.1 s around the
  // moment the glass is parked. The two waits for Next close in on it the same way, at 5.25 s and
  // 5.35 s.
  c.game.advance(2.4);
  EXPECT_NE(v->toolsInHand[8]->position(), frame::kParked);
  EXPECT_FLOAT_EQ(v->toolsInHand[8]->rotation(), 0);
  c.game.advance(0.1);
  EXPECT_EQ(v->toolsInHand[8]->position(), frame::kParked);
  EXPECT_TRUE(v->toolIcons[8]->isVisible());
  c.game.advance(1.9);
  EXPECT_EQ(v->nextButton->position(), frame::kParked);
  c.game.advance(0.1);
  EXPECT_EQ(v->nextButton->position(), (hop::Vec2{700, 1070}));
}

TEST(View5, WithSoundOffTheTreatmentsPlaySilentlyAndTheCelebrationOnlyShowsItsParticles) {
  Clinic c(0);
  c.toStep(View5::kWater);
  c.treat(View5::kGlassTool, c.view->dropMarker->position());
  c.game.advance(6);
  for (const char* file : {"Sound_MuteSFX.mp3", "ZNV_280721_V5DetectSnd.mp3", "Other button.mp3",
                           "ZNV_280721_V2TubeCreamSFX.mp3", "ZNV_280721_V5ThermometerSfx.mp3",
                           "ZNV_280721_V5Injection.mp3", "ZNV_280721_V5TabletEatSFX.mp3",
                           "ZNV_280721_V5WaterDrinkSnd.mp3"}) {
    SCOPED_TRACE(file);
    const std::vector<int> ids = c.game.soundIds(file);
    // Without this check a sound that was not started at all would pass, because the loop below
    // would have nothing to test.
    ASSERT_FALSE(ids.empty());
    for (int id : ids) EXPECT_FLOAT_EQ(c.game.audio().state(id)->volume, 0.0f);
  }
  // Sound off works in two ways: treatment sounds are started at volume 0, while these are not
  // started at all.
  for (const char* file : {"Tap Button.mp3", "vac_snd_8.mp3", "vac_snd_9.mp3", "Level Complete particle.mp3"})
    EXPECT_EQ(c.game.playCount(file), 0) << file;
  EXPECT_EQ(c.effects("FullSComp.plist").size(), 1u);
  EXPECT_EQ(c.view->nextButton->position(), (hop::Vec2{700, 1070}));
}

TEST(View5, TheBackKeyOpensTheExitPopupOnceAndTheTopBarWorksWhileLocked) {
  Clinic c;
  const auto pushes = [&] {
    int n = 0;
    for (const auto& line : c.game.trace("scene")) n += line.value("op", "") == "push";
    return n;
  };
  // No time has passed since the launch, so the opening lock is still on and the top bar and back
  // key are tried under it.
  c.game.tapNode(c.view->moreGamesButton);
  EXPECT_EQ(c.game.bridgeCount("moreApps"), 1);
  const int before = pushes();
  c.game.back();
  EXPECT_EQ(pushes(), before + 1);
}

TEST(View5, TheLevelCompleteScreenOpensTheDoctorForLevelFive) {
  GameHarness game;
  game.frames(1);
  // The number is set before the screen is created, since the screen goes by it to choose the
  // level. The bare harness is used because the path into the level is what is tested here.
  LEVEL_NO = 5;
  game.director().replaceScene(LoadingScreen_Complete::createScene());
  EXPECT_TRUE(game.advanceUntil([&] { return game.runningScreenName() == "View5"; }, 15));
}
