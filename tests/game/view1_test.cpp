// Level 1, room cleaning: layout, the touch lock, bucket and dustbin drops, the tools' working
// points, rubbing and its progress, the sprayer, sound at MUSIC 0, the completion and Next.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "activities/room_cleaning/view1.h"
#include "app/globals.h"
#include "frame/button_rule.h"
#include "game_harness.h"
#include "level_on_its_own.h"
#include "hop/audio.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/particle_system.h"
#include "hop/progress_bar.h"
#include "hop/sprite.h"
#include "toolkit/generator_class2.h"

namespace {

// Sounds are looked up by file name. The play count of this one shows whether a run of rubs shares
// one sound: ten rubs must count 1, so a restart on each rub would fail the tests.
constexpr const char* kRubSound = "ZNV_280721_V1_Towelrub.mp3";
// Distance from the finger to the tool's working point. With the finger at {400, 600} the broom
// works at {281, 273}, and the cobweb tool, 97 to the left and 204 up, at {303, 804}. The numbers
// are written out so that the tests don't compare the view's own constants with themselves.
constexpr hop::Vec2 kFloorOffset{-119, -327};
constexpr hop::Vec2 kCobwebOffset{-97, 204};

// Level 1 running on its own, straight after launch; positions below are in the level layer's space
// and are turned into screen points the way a finger would touch them.
struct Room : LevelOnItsOwn<View1> {
  using LevelOnItsOwn::LevelOnItsOwn;

  // Drags a floor item onto the open bucket or dustbin and waits for the step to re-arm.
  void putAway(hop::Sprite* item) {
    press(item->position());
    // Reaching the marker already ends the carry and starts the flight. The release that follows
    // only lifts the finger, so that the next press starts from a clean state.
    move(view->dropMarker->position());
    release(view->dropMarker->position());
    settle();
  }
  // Frames until the screen has re-armed itself after an action.
  void settle() {
    // One frame passes before the lock is polled, even if it is already open. The wait gives up
    // after 5 seconds and its result is not used here; toStep notices a timeout when it checks the
    // lock at its end.
    game.frames(1);
    game.advanceUntil([this] { return !view->touchLocked; }, 5);
  }
  // One move of the finger that puts the tool's working point at `marker`.
  void rubAt(hop::Vec2 marker, hop::Vec2 offset, int i = 0) {
    // The finger goes to marker minus offset, which is the reverse of what the view adds. Even
    // values of i land half a unit to the left and odd ones half a unit to the right, so
    // consecutive values give two different positions and a real move between them.
    move(marker - offset + hop::Vec2{(i % 2) ? 0.5f : -0.5f, 0});
  }
  // Picks the tool up, rubs every piece clean with `moves` moves each, lifts the finger.
  void cleanAll(int tool, hop::Sprite* const* pieces, int count, hop::Vec2 offset) {
    press(view->toolIcons[tool]->position());
    for (int n = 0; n < count; ++n) {
      // Aim at the edge nearer the middle, so the finger stays on the screen.
      hop::Vec2 aim = pieces[n]->position();
      // The finger is at aim.x minus offset.x, so this limit keeps it at x 740 or less, apart from
      // the half unit of wobble. For the broom the limit is 740 - 119 = 621: a patch at x 700
      // would be rubbed at 621 with the finger at 740.
      aim.x = std::min(aim.x, 740 + offset.x);
      // A floor patch needs 62 rubs, so 70 leaves some room, and the bound ends the loop if the
      // aim misses. A piece that was cleared together with its neighbour already has opacity 0 and
      // is skipped.
      for (int i = 0; i < 70 && pieces[n]->opacity() != 0; ++i) rubAt(aim, offset, i);
    }
    release(view->toolIcons[tool]->position());
  }

