// Level 8, the lane runner.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/globals.h"
#include "game_harness.h"
#include "hop/audio.h"
#include "hop/director.h"
#include "hop/label.h"
#include "hop/layer.h"
#include "hop/skeleton_data.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "minigames/lane_runner/mini_game2.h"
#include "toolkit/character_rig.h"

namespace {

// Level 8 running on its own straight after launch; positions in the level layer's space.
struct Track {
  static constexpr hop::Vec2 kSwipeFrom{384, 600};
  static constexpr double kPlayStarts = MiniGame2::kCountdownSeconds;

  // `MUSIC` is set before the scene is created so that the level starts with it. The scene change
  // takes effect with the next frame, and only then can the view be fetched.
  explicit Track(int music = 1, HarnessOptions options = {}) : game(options) {
    game.frames(1);
    MUSIC = music;
    game.director().replaceScene(MiniGame2::createScene());
    game.frames(1);
    view = game.runningScreen<MiniGame2>();
  }

  // Touches are given in the layer's space but the harness wants screen positions. Converting here
  // keeps the same touch points valid when the window has another shape.
  hop::Vec2 screen(hop::Vec2 layer) const { return view->convertToWorldSpace(layer); }
  void press(hop::Vec2 p) { game.press(screen(p)); }
  void move(hop::Vec2 p) { game.move(screen(p)); }
  void release(hop::Vec2 p) { game.release(screen(p)); }

  // Frames until a lane change may start (false when none may within 5 s).
  bool settle() {
    // Both conditions are needed: the lock alone does not tell a track that is ready from one in
    // another state, and 255 is also the opacity during the countdown, when touches are still
    // locked.
    return game.advanceUntil([this] { return !view->touchLocked && view->background->opacity() == 255; }, 5);
  }
  // Past the countdown, with no carrot or hole on the way and no spawning: each test puts its own.
  void startQuietly() {
    // A failed ASSERT in a helper returns from the helper only; the calling test goes on.
    ASSERT_TRUE(settle());
    view->unschedule(MiniGame2::kCarrotCreateKey);
    view->unschedule(MiniGame2::kHallCreateKey);
    for (auto* list : {&view->carrots, &view->holes}) {
      // Each sprite is taken off the layer while the list still has its pointer. Just clearing the
      // list would leave it on screen but unknown to the lists.
      for (hop::Sprite* s : *list) s->removeFromParent();
      list->clear();
    }
  }
  void swipe(float dx) {
    press(kSwipeFrom);
    move(kSwipeFrom + hop::Vec2{dx, 0});
    release(kSwipeFrom + hop::Vec2{dx, 0});
  }
  // The runner's lane changes, one per swipe, each waited for.
  void toLane(int lane) {
    // Two changes are enough to get from one outer lane to the other. The runner's x can be
    // compared exactly because a finished change puts it right on the lane's value.
    for (int n = 0; n < 2; ++n) {
      ASSERT_TRUE(settle());
      const float x = view->character->positionX();
      if (x == MiniGame2::kLaneX[lane]) return;
      swipe(x < MiniGame2::kLaneX[lane] ? 60 : -60);
    }
    ASSERT_TRUE(settle());
  }
  // A hole dropped right onto the hit-box marker, as if it had come down the runner's lane.
  hop::Sprite* holeOnTheMarker() {
    // A new hole is appended to the list, so `back()` is the one just made. Creating it also
    // removes the oldest carrot, if there is one, which matters to tests that count carrots.
    view->HallCreate();
    hop::Sprite* hole = view->holes.back();
    // Its own actions would go on moving and scaling it, away from the place and size set here.
    hole->stopAllActions();
    hole->setScale(1);
    hole->setPosition(view->hitBoxMarker->position() + hop::Vec2{0, 40});
    return hole;
  }
  void fallIntoAHole() {
    holeOnTheMarker();
    // One frame is enough for the game to notice the contact. Opacity 250 then marks the end of
    // the run, well before the popup has opened.
    game.frames(1);
    ASSERT_EQ(view->background->opacity(), 250);
    ASSERT_TRUE(game.advanceUntil([this] { return view->failPopup.isOpen(); }, 5));
  }