  // Plays the level forward by touch until the wanted step. Each block is skipped once that step
  // is reached, so the blocks must stay in the level's own order. A step that has already passed
  // cannot be reached and fails the check at the end. A failed ASSERT leaves just this helper, and
  // the calling test still runs on.
  void toStep(int step) {
    settle();
    // The step is checked again before each item, because the fourth item in the bucket moves the
    // level on to the dustbin by itself.
    for (int n = 0; n < View1::kBucketItemCount && view->taskStep < step; ++n) putAway(view->bucketItems[n]);
    for (int n = 0; n < View1::kDustbinItemCount && view->taskStep < step; ++n) putAway(view->dustbinItems[n]);
    if (view->taskStep < step) {
      cleanAll(0, view->floorDust, View1::kFloorDustCount, kFloorOffset);
      settle();
    }
    if (view->taskStep < step) {
      cleanAll(1, view->cobwebs, View1::kCobwebCount, kCobwebOffset);
      settle();
    }
    if (view->taskStep < step) {
      press(view->toolIcons[2]->position());
      // The first window patch is the sprayer's target. Arriving there ends the drag, just as the
      // drop marker does for the bucket items.
      move(view->windowDust[0]->position());
      release(view->windowDust[0]->position());
      settle();
    }
    if (view->taskStep < step) {
      // One tap wets both windows. The sequence up to the wiping step takes about 4 seconds, which
      // fits in the 5 seconds settle allows.
      game.tap(screen(view->toolsInHand[2]->position()));
      settle();
    }
    ASSERT_EQ(game.runningScreenName(), "View1");
    ASSERT_EQ(view->taskStep, step);
    ASSERT_FALSE(view->touchLocked);
  }

  float progress() const { return view->progressBar->percentage(); }

};

}  // namespace

TEST(View1, BuildsTheRoomAndSlidesTheBucketIn) {
  Room r;
  View1* v = r.view;
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(r.game.runningScreenName(), "View1");
  EXPECT_EQ(v->tag(), 1000);
  EXPECT_EQ(v->background->picture(), "ZNV_280721_V1BG.png");
  // The arrays count from 0 and the picture names from 1, so index 4 goes with picture 5.
  EXPECT_EQ(v->floorDust[4]->picture(), "ZNV_280721_V1FloorDst5.png");
  EXPECT_EQ(v->floorDust[4]->position(), (hop::Vec2{98, 10}));
  EXPECT_EQ(v->wetWindows[1]->opacity(), 0);
  EXPECT_EQ(v->bucketItems[3]->position(), (hop::Vec2{418, 332}));
  EXPECT_EQ(v->toolIcons[3]->position(), (hop::Vec2{1518, -11}));
  EXPECT_FLOAT_EQ(v->progressBack->positionY(), 1820);  // tall layout: 1700 + 120
  EXPECT_EQ(v->toolsInHand[0]->anchorPoint(), (hop::Vec2{0.8f, 0.9f}));
  EXPECT_EQ(v->toolsInHand[1]->anchorPoint(), (hop::Vec2{0.88f, 0.11f}));
  // The particles are a child of the broom, so their place is relative to it; they stay hidden
  // until a patch is rubbed.
  EXPECT_EQ(v->dustParticles->parent(), v->toolsInHand[0]);
  EXPECT_FALSE(v->dustParticles->isVisible());
  EXPECT_EQ(v->rubMarker, v->closeMarkers[0]);
  EXPECT_EQ(v->nextButton->position(), frame::kParked);
  for (hop::Sprite* s : v->bucketContents) EXPECT_FALSE(s->isVisible());
  EXPECT_EQ(r.game.playCount("entry_sfx.mp3"), 1);

  // At 0.6 s the slide is over but the touch lock, which lasts about 0.7 s, still holds. The
  // dustbin has not moved from its waiting place.
  r.game.advance(0.6);
  EXPECT_EQ(v->bucket->position(), (hop::Vec2{372, 8}));
  EXPECT_FLOAT_EQ(v->dustbin->positionY(), -496);
}

TEST(View1, NothingCanBePickedUpDuringTheFirstSevenTenthsThenTheBucketStepIsHinted) {
  Room r;
  View1* v = r.view;
  // Pressed before any time has passed, so the lock is on. A refused press shows in three ways:
  // the item stays visible, there is no tap sound and there is no hint.
  r.press(v->bucketItems[0]->position());
  r.release(v->bucketItems[0]->position());
  r.game.frames(1);
  EXPECT_TRUE(v->bucketItems[0]->isVisible());
  EXPECT_EQ(r.game.playCount("Tap Button.mp3"), 0);
  EXPECT_EQ(r.hint(), nullptr);

  EXPECT_TRUE(r.game.advanceUntil([v] { return !v->touchLocked; }, 0.72));
  // The lock lasts 0.7 s, and two frames of 1/60 s are allowed for starting and polling, which
  // makes about 0.733 s. The tolerance is a little more than one frame.
  EXPECT_NEAR(r.game.time(), 0.7 + 2.0 / 60, 0.02);
  // Opacity doubles as the item's state here: kArmed means that it can be picked up, kUsed that it
  // can't at present.
  for (hop::Sprite* item : v->bucketItems) EXPECT_EQ(item->opacity(), View1::kArmed);
  EXPECT_EQ(v->dropMarker->position(), (hop::Vec2{378, 54}));
  ASSERT_NE(r.hint(), nullptr);
  r.game.frames(1);  // the hand starts at the item and is one frame on its way
  EXPECT_LT((r.hint()->position() - v->bucketItems[0]->position()).length(), 10);
  r.game.advance(0.8);
  EXPECT_NEAR(r.hint()->positionX(), 378, 1);
}

TEST(View1, ADroppedItemFliesIntoTheBucketAndTheFourthOneBringsTheDustbin) {
  Room r;
  View1* v = r.view;
  r.game.advance(0.75);
  // Taken before the press, so that soundsSince returns just what this drag starts and not the
  // sounds of the opening.
  const int zoom = r.game.nextSoundId();
  r.press(v->bucketItems[1]->position());
  EXPECT_EQ(v->carriedItem->picture(), "ZNV_280721_V1BucketInObj2.png");
  EXPECT_FALSE(v->bucketItems[1]->isVisible());
  EXPECT_EQ(r.hint(), nullptr);
  r.move(v->dropMarker->position());
  // The carry ends on the move itself, before the finger is lifted. Tag 1 marks the item as put
  // away, while an item that went back keeps tag 0.
  EXPECT_FALSE(v->carryingBucketItem);
  EXPECT_EQ(v->bucketItems[1]->tag(), 1);
  const auto since = r.game.soundsSince(zoom);
  EXPECT_EQ(since, (std::vector<std::string>{"Tap Button.mp3", "ZoomOut3.mp3"}));

  r.release(v->dropMarker->position());  // the drop already ended the carry: nothing more happens
  // The two waits enclose the flight: at 0.45 s the item is still on its way, at 0.55 s its
  // picture in the bucket is shown and the carried sprite is parked again.
  r.game.advance(0.45);
  EXPECT_FALSE(v->bucketContents[1]->isVisible());  // still flying
  r.game.advance(0.1);
  EXPECT_TRUE(v->bucketContents[1]->isVisible());
  EXPECT_EQ(v->carriedItem->position(), frame::kParked);
  EXPECT_EQ(v->doneCount, 1);
  r.game.advance(0.25);
  EXPECT_FALSE(v->touchLocked);
  // An item already in the bucket cannot be taken again.
  EXPECT_EQ(v->bucketItems[1]->opacity(), View1::kArmed);
  r.press(v->bucketItems[1]->position());
  EXPECT_FALSE(v->carryingBucketItem);
  r.release(v->bucketItems[1]->position());

  // Item 1 is already in, so these three make four. The fourth changes the step and sets doneCount
  // back to 0 for the dustbin's own count.
  for (int n : {0, 2, 3}) r.putAway(v->bucketItems[n]);
  EXPECT_EQ(v->taskStep, View1::kDustbin);
  EXPECT_EQ(v->doneCount, 0);
  r.game.advance(0.3);
  EXPECT_FLOAT_EQ(v->bucket->positionY(), -492);
  EXPECT_EQ(v->dustbin->position(), (hop::Vec2{384, 4}));
  EXPECT_EQ(v->dropMarker->position(), (hop::Vec2{385, 81}));
  for (hop::Sprite* item : v->dustbinItems) EXPECT_EQ(item->opacity(), View1::kArmed);
}

TEST(View1, AnItemLetGoOutsideTheBucketGoesBackAndIsArmedAgain) {
  Room r;
  View1* v = r.view;
  r.game.advance(0.75);
  r.press(v->bucketItems[0]->position());
  r.move({600, 600});
  r.release({600, 600});
  // The lock closes at the moment of release, so nothing else can be taken while the item flies
  // back. The flight ends before 0.55 s with the item still marked used, and it is armed within
  // the next 0.2 s.
  EXPECT_TRUE(v->touchLocked);
  r.game.advance(0.55);
  EXPECT_TRUE(v->bucketItems[0]->isVisible());
  EXPECT_EQ(v->bucketItems[0]->opacity(), View1::kUsed);
  EXPECT_EQ(v->carriedItem->position(), frame::kParked);
  r.game.advance(0.2);
  EXPECT_EQ(v->bucketItems[0]->opacity(), View1::kArmed);
  EXPECT_EQ(v->bucketItems[0]->tag(), 0);
  EXPECT_NE(r.hint(), nullptr);
}