  GameHarness game;
  MiniGame2* view = nullptr;
};

// Whether `node` is still a child of the layer (looked up by address: a removed node is gone).
bool onLayer(const MiniGame2* v, const hop::Node* node) {
  // The pointer is only compared, never followed, so it may belong to a sprite that has already
  // been destroyed.
  return std::find(v->children().begin(), v->children().end(), node) != v->children().end();
}

std::string animationOn(const hop::SkeletonNode* s) {
  const hop::Animation* a = s->currentAnimation(rig::kTrack);
  // No current animation gives an empty name, which makes a comparison fail instead of crashing
  // the test.
  return a ? a->name() : "";
}

}  // namespace

TEST(MiniGame2, BuildsTheTrackWithTheRunnerInTheMiddleLaneAndOnlyASilentFailPopup) {
  Track t;
  MiniGame2* v = t.view;
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->tag(), 1000);
  EXPECT_EQ(v->backPicture->picture(), "ZNV_280721_mini2BGBck.png");
  EXPECT_EQ(v->background->picture(), "ZNV_280721_Mini2BGAni1.png");
  EXPECT_EQ(v->background->opacity(), 255);
  // The lips are drawn at order 4, above the runner at 3, so the front edge of a big hole hides
  // the runner as it drops in. The right lip is the left one mirrored, hence the same height of
  // -62.
  const hop::Vec2 lips[] = {{111, -62}, {380, -121}, {660, -62}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_FALSE(v->bigHoles[k].hole->isVisible());
    EXPECT_FALSE(v->bigHoles[k].lip->isVisible());
    EXPECT_EQ(v->bigHoles[k].lip->position(), lips[k]);
    EXPECT_EQ(v->bigHoles[k].lip->isFlippedX(), k == 2);
    EXPECT_EQ(v->bigHoles[k].lip->localZOrder(), 4);
  }
  EXPECT_EQ(v->character->baseName(), rig::runnerSkeleton(CHARACTER_NO));
  EXPECT_EQ(v->character->position(), (hop::Vec2{377, 9}));
  EXPECT_FLOAT_EQ(v->character->scale(), 0.7f);
  EXPECT_EQ(v->character->localZOrder(), 3);
  EXPECT_FLOAT_EQ(v->character->timeScale(), 1.7f);
  EXPECT_EQ(animationOn(v->character), "Idle");
  EXPECT_EQ(v->shadow->parent(), v->character);
  EXPECT_EQ(v->shadow->localZOrder(), -1);
  // The marker lies 25 below the runner's position, at -16 instead of 9, and contact with carrots
  // and holes is measured from it.
  EXPECT_EQ(v->hitBoxMarker->position(), (hop::Vec2{377, -16}));
  EXPECT_FALSE(v->hitBoxMarker->isVisible());
  EXPECT_EQ(v->touchFollower, v->closeMarkers[0]);
  EXPECT_EQ(v->counterLabel->string(), "00");
  EXPECT_EQ(v->timerPlate, nullptr);
  // The dimmer is partly visible during the countdown, goes to 0 once the run starts and reaches
  // 255 behind the fail popup. Its order of 6 puts it above the track and below the popup at 7.
  EXPECT_EQ(v->dimmer->opacity(), 70);
  EXPECT_EQ(v->dimmer->localZOrder(), 6);
  EXPECT_EQ(v->completePopup.layer, nullptr);
  EXPECT_EQ(v->failPopup.targetPlate, nullptr);
  EXPECT_EQ(v->failPopup.scorePlate->position(), (hop::Vec2{297, 528}));
  EXPECT_EQ(v->failPopup.layer->localZOrder(), 7);
  EXPECT_EQ(v->hint->picture(), "ZNV_280721_Mini2Hint.png");
  EXPECT_EQ(v->hint->scale(), 0);
  // A position this far out keeps the button off the screen; collected carrots are parked at the
  // same spot.
  EXPECT_EQ(v->nextButton->position(), (hop::Vec2{100000, 100000}));
  EXPECT_EQ(v->background->position(), (hop::Vec2{384, 512}));
}