TEST(View1, EachToolWorksAtItsMarkerNotUnderTheFinger) {
  struct Case {
    int step;
    int tool;
    hop::Vec2 offset;
    float markerScale;
  };
  // The broom's marker is doubled in size, the others keep scale 1. The cloth has no offset and
  // works right under the finger. Each case plays a game of its own, because it ends with the tool
  // still in hand.
  for (const Case& c : {Case{View1::kFloorDust, 0, kFloorOffset, 2}, Case{View1::kCobwebs, 1, kCobwebOffset, 1},
                        Case{View1::kWipeWindows, 3, {0, 0}, 1}}) {
    SCOPED_TRACE("step " + std::to_string(c.step));
    Room r;
    r.toStep(c.step);
    View1* v = r.view;
    const hop::Vec2 finger{400, 600};
    r.press(v->toolIcons[c.tool]->position());
    EXPECT_TRUE(v->toolActive[c.tool]);
    EXPECT_FALSE(v->toolIcons[c.tool]->isVisible());
    r.move(finger);
    EXPECT_EQ(v->toolsInHand[c.tool]->position(), finger);
    EXPECT_EQ(v->rubMarker->position(), finger + c.offset);
    EXPECT_FLOAT_EQ(v->rubMarker->scale(), c.markerScale);
  }
}

TEST(View1, ProgressIsKeptWhenTheToolIsPutDownAndTheHintPointsAtTheFirstUnfinishedPatch) {
  Room r;
  r.toStep(View1::kFloorDust);
  View1* v = r.view;
  const hop::Vec2 icon = v->toolIcons[0]->position();
  EXPECT_EQ(icon, (hop::Vec2{615, 82}));
  r.press(icon);
  // Ten rubs on patch 5 (nothing else near), the dust particles stay up when the marker leaves.
  for (int i = 0; i < 10; ++i) r.rubAt(v->floorDust[4]->position(), kFloorOffset, i);
  // Each rub takes 4 from the opacity, so ten leave 215.
  EXPECT_EQ(v->floorDust[4]->opacity(), 255 - 40);
  double sum = 0;
  // Repeats the rounding of the bar: 0.31 is added as a double and the result cut to float after
  // each rub. Multiplying 10 by 0.31 could differ in the last bit and fail the exact comparison
  // below.
  for (int i = 0; i < 10; ++i) sum = static_cast<float>(sum + 0.31);
  EXPECT_EQ(r.progress(), static_cast<float>(sum));
  EXPECT_TRUE(v->dustParticles->isVisible());
  r.move({700, 900});
  EXPECT_TRUE(v->dustParticles->isVisible());
  EXPECT_EQ(r.game.playCount(kRubSound), 1);

  r.release({700, 900});
  EXPECT_FALSE(v->dustParticles->isVisible());
  const auto rub = r.game.audio().state(r.game.soundIds(kRubSound)[0]);
  EXPECT_EQ(rub->status, hop::SoundStatus::stopped);
  r.game.advance(0.55);
  EXPECT_EQ(v->toolsInHand[0]->position(), frame::kParked);
  EXPECT_TRUE(v->toolIcons[0]->isVisible());
  EXPECT_EQ(v->toolIcons[0]->opacity(), View1::kUsed);
  r.game.advance(0.2);
  EXPECT_EQ(v->toolIcons[0]->opacity(), View1::kArmed);
  EXPECT_EQ(v->floorDust[4]->opacity(), 255 - 40);
  EXPECT_EQ(r.progress(), static_cast<float>(sum));
  ASSERT_NE(r.hint(), nullptr);
  r.game.advance(0.8);
  // The hand ends where the broom's head, not the finger, is on the patch.
  EXPECT_NEAR(r.hint()->positionX(), v->floorDust[0]->positionX() - View1::kFloorDustOffset.x, 1);
  EXPECT_NEAR(r.hint()->positionY(), v->floorDust[0]->positionY() - View1::kFloorDustOffset.y, 1);

  // Picking the tool up again goes on from there.
  r.press(icon);
  r.rubAt(v->floorDust[4]->position(), kFloorOffset);
  // The eleventh rub in total, 11 x 4 = 44, so the patch kept its state while the broom was away.
  EXPECT_EQ(v->floorDust[4]->opacity(), 255 - 44);
}

TEST(View1, OneMoveRubsTwoPatchesUnderTheMarker) {
  Room r;
  r.toStep(View1::kFloorDust);
  View1* v = r.view;
  r.press(v->toolIcons[0]->position());
  r.rubAt({410, 210}, kFloorOffset);  // between patches 1 (425, 273) and 3 (397, 147)
  // Both patches lose 4 in the same move and the bar gains 2 x 0.31 = 0.62, so progress counts
  // patches rubbed and not moves. Patch 2 is out of reach and stays at 255.
  EXPECT_EQ(v->floorDust[0]->opacity(), 251);
  EXPECT_EQ(v->floorDust[2]->opacity(), 251);
  EXPECT_EQ(v->floorDust[1]->opacity(), 255);
  EXPECT_FLOAT_EQ(r.progress(), 0.62f);
}

TEST(View1, AFinishedPatchCelebratesAndRubbingItAgainDoesNothing) {
  Room r;
  r.toStep(View1::kFloorDust);
  View1* v = r.view;
  hop::Sprite* patch = v->floorDust[4];
  // Either of the two effects may be used for a finished patch, so their sum is compared, and as a
  // difference from the count before.
  const int bursts = static_cast<int>(r.effects("EventParticle1.plist").size() + r.effects("EventParticle2.plist").size());
  r.press(v->toolIcons[0]->position());
  // 61 rubs take 244 and leave 11, which is not finished yet.
  for (int i = 0; i < 61; ++i) r.rubAt(patch->position(), kFloorOffset, i);
  EXPECT_EQ(patch->opacity(), 11);
  EXPECT_EQ(v->doneCount, 0);
  // The loop ended on an even index, so index 1 puts the marker on the other side and makes a real
  // move. This 62nd rub would leave 7, but the patch is finished and goes straight to 0.
  r.rubAt(patch->position(), kFloorOffset, 1);
  EXPECT_EQ(patch->opacity(), 0);
  EXPECT_EQ(v->doneCount, 1);
  EXPECT_FALSE(v->dustParticles->isVisible());
  EXPECT_EQ(v->rubSoundPlaying, 0);
  EXPECT_EQ(r.game.audio().state(v->rubSoundId)->status, hop::SoundStatus::stopped);
  const int after =
      static_cast<int>(r.effects("EventParticle1.plist").size() + r.effects("EventParticle2.plist").size());
  EXPECT_EQ(after, bursts + 1);

  const float progress = r.progress();
  // 62 x 0.31 = 19.22. The small tolerance is for the float rounding that builds up over the rubs.
  EXPECT_NEAR(progress, 62 * 0.31, 1e-3);
  for (int i = 0; i < 20; ++i) r.rubAt(patch->position(), kFloorOffset, i);
  EXPECT_EQ(r.progress(), progress);
  EXPECT_EQ(r.game.playCount(kRubSound), 1);
  EXPECT_FALSE(v->dustParticles->isVisible());
  EXPECT_EQ(v->doneCount, 1);
}

TEST(View1, EachRubbingStepEndsWithTheBarAtExactlyOneHundredAndTheNextToolComing) {
  Room r;
  r.toStep(View1::kFloorDust);
  View1* v = r.view;
  r.cleanAll(0, v->floorDust, View1::kFloorDustCount, kFloorOffset);
  // An exact comparison, since the 0.31 steps need not add up to 100: five patches of 62 rubs
  // would give 96.1. The bar is set to 100 when the last patch is done.
  EXPECT_EQ(r.progress(), 100.0f);
  EXPECT_FALSE(v->toolActive[0]);
  // The broom's doubled marker must be back at 1 here, or the next tool would start with too wide
  // a reach.
  EXPECT_FLOAT_EQ(v->rubMarker->scale(), 1);
  r.game.advance(0.55);  // the bar went up and was emptied
  EXPECT_EQ(r.progress(), 0.0f);
  EXPECT_EQ(v->toolsInHand[0]->position(), frame::kParked);
  r.game.advance(1.3);
  EXPECT_EQ(v->taskStep, View1::kCobwebs);
  EXPECT_EQ(v->toolIcons[1]->position(), (hop::Vec2{608, 43}));
  EXPECT_EQ(v->toolIcons[0]->positionX(), 1515);
  EXPECT_NEAR(v->progressBack->positionY(), 1020, 0.01);

  r.cleanAll(1, v->cobwebs, View1::kCobwebCount, kCobwebOffset);
  EXPECT_EQ(r.progress(), 100.0f);
  r.game.advance(2.0);
  EXPECT_EQ(v->taskStep, View1::kBringSprayer);
  EXPECT_NEAR(v->progressBack->positionY(), 1820, 0.01);  // stays up until the spray
}