TEST(MiniGame2, ALandscapeScreenCentresTheBackgroundOnItsOwnMiddle) {
  HarnessOptions options;
  options.platform = hop::Platform::linux;
  // The middle of 1024 by 768 is (512, 384), against (384, 512) in the default portrait layout.
  // Only the two background pictures follow the window; the runner keeps its place in the layer.
  options.window = {1024, 768};
  Track t(1, options);
  EXPECT_EQ(t.view->background->position(), (hop::Vec2{512, 384}));
  EXPECT_EQ(t.view->backPicture->position(), (hop::Vec2{512, 384}));
  EXPECT_EQ(t.view->character->position(), (hop::Vec2{377, 9}));
}

TEST(MiniGame2, TheCountdownShowsThreeTwoOneGoThenTheRunStartsAndTouchesUnlockHalfASecondLater) {
  for (int music : {1, 0}) {
    SCOPED_TRACE(music);
    Track t(music);
    // An arbitrary value that shows whether the countdown writes to this global: with the music
    // off it must be left alone.
    MuteSnd2 = 77;
    MiniGame2* v = t.view;
    // Which picture is up at the middle of each 0.7 s step.
    const int order[] = {3, 2, 1, 4};
    for (int step = 0; step < 4; ++step) {
      // The samples fall at 0.4, 1.1, 1.8 and 2.5 s, each inside its own 0.7 s step and clear of
      // the moments when the picture changes.
      t.game.advanceUntil([&] { return t.game.time() >= 0.7 * step + 0.4; }, 1);
      // `order` counts pictures from 1 while the array starts at 0, so step 0 expects
      // `countdown[2]` and the last step `countdown[3]`. The other three must have no size at that
      // moment.
      for (int n = 0; n < 4; ++n) EXPECT_EQ(v->countdown[n]->scale() > 0, n + 1 == order[step]) << step;
      // A swipe during the countdown changes nothing.
      t.swipe(-60);
      EXPECT_EQ(v->character->positionX(), 377);
      EXPECT_FALSE(v->running);
    }
    // With the music off the countdown sound is not started at all, unlike the carrot sound, which
    // still plays at volume 0.
    EXPECT_EQ(t.game.playCount("ZoomIn2.mp3"), music ? 4 : 0);
    if (!music) {
      EXPECT_EQ(MuteSnd2, 77);
    }

    t.game.advanceUntil([&] { return t.game.time() >= Track::kPlayStarts + 0.05; }, 1);
    EXPECT_TRUE(v->running);
    // The run has begun but a lane change is not yet allowed; `settle` below measures the
    // remaining half second.
    EXPECT_TRUE(v->touchLocked);
    t.game.advance(0.3);
    EXPECT_EQ(v->dimmer->opacity(), 0);
    EXPECT_EQ(animationOn(v->character), "Run");
    EXPECT_GT(v->hint->scale(), 0);
    ASSERT_TRUE(t.settle());
    EXPECT_NEAR(t.game.time(), Track::kPlayStarts + 0.5, 0.05);
    // The track runs through its four frames, 0.13 s each, over and over.
    std::vector<std::string> seen;
    // Eight samples 0.13 s apart cover two rounds of four pictures, so each must turn up exactly
    // twice, whichever picture the sampling starts with.
    for (int n = 0; n < 8; ++n) {
      seen.push_back(v->background->picture());
      t.game.advance(0.13);
    }
    for (int n = 1; n <= 4; ++n)
      EXPECT_EQ(std::count(seen.begin(), seen.end(), "ZNV_280721_Mini2BGAni" + std::to_string(n) + ".png"), 2) << n;
    EXPECT_EQ(v->background->opacity(), 255);
  }
}