TEST(View1, TheSprayerIsBroughtToTheWindowThenTappedAndWetsBothWindows) {
  Room r;
  r.toStep(View1::kBringSprayer);
  View1* v = r.view;
  hop::Sprite* sprayer = v->toolsInHand[2];
  r.press(v->toolIcons[2]->position());
  r.move({500, 300});
  EXPECT_TRUE(v->toolActive[2]);
  r.move(v->windowDust[0]->position());
  EXPECT_FALSE(v->toolActive[2]);
  r.release(v->windowDust[0]->position());
  r.game.advance(0.55);
  // The sprayer flies on to a fixed place beside the window, not to where the finger let go. Its
  // icon stays hidden, as the tool is still out.
  EXPECT_EQ(sprayer->position(), (hop::Vec2{322, 578}));
  EXPECT_FALSE(v->toolIcons[2]->isVisible());
  r.game.advance(0.7);
  EXPECT_EQ(v->taskStep, View1::kTapSprayer);
  EXPECT_EQ(sprayer->opacity(), View1::kArmed);
  ASSERT_NE(r.hint(), nullptr);
  r.game.frames(1);
  EXPECT_EQ(r.hint()->position(), sprayer->position());  // a tapping hand stays in place

  const int first = r.game.nextSoundId();
  r.game.tap(r.screen(sprayer->position()));
  EXPECT_EQ(sprayer->picture(), "ZNV_280721_V1UTool31.png");
  EXPECT_EQ(r.effects("ZNV_280721_V1SprayPar.plist").size(), 1u);
  // The second picture shows while the sprayer works and the first one returns afterwards. The
  // waits of 0.85 and 0.5 s cover one window: spray, then move on. The same pair follows for the
  // second window without another tap.
  r.game.advance(0.85);
  EXPECT_EQ(v->wetWindows[0]->opacity(), 255);
  EXPECT_EQ(sprayer->picture(), "ZNV_280721_V1UTool3.png");
  r.game.advance(0.5);
  EXPECT_EQ(sprayer->position(), (hop::Vec2{196, 571}));
  EXPECT_EQ(sprayer->picture(), "ZNV_280721_V1UTool31.png");
  r.game.advance(0.85);
  EXPECT_EQ(v->wetWindows[1]->opacity(), 255);
  r.game.advance(0.5);
  EXPECT_EQ(sprayer->position(), frame::kParked);
  r.game.advance(1.3);
  EXPECT_EQ(v->taskStep, View1::kWipeWindows);
  EXPECT_EQ(v->toolIcons[3]->position(), (hop::Vec2{618, -11}));
  EXPECT_NEAR(v->progressBack->positionY(), 1020, 0.01);
  // One tap sound but two sprays, one for each window. The order is compared too, so a sound
  // started early or twice fails.
  EXPECT_EQ(r.game.soundsSince(first),
            (std::vector<std::string>{"Tap Button.mp3", "ZNV_280721_V1SpraySFX.mp3", "ZNV_280721_V1SpraySFX.mp3",
                                      "entry_sfx.mp3", "exit_sfx.mp3", "entry_sfx.mp3"}));
}

TEST(View1, WithSoundOffToolSoundsStartSilentlyAndButtonSoundsStayAway) {
  // The 0 sets the music value of the game, which turns the sound off for the whole run.
  Room r(0);
  r.toStep(View1::kWipeWindows);
  View1* v = r.view;
  r.cleanAll(3, v->wetWindows, View1::kWindowCount, {0, 0});
  r.game.advance(4.0);

  for (const char* file : {"ZoomOut3.mp3", kRubSound, "ZNV_280721_V1SpraySFX.mp3"}) {
    SCOPED_TRACE(file);
    const std::vector<int> ids = r.game.soundIds(file);
    ASSERT_FALSE(ids.empty());
    // Silence is reached in two ways. These tool sounds do start, but at volume 0, so they have
    // ids to look up; the button and celebration sounds below are not started at all.
    for (int id : ids) EXPECT_FLOAT_EQ(r.game.audio().state(id)->volume, 0.0f);
  }
  for (const char* file : {"Tap Button.mp3", "entry_sfx.mp3", "exit_sfx.mp3", "vac_snd_8.mp3", "vac_snd_9.mp3",
                           "Level Complete particle.mp3"})
    EXPECT_EQ(r.game.playCount(file), 0) << file;
  EXPECT_EQ(r.effects("FullSComp.plist").size(), 1u);
}

TEST(View1, TheLastWindowCelebratesAndNextOpensTheLevelCompleteScreenForLevelTwo) {
  Room r;
  r.toStep(View1::kWipeWindows);
  View1* v = r.view;
  r.press(v->toolIcons[3]->position());
  for (int i = 0; i < 62; ++i) r.rubAt(v->wetWindows[1]->position(), {0, 0}, i);
  EXPECT_EQ(v->wetWindows[1]->opacity(), 0);
  // The dry dirt loses 4 with each rub like the wet layer, ending at 255 - 248 = 7, and is not set
  // to 0 when the window is finished.
  EXPECT_EQ(v->windowDust[1]->opacity(), 255 - 62 * 4);  // ends faint, not cleared
  // The cloth is still in hand. Window 2 is already at 0 and is skipped, so just window 1 is
  // rubbed here.
  r.cleanAll(3, v->wetWindows, View1::kWindowCount, {0, 0});
  EXPECT_EQ(r.progress(), 100.0f);
  EXPECT_FALSE(v->toolActive[3]);

  // Tool back (0.5 s), icon out (0.2 + 0.5 s), then 1.0 s to the celebration and 1.5 s to Next.
  r.game.advance(2.1);
  EXPECT_TRUE(r.effects("FullSComp.plist").empty());
  EXPECT_EQ(v->nextButton->position(), frame::kParked);
  r.game.advance(0.2);
  const auto burst = r.effects("FullSComp.plist");
  ASSERT_EQ(burst.size(), 1u);
  EXPECT_EQ(burst[0]->position(), (hop::Vec2{384, 512}));
  EXPECT_EQ(burst[0]->localZOrder(), 500);
  // One of the two voices is played and the test can't tell which, so the sum must be 1.
  EXPECT_EQ(r.game.playCount("vac_snd_8.mp3") + r.game.playCount("vac_snd_9.mp3"), 1);
  EXPECT_EQ(r.game.playCount("Level Complete particle.mp3"), 1);
  EXPECT_EQ(MuteSnd2, r.game.soundIds("Level Complete particle.mp3")[0]);
  r.game.advance(0.6);
  EXPECT_EQ(v->nextButton->position(), (hop::Vec2{700, 1070}));
  EXPECT_EQ(v->nextButton->opacity(), frame::kArmed);

  // No tool or item is armed any more.
  for (hop::Sprite* icon : v->toolIcons) EXPECT_NE(icon->opacity(), View1::kArmed);
  // The lock stays closed after the level is done, yet the tap on Next below must still work.
  EXPECT_TRUE(v->touchLocked);

  r.game.tapNode(v->nextButton);
  // The level number goes up on the tap itself, before the next screen is running.
  EXPECT_EQ(LEVEL_NO, 2);
  EXPECT_EQ(r.game.playCount("Other button.mp3"), 1);
  r.game.advance(0.6);
  EXPECT_EQ(r.game.runningScreenName(), "LoadingScreen_Complete");
  const auto scenes = r.game.trace("scene");
  ASSERT_FALSE(scenes.empty());
  EXPECT_EQ(scenes.back().value("screen", ""), "LoadingScreen_Complete");
  EXPECT_DOUBLE_EQ(scenes.back().value("fade", 0.0), 0.5);
}

TEST(View1, TheTopBarAndTheBackKeyWorkDuringTheTouchLock) {
  Room r;
  // No settle comes first, so the opening lock is still on while the button and the back key are
  // used.
  r.game.tapNode(r.view->moreGamesButton);
  EXPECT_EQ(r.game.bridgeCount("moreApps"), 1);
  const auto pushes = [&] {
    int n = 0;
    // The comparison counts as 1 or 0, so n becomes the number of pushed scenes. Taking it before
    // and after the back key leaves out earlier scene changes.
    for (const auto& line : r.game.trace("scene")) n += line.value("op", "") == "push";
    return n;
  };
  const int before = pushes();
  r.game.back();
  r.game.frames(1);
  EXPECT_EQ(pushes(), before + 1);
}