// Each case: the runner starts in `from`, the finger moves by `moves` (one move each) and lifts.
TEST(MiniGame2, AnySidewaysMoveChangesLaneOnceAndTheTrackIsReadyAgainAfterAFifthOfASecond) {
  struct Case {
    const char* what;
    int from;
    std::vector<float> moves;
    int to;
  };
  // Only the sign of the sideways offset matters, not its size. In {0, -3, 80} the 0 decides
  // nothing, -3 sends the runner left, and 80 comes too late to turn it round.
  const Case cases[] = {
      {"left", 1, {-60}, 0},
      {"right", 1, {60}, 2},
      {"the slightest move", 1, {0.5f}, 2},
      {"left from the left lane stays", 0, {-60}, 0},
      {"right from the right lane stays", 2, {60}, 2},
      {"the first sideways move counts", 1, {0, -3, 80}, 0},
      {"a touch that does not move", 1, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Track t;
    MiniGame2* v = t.view;
    t.startQuietly();
    // This may take a swipe of its own; it waits for the board to be ready again, so the timing
    // below starts from a clean state.
    t.toLane(c.from);
    t.press(Track::kSwipeFrom);
    EXPECT_EQ(v->background->opacity(), 254);
    EXPECT_TRUE(v->touchLocked);
    float last = 0;
    // `last` keeps the final offset so that the finger lifts where it stopped, or at the starting
    // point when there were no moves.
    for (float dx : c.moves) t.move(Track::kSwipeFrom + hop::Vec2{dx, 0}), last = dx;
    t.release(Track::kSwipeFrom + hop::Vec2{last, 0});
    // The checks at 0.19 s and 0.23 s enclose the 0.2 s after which the track is ready. They hold
    // for swipes that change nothing as well, so pushing against an outer lane also costs the
    // wait.
    t.game.advance(0.19);
    EXPECT_TRUE(v->touchLocked);
    EXPECT_EQ(v->background->opacity(), 254);
    t.game.advance(0.04);
    EXPECT_FALSE(v->touchLocked);
    EXPECT_EQ(v->background->opacity(), 255);
    EXPECT_EQ(v->character->position(), (hop::Vec2{MiniGame2::kLaneX[c.to], 9}));
    EXPECT_EQ(v->hitBoxMarker->position(), (hop::Vec2{MiniGame2::kLaneX[c.to], -16}));
  }
}

TEST(MiniGame2, CarrotsAndHolesComeFromTheHorizonGrowAndGoAtTheBottom) {
  Track t;
  MiniGame2* v = t.view;
  t.startQuietly();
  struct Case {
    bool hole;
    const char* picture;
    int zOrder;
    const hop::Vec2* travel;
  };
  const Case cases[] = {
      {false, MiniGame2::kCarrotPicture, 2, MiniGame2::kCarrotTravel},
      {true, MiniGame2::kHolePicture, 1, MiniGame2::kHoleTravel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    // A reference to the game's own list, so the sprite's later removal shows up here.
    std::vector<hop::Sprite*>& list = c.hole ? v->holes : v->carrots;
    if (c.hole)
      v->HallCreate();
    else
      v->CarrotCreate();
    ASSERT_EQ(list.size(), 1u);
    hop::Sprite* s = list[0];
    // The lane is drawn at random, so the test reads it back to know which start and which travel
    // to expect.
    const int lane = v->lastSpawnLane;
    EXPECT_EQ(s->picture(), c.picture);
    EXPECT_EQ(s->localZOrder(), c.zOrder);
    EXPECT_EQ(s->position(), (hop::Vec2{MiniGame2::kSpawnX[lane], 682}));
    EXPECT_FLOAT_EQ(s->scale(), 0.1f);
    // Far from the runner's marker for this check: nothing is collected or fallen into.
    v->hitBoxMarker->setPosition({-1000, -1000});
    t.game.advance(1.71);
    EXPECT_FLOAT_EQ(s->scale(), 1.0f);
    t.game.advance(0.25);
    EXPECT_EQ(list.size(), 1u);
    // `travel` is the whole way covered in 2 s at even speed. The two waits add up to 1.96 s, and
    // with whole frames of a sixtieth that becomes 103 + 15 = 118 frames, or 1.9667 s.
    const hop::Vec2 along = hop::Vec2{MiniGame2::kSpawnX[lane], 682} + c.travel[lane] * (1.9667f / 2);
    EXPECT_LT((s->position() - along).length(), 1);
    // This goes just past the 2 s, when the sprite must leave both the list and the layer.
    t.game.advance(0.06);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(onLayer(v, s));
    v->hitBoxMarker->setPosition({377, -16});
  }
}

TEST(MiniGame2, EachNewHoleTakesTheOldestCarrotOffTheWayWhateverItsLane) {
  Track t;
  MiniGame2* v = t.view;
  t.startQuietly();
  // With no carrot on the way the hole takes nothing and its tag is 0; a hole that removed a
  // carrot has tag 1.
  v->HallCreate();
  EXPECT_EQ(v->holes.back()->tag(), 0);
  for (int n = 0; n < 6; ++n) v->CarrotCreate();
  // The copy keeps the original order. Of six carrots the first hole leaves five with `before[1]`
  // in front, and the second leaves four with `before[2]` in front.
  const std::vector<hop::Sprite*> before = v->carrots;
  for (int n = 1; n <= 2; ++n) {
    v->HallCreate();
    EXPECT_EQ(v->holes.back()->tag(), 1);
    ASSERT_EQ(v->carrots.size(), before.size() - n);
    EXPECT_EQ(v->carrots.front(), before[n]);
    EXPECT_FALSE(onLayer(v, before[n - 1]));
  }
}

TEST(MiniGame2, RunningIntoACarrotCollectsItAndSendsACopyToTheCounter) {
  for (int music : {1, 0}) {
    SCOPED_TRACE(music);
    Track t(music);
    MiniGame2* v = t.view;
    t.startQuietly();
    t.toLane(2);
    for (int n = 1; n <= 2; ++n) {
      v->CarrotCreate();
      hop::Sprite* carrot = v->carrots.back();
      // Without its actions the carrot stays on the marker, so a single frame settles whether it
      // is collected.
      carrot->stopAllActions();
      carrot->setScale(1);
      carrot->setPosition(v->hitBoxMarker->position());
      // Taken before the pick, so that in the second round the sound of the first carrot cannot
      // pass for the new one.
      const int firstSound = t.game.nextSoundId();
      t.game.frames(1);
      EXPECT_TRUE(v->carrots.empty());
      EXPECT_FALSE(onLayer(v, carrot));
      EXPECT_EQ(v->carrotCount, n);
      EXPECT_EQ(v->counterLabel->string(), "0" + std::to_string(n));
      EXPECT_EQ(v->failPopup.scoreLabel->string(), "0" + std::to_string(n));
      const auto ids = t.game.soundIds("EventCompleteSFX9.mp3");
      ASSERT_FALSE(ids.empty());
      EXPECT_GE(ids.back(), firstSound);
      EXPECT_EQ(t.game.audio().state(ids.back())->volume, static_cast<float>(music));
      // The list of copies only grows here: the first is still in it, parked, when the second
      // carrot is collected.
      ASSERT_EQ(v->flyingCarrots.size(), static_cast<size_t>(n));
      hop::Sprite* copy = v->flyingCarrots.back();
      EXPECT_EQ(copy->picture(), "ZNV_280721_Mini1TCarrot.png");
      const hop::Vec2 from = copy->position();
      EXPECT_EQ(from, v->character->position());
      // The flight from the runner to the counter takes about half a second, so the copy should
      // now be near the midpoint. The margin of 40 allows for frame rounding.
      t.game.advance(0.25);
      EXPECT_LT((copy->position() - (from + v->counterPlate->position()) * 0.5f).length(), 40);
      t.game.advance(0.3);
      // Parked, and still on the layer.
      EXPECT_EQ(copy->position(), (hop::Vec2{100000, 100000}));
      EXPECT_EQ(copy->parent(), v);
    }
    // A carrot that passes in another lane is not collected.
    v->CarrotCreate();
    // The runner stands in lane 2, and this carrot is at the marker's height but in lane 0, so
    // only the sideways distance keeps it from being collected.
    v->carrots.back()->setPosition({MiniGame2::kLaneX[0], -16});
    t.game.frames(2);
    EXPECT_EQ(v->carrotCount, 2);
  }
}

TEST(MiniGame2, RunningIntoAHoleDropsTheRunnerInAndOpensTheFailPopupWithoutASound) {
  Track t;
  MiniGame2* v = t.view;
  t.startQuietly();
  for (int n = 0; n < 2; ++n) v->CarrotCreate();
  t.game.advance(0.5);
  hop::Sprite* hole = t.holeOnTheMarker();  // takes the oldest carrot away
  // Read before the frame that triggers the fall, because the hole is then shrunk and moved. It
  // was placed at height -16 + 40 = 24, so it ends at -21 and the runner at -176.
  const hop::Vec2 holeAt = hole->position();
  // The countdown has already played this sound, so the test compares with the count so far
  // instead of zero.
  const int zoomIns = t.game.playCount("ZoomIn2.mp3");
  t.game.frames(1);
  const std::vector<hop::Sprite*> carrots = v->carrots;
  // Two carrots were created and the hole removed the older one.
  ASSERT_EQ(carrots.size(), 1u);
  const std::vector<hop::Vec2> carrotsAt = {carrots[0]->position()};

  EXPECT_EQ(v->background->opacity(), 250);
  EXPECT_FALSE(v->running);
  EXPECT_TRUE(v->gameEnded);
  EXPECT_FALSE(v->isScheduled(MiniGame2::kCarrotCreateKey));
  EXPECT_FALSE(v->isScheduled(MiniGame2::kHallCreateKey));
  EXPECT_EQ(animationOn(v->character), "Jump");
  // The hole that came down the track vanishes and the big hole of the runner's lane, with its
  // lip, is shown in its place.
  EXPECT_EQ(hole->scale(), 0);
  EXPECT_EQ(hole->position(), (holeAt - hop::Vec2{0, 45}));
  EXPECT_TRUE(v->bigHoles[1].hole->isVisible());
  EXPECT_TRUE(v->bigHoles[1].lip->isVisible());
  EXPECT_FALSE(v->bigHoles[0].hole->isVisible());

  const hop::Animation* jump = v->character->findAnimation("Jump");
  ASSERT_NE(jump, nullptr);
  // The drop starts only after the jump animation has run its length, so the wait is taken from
  // the skeleton and not written as a fixed time.
  t.game.advance(jump->duration() + 0.05);
  EXPECT_EQ(animationOn(v->character), "Dwon");
  t.game.advance(0.3);
  EXPECT_EQ(v->character->position(), (holeAt - hop::Vec2{0, 200}));
  EXPECT_EQ(v->character->scale(), 0);
  EXPECT_GT(v->failPopup.layer->scale(), 0);
  t.game.advance(0.6);
  EXPECT_TRUE(v->failPopup.isOpen());
  EXPECT_EQ(v->dimmer->opacity(), 255);
  EXPECT_EQ(t.game.playCount("ZoomIn2.mp3"), zoomIns);

  // Everything on the way has stopped where it was, nothing new comes, no lane change starts.
  for (size_t n = 0; n < carrots.size(); ++n) EXPECT_EQ(carrots[n]->position(), carrotsAt[n]);
  t.swipe(-60);
  // Long enough for a running track to have moved the carrot off and spawned others; the same list
  // and opacity show that it stands still.
  t.game.advance(4.5);
  EXPECT_EQ(v->carrots, carrots);
  EXPECT_EQ(v->background->opacity(), 250);
  EXPECT_TRUE(v->touchLocked);
}

TEST(MiniGame2, AFallDuringALaneChangePlacesTheRunnerExactlyInTheNearestLane) {
  struct Case {
    float x;
    int lane;
  };
  // The lane changes between 261 and 262 and between 536 and 537. These limits are not the
  // midpoints: 507 is halfway from 377 to 637, yet 536 still counts as the middle lane.
  const Case cases[] = {{117, 0}, {261, 0}, {262, 1}, {377, 1}, {536, 1}, {537, 2}, {637, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    Track t;
    MiniGame2* v = t.view;
    t.startQuietly();
    v->character->setPositionX(c.x);
    // The marker has to move along with the runner, since the hole is placed by the marker and the
    // contact is judged there.
    v->hitBoxMarker->setPositionX(c.x);
    t.holeOnTheMarker();
    t.game.frames(1);
    EXPECT_EQ(v->character->position(), (hop::Vec2{MiniGame2::kLaneX[c.lane], 9}));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(v->bigHoles[k].hole->isVisible(), k == c.lane) << k;
  }

  // A real swipe under way: the fall stops the runner's move half-way and places it.
  Track t;
  MiniGame2* v = t.view;
  t.startQuietly();
  t.swipe(60);
  t.game.advance(0.1);
  // Makes sure the fall really happens between two lanes; 0.1 s is about half of a change.
  ASSERT_GT(v->character->positionX(), 377);
  ASSERT_LT(v->character->positionX(), 637);
  t.holeOnTheMarker();
  t.game.frames(1);
  ASSERT_EQ(v->background->opacity(), 250);
  const float x = v->character->positionX();
  // Which side of the limit the runner had reached depends on the frame, so either lane is
  // accepted, but nothing in between.
  EXPECT_TRUE(x == 377 || x == 637) << x;
  // An unbroken lane change would have ended by now and set the opacity back to 255 and unlocked
  // touches. Staying at 250 shows that its ending no longer runs.
  t.game.advance(0.3);
  EXPECT_EQ(v->background->opacity(), 250);
  EXPECT_TRUE(v->touchLocked);
}

TEST(MiniGame2, TheFailPopupLeadsToTheLevelMapAFreshRunOrTheLevelCompleteScreenForLevelNine) {
  struct Case {
    int button;  // 0 Level, 1 Replay, 2 Next
    const char* screen;
    int levelNo;
  };
  const Case cases[] = {{0, "LevelScreen", 8}, {1, "MiniGame2", 8}, {2, "LoadingScreen_Complete", 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    Track t;
    t.startQuietly();
    // The level number is a global, so it is set again for each case. Level and Replay leave it at
    // 8, and Next raises it to 9.
    LEVEL_NO = 8;
    t.fallIntoAHole();
    hop::Sprite* buttons[] = {t.view->failPopup.levelButton, t.view->failPopup.replayButton,
                              t.view->failPopup.nextButton};
    t.game.tapNode(buttons[c.button]);
    EXPECT_EQ(LEVEL_NO, c.levelNo);
    t.game.advance(1.5);
    EXPECT_EQ(t.game.runningScreenName(), c.screen);
  }
}

TEST(MiniGame2, TopBarLevelAndGameButtonsActOnlyWhileTheFailPopupIsClosedAndTheBackKeyOpensTheExitPopup) {
  Track t;
  t.startQuietly();
  t.game.back();
  t.game.frames(1);
  auto scenes = t.game.trace("scene");
  ASSERT_FALSE(scenes.empty());
  EXPECT_EQ(scenes.back().value("screen", ""), "Ad_Popup");
  // Closing the exit popup brings the same running level back, so the test can go on with the view
  // it already has.
  t.game.director().popScene();
  t.game.frames(1);

  t.fallIntoAHole();
  // Neither tap may add to the scene trace, and the unchanged opacity shows that the button did
  // not react to the press either.
  const auto before = t.game.trace("scene").size();
  t.game.tapNode(t.view->levelButton);
  t.game.tapNode(t.view->gameButton);
  t.game.advance(0.5);
  EXPECT_EQ(t.game.trace("scene").size(), before);
  EXPECT_EQ(t.view->levelButton->opacity(), 255);
}

TEST(MiniGame2, TheBackKeyStillWorksAfterAFallRightAfterTheExitPopupWasClosed) {
  Track t;
  t.startQuietly();
  t.game.back();
  t.game.frames(1);
  t.game.director().popScene();
  t.game.frames(1);
  // The guard set by the first back key is still up one frame after the popup closed. The fall has
  // to happen in this state, so the test stops if it is not reached.
  ASSERT_TRUE(t.view->backKeyGuard);
  t.fallIntoAHole();
  // The fall lowers the guard. The next back key must then open the popup exactly once, hence the
  // count of one more scene entry.
  EXPECT_FALSE(t.view->backKeyGuard);
  const auto before = t.game.trace("scene").size();
  t.game.back();
  t.game.frames(1);
  EXPECT_EQ(t.game.trace("scene").size(), before + 1);
  EXPECT_EQ(t.game.trace("scene").back().value("screen", ""), "Ad_Popup");
}
