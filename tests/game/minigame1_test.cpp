// Level 7, stone hop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "hop/audio.h"
#include "hop/label.h"
#include "hop/random.h"
#include "stone_hop_support.h"

#include "frame/button_rule.h"
#include "toolkit/character_rig.h"

namespace {
using Dir = MiniGame1::Direction;
}  // namespace

// The nine stones form a 3 by 3 grid numbered 1 to 9 from the top left, so stone n is `stones[n -
// 1]` and moving up or down changes n by 3. Stone 8 is the middle of the bottom row.
TEST(MiniGame1, BuildsThePondWithTheBunnyOnStoneEightAndLocksTouchesForHalfASecond) {
  Pond p;
  MiniGame1* v = p.view;
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->tag(), 1000);
  EXPECT_EQ(v->background->picture(), "ZNV_280721_Mini1BG.png");
  EXPECT_EQ(v->stones[0]->position(), (hop::Vec2{154, 829}));
  EXPECT_EQ(v->stones[8]->position(), (hop::Vec2{594, 389}));
  for (hop::Sprite* s : v->stones) EXPECT_EQ(s->tag(), 0);
  EXPECT_EQ(v->jumperStone, 8);
  EXPECT_EQ(v->character->baseName(), rig::characterSkeleton(CHARACTER_NO));
  EXPECT_EQ(v->character->position(), (hop::Vec2{375, 425}));
  EXPECT_FLOAT_EQ(v->character->scale(), 0.25f);
  EXPECT_EQ(v->character->localZOrder(), 1);
  EXPECT_EQ(v->hitBoxMarker->position(), (hop::Vec2{374, 439}));
  EXPECT_FLOAT_EQ(v->hitBoxMarker->scale(), 3);
  EXPECT_FALSE(v->hitBoxMarker->isVisible());
  EXPECT_EQ(v->pads[2]->position(), (hop::Vec2{730, -363}));
  EXPECT_EQ(v->touchFollower, v->closeMarkers[0]);
  // The background's opacity doubles as the state of play: 255 means ready for a touch, 254 means
  // a touch or hop is under way, and 250 means the round was won or the time ran out.
  EXPECT_EQ(v->background->opacity(), 255);

  // A swipe during the first half second does nothing.
  EXPECT_TRUE(v->touchLocked);
  // Opacity must still be 255 a frame later: a touch that had been accepted would have dropped it
  // to 254 even without a hop.
  p.hop(Dir::up);
  p.game.frames(1);
  EXPECT_EQ(v->jumperStone, 8);
  EXPECT_EQ(v->background->opacity(), 255);
  // No time passes before this except one frame and the swipe, so the game clock shows directly
  // how long the opening lock lasted.
  ASSERT_TRUE(p.settle());
  EXPECT_NEAR(p.game.time(), 0.5, 0.05);
}

TEST(MiniGame1, TheBackKeyOpensTheExitPopup) {
  Pond p;
  p.game.back();
  p.game.frames(1);
  const auto scenes = p.game.trace("scene");
  ASSERT_FALSE(scenes.empty());
  // The popup is pushed on top of the level rather than replacing it, which is why the level's
  // view can still be read below.
  EXPECT_EQ(scenes.back().value("op", ""), "push");
  EXPECT_EQ(scenes.back().value("screen", ""), "Ad_Popup");
  EXPECT_TRUE(p.view->backKeyGuard);
}

namespace {
// Back to an empty board, as if no carrot had come yet.
void clearBoard(MiniGame1* v) {
  // The sprites leave the layer before the list is cleared, because the list holds the pointers
  // needed to find them.
  for (hop::Sprite* c : v->carrots) c->removeFromParent();
  v->carrots.clear();
  // A stone's tag is 1 while it holds a carrot. Clearing only the list would leave stones marked
  // as taken, and `stonesWithCarrots` would still report them.
  for (hop::Sprite* s : v->stones) s->setTag(0);
}

// The stones (1-9) that hold a carrot.
std::vector<int> stonesWithCarrots(const MiniGame1* v) {
  std::vector<int> out;
  for (int n = 1; n <= MiniGame1::kStoneCount; ++n)
    if (v->stones[n - 1]->tag() == 1) out.push_back(n);
  return out;
}
}  // namespace

// From (100, 100), up needs at least 25 upwards and may drift at most 20 to the left, but drifting
// right is not limited: (130, 130) is up. Left needs at least 22 and at most 20 downwards. So (79,
// 140) is 21 to the left, too far for up and too short for left, while (78, 140) is left.
TEST(MiniGame1, SwipeDirectionsAreTestedUpDownRightLeftWithTheirThresholds) {
  struct Case {
    hop::Vec2 end;  // the start is (100, 100)
    Dir d;
  };
  const Case cases[] = {
      {{100, 125}, Dir::up},      {{100, 124}, Dir::none},  {{80, 140}, Dir::up},
      {{79, 140}, Dir::none},     {{78, 140}, Dir::left},   {{100, 75}, Dir::down},
      {{80, 60}, Dir::down},      {{79, 60}, Dir::none},    {{125, 100}, Dir::right},
      {{124, 100}, Dir::none},    {{140, 80}, Dir::right},  {{140, 79}, Dir::none},
      {{78, 100}, Dir::left},     {{79, 100}, Dir::none},   {{60, 80}, Dir::left},
      {{60, 79}, Dir::none},      {{100, 100}, Dir::none},  {{130, 130}, Dir::up},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.end.x << ", " << c.end.y);
    EXPECT_EQ(MiniGame1::swipeDirection({100, 100}, c.end), c.d);
  }
}

// Each case starts with the bunny on the middle stone and the finger down at Pond::kSwipeFrom.
TEST(MiniGame1, AFingerSwipeHopsOnceWhileMovingOrAtTheReleaseElseTheBoardIsReadyAgain) {
  // The offsets lie close to the thresholds of `swipeDirection`: 27 passes the 25 needed for up
  // and 23 does not. Moves are judged by their distance from the start, not from the previous
  // move, so -20.5, -21.5 and -24 are three tries at one swipe.
  struct Case {
    const char* what;
    std::vector<hop::Vec2> moves;  // finger offsets from the start, one move each, then the release
    int stone;                     // where the bunny ends up (5: no hop)
  };
  const Case cases[] = {
      {"up", {{0, 27}}, 2},
      {"not far enough up", {{0, 23}}, 5},
      {"down", {{0, -27}}, 8},
      {"right", {{27, 0}}, 6},
      {"left", {{-24, 0}}, 4},
      {"up-left: not up once 20 to the left, left at 22", {{-20.5f, 40}, {-21.5f, 40}, {-24, 40}}, 4},
      {"up-left released before it counts", {{-21, 40}}, 5},
      {"down-left is nothing", {{-30, -30}}, 5},
      {"a touch that does not move", {}, 5},
      {"the first direction found wins", {{0, 30}, {40, 30}}, 2},
      {"found only at the release", {{0, 10}, {0, 20}}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pond p;
    MiniGame1* v = p.view;
    // The middle stone has a neighbour on all four sides, so each direction found leads to a hop
    // and none to a fall.
    p.hopTo(5);
    ASSERT_EQ(v->jumperStone, 5);
    p.press(Pond::kSwipeFrom);
    EXPECT_EQ(v->background->opacity(), 254);
    EXPECT_TRUE(v->touchLocked);
    for (hop::Vec2 m : c.moves) p.move(Pond::kSwipeFrom + m);
    // The finger lifts where it last was. With no moves that is the starting point, and `back()`
    // must not be called on the empty list.
    p.release(Pond::kSwipeFrom + (c.moves.empty() ? hop::Vec2{} : c.moves.back()));
    // The stone number changes as soon as the hop starts, while the sprite needs half a second to
    // get there. That is why the position is checked only after more time has passed.
    EXPECT_EQ(v->jumperStone, c.stone);
    // 5 can stand for "no hop" because each hop from the middle stone ends on another number.
    if (c.stone == 5) {
      // No hop: ready again 0.52 s after the release.
      p.game.advance(0.45);
      EXPECT_TRUE(v->touchLocked);
      p.game.advance(0.1);
      EXPECT_FALSE(v->touchLocked);
      EXPECT_EQ(v->background->opacity(), 255);
      EXPECT_EQ(v->character->position(), MiniGame1::kStoneAt[4] + MiniGame1::kJumperOffset);
    } else {
      p.game.advance(0.55);
      const hop::Vec2 stone = MiniGame1::kStoneAt[c.stone - 1];
      EXPECT_EQ(v->character->position(), stone + MiniGame1::kJumperOffset);
      EXPECT_EQ(v->hitBoxMarker->position(), stone + MiniGame1::kMarkerOffset);
    }
  }
}

// With the sound off the jump is still played, at volume 0, so exactly one sound id is expected in
// both rounds.
TEST(MiniGame1, AHopTakesHalfASecondPlaysItsJumpAndTheJumpSoundAtTheSoundVolume) {
  for (int music : {1, 0}) {
    SCOPED_TRACE(music);
    Pond p(music);
    MiniGame1* v = p.view;
    ASSERT_TRUE(p.settle());
    // Read before the hop, so the equality below also proves that the jump is the first sound the
    // hop starts.
    const int from = p.game.nextSoundId();
    p.hop(Dir::up);
    const auto ids = p.game.soundIds("ZNV_280721_Mini1Jumpsound.mp3");
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0], from);
    EXPECT_EQ(p.game.audio().state(ids[0])->volume, static_cast<float>(music));
    ASSERT_NE(v->character->currentAnimation(1), nullptr);
    p.game.frames(1);
    EXPECT_GT(v->character->positionY(), 425);  // in the air
    p.game.advance(0.5);
    // One row is 220 high, so 425 becomes 645. The bunny has landed here, but the lock is held
    // slightly longer, and the next 0.05 s covers that gap.
    EXPECT_EQ(v->character->position(), (hop::Vec2{375, 645}));
    EXPECT_TRUE(v->touchLocked);
    p.game.advance(0.05);
    EXPECT_FALSE(v->touchLocked);
  }
}

// The splash point is at height 90 whichever edge is left: in the bunny's own column when it goes
// up or down, at x 715 to the right and at x 35 to the left. A fall from the top row takes 0.8 s,
// the listed falls from the lower rows 0.5 s.
TEST(MiniGame1, HoppingOffAnEdgeFallsIntoTheWaterAndOpensTheFailPopupWhenItLands) {
  struct Case {
    int from;
    Dir d;
    hop::Vec2 splash;
    double seconds;
  };
  const Case cases[] = {
      {2, Dir::up, {375, 90}, 0.8},   {3, Dir::right, {715, 90}, 0.8}, {1, Dir::left, {35, 90}, 0.8},
      {8, Dir::down, {375, 90}, 0.5}, {6, Dir::right, {715, 90}, 0.5}, {7, Dir::left, {35, 90}, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    Pond p;
    MiniGame1* v = p.view;
    p.hopTo(c.from);
    // Clock and carrot count are taken before the fatal hop, so the later comparison shows that
    // they stopped at the hop itself and not only when the popup opened.
    const std::string clock = v->timerLabel->string();
    const size_t carrots = v->carrots.size();
    p.hop(c.d);
    // A fall never becomes a move to another stone: the number stays, though the round is already
    // over while the bunny is in the air.
    EXPECT_EQ(v->jumperStone, c.from);
    EXPECT_TRUE(v->gameEnded);
    // The two steps enclose the landing: 0.05 s before it the popup has no size, and 0.02 s after
    // it the bunny is at the splash point and the popup has begun to grow.
    p.game.advance(c.seconds - 0.05);
    EXPECT_NE(v->character->position(), c.splash);
    EXPECT_EQ(v->failPopup.layer->scale(), 0);
    p.game.advance(0.07);
    EXPECT_EQ(v->character->position(), c.splash);
    EXPECT_GT(v->failPopup.layer->scale(), 0);
    p.game.advance(2.0);
    EXPECT_TRUE(v->failPopup.isOpen());
    // The clock and the carrots have stopped; no new swipe starts.
    EXPECT_EQ(v->timerLabel->string(), clock);
    EXPECT_EQ(v->carrots.size(), carrots);
    EXPECT_EQ(v->background->opacity(), 254);
    EXPECT_TRUE(v->touchLocked);
    EXPECT_NE(v->hitBoxMarker->position(), c.splash);  // the marker stays on the stone
  }
}

// The first draw may be the bunny's stone, and so may a second draw that differs from the first.
// Only a second draw equal to the first is repeated, until it matches neither the first nor the
// bunny's stone. With the bunny on 4, draws 6, 6, 4, 2 give stones 6 and 2.
TEST(MiniGame1, EachSpawnMakesTwoAttemptsAndOnlyARepeatedDrawIsDrawnAgainAvoidingTheBunny) {
  Pond p;
  MiniGame1* v = p.view;
  hop::Random& random = p.game.engine().random();
  bool sawRepeat = false;
  for (std::uint32_t seed = 1; seed <= 120; ++seed) {
    SCOPED_TRACE(seed);
    clearBoard(v);
    // The bunny's stone runs through all nine as the seed grows: seed 1 gives 2, seed 8 gives 9
    // and seed 9 gives 1.
    v->jumperStone = 1 + static_cast<int>(seed % 9);
    random.seed(seed);
    // The copy must be taken after seeding and before `CarrotCreate`, which uses up numbers from
    // the original. Both then yield the same sequence, so the draws can be foretold.
    hop::Random copy = random;
    const int first = copy.uniformInt(1, 9);
    int second = copy.uniformInt(1, 9);
    if (second == first) {
      sawRepeat = true;
      while (second == first || second == v->jumperStone) second = copy.uniformInt(1, 9);
    }
    v->CarrotCreate();
    std::vector<int> expected{first};
    if (second != first) expected.push_back(second);
    // `stonesWithCarrots` lists stones in rising order, whereas the draws come in any order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(stonesWithCarrots(v), expected);
    EXPECT_EQ(v->carrots.size(), expected.size());
  }
  // Without a single repeated draw among the seeds, the rule for drawing again would go untested.
  EXPECT_TRUE(sawRepeat);
}

TEST(MiniGame1, ACarrotPopsUpOverAFifthOfASecondWithTagZeroThenOne) {
  Pond p;
  MiniGame1* v = p.view;
  clearBoard(v);
  v->CarrotCreate();
  ASSERT_FALSE(v->carrots.empty());
  hop::Sprite* c = v->carrots[0];
  EXPECT_EQ(c->picture(), "ZNV_280721_Mini1Carrot.png");
  EXPECT_EQ(c->scale(), 0);
  EXPECT_EQ(c->tag(), 0);
  EXPECT_GT(Pond::stoneOf(c), 0);
  p.game.advance(0.22);
  EXPECT_FLOAT_EQ(c->scale(), 1);
  EXPECT_EQ(c->tag(), 1);
}

TEST(MiniGame1, NeverMoreThanTwoCarrotsAreOnTheBoard) {
  Pond p;
  MiniGame1* v = p.view;
  bool tooMany = false;
  // It always returns false, so `advanceUntil` never stops early and serves to run the check along
  // the way. Three views must agree: the list, the carrots shown and the tags on the stones.
  auto watch = [&] {
    tooMany = tooMany || v->carrots.size() > 2 || p.carrotsShown() > 2 ||
              stonesWithCarrots(v).size() != v->carrots.size();
    return false;
  };
  p.game.advanceUntil(watch, 5);
  EXPECT_EQ(v->carrots.size(), 2u);
  for (int n = 0; n < 5; ++n) {
    p.collectOne();
    p.game.advanceUntil(watch, 1);
  }
  EXPECT_FALSE(tooMany);
  EXPECT_GE(v->carrotCount, 5);
  // The counter is padded to two digits: 7 reads "07 / 40" and 12 reads "12 / 40".
  EXPECT_EQ(v->counterLabel->string(), (v->carrotCount < 10 ? "0" : "") + std::to_string(v->carrotCount) + " / 40");
}

TEST(MiniGame1, ACarrotThatPopsUpUnderTheBunnyIsPickedOnlyWhenItLandsThereAgain) {
  Pond p;
  MiniGame1* v = p.view;
  // Play on until a carrot comes up on the bunny's own stone.
  auto under = [v]() -> hop::Sprite* {
    for (hop::Sprite* c : v->carrots)
      if (Pond::stoneOf(c) == v->jumperStone) return c;
    return nullptr;
  };
  // The board holds at most two carrots, so one has to be collected to make room for a new one
  // that may come up under the bunny.
  for (int n = 0; n < 30 && !under(); ++n) {
    p.game.advance(1.0);
    if (!under()) p.collectOne();
  }
  hop::Sprite* carrot = under();
  ASSERT_NE(carrot, nullptr);
  const int stone = v->jumperStone;
  const int count = v->carrotCount;
  p.game.advance(1.0);  // standing on it picks nothing
  EXPECT_EQ(v->carrotCount, count);
  EXPECT_EQ(carrot->tag(), 1);

  // Stones 1 to 6 have a stone below them and 7 to 9 have one above, so neither hop leaves the
  // board. From 4 the bunny goes to 7 and back to 4.
  const Dir away = stone <= 6 ? Dir::down : Dir::up;
  const Dir back = away == Dir::down ? Dir::up : Dir::down;
  ASSERT_TRUE(p.settle());
  p.hop(away);
  ASSERT_TRUE(p.settle());
  const int afterLeaving = v->carrotCount;  // another carrot may have been where it landed
  p.hop(back);
  p.game.advance(0.55);
  EXPECT_EQ(v->carrotCount, afterLeaving);  // landed; Collect comes 0.1 s later
  p.game.advance(0.1);
  EXPECT_EQ(v->carrotCount, afterLeaving + 1);
  EXPECT_EQ(v->stones[stone - 1]->tag(), 0);
  // Only the address is compared, because the picked sprite may no longer exist.
  EXPECT_EQ(std::count(v->carrots.begin(), v->carrots.end(), carrot), 0);
}

TEST(MiniGame1, TheFortiethCarrotWinsAtOnceWithTimeLeftAndNothingMovesAfterwards) {
  Pond p;
  MiniGame1* v = p.view;
  // Starting at 39 makes the next pick the winning one without playing a whole round.
  v->setCarrotCount(39);
  p.collectOne();
  EXPECT_EQ(v->carrotCount, 40);
  EXPECT_EQ(v->counterLabel->string(), "40 / 40");
  EXPECT_EQ(v->completePopup.scoreLabel->string(), "40");
  EXPECT_EQ(v->background->opacity(), 250);
  EXPECT_TRUE(v->touchLocked);
  EXPECT_EQ(v->failPopup.layer->scale(), 0);
  const std::string clock = v->timerLabel->string();
  // Time left on the clock rules out that the round ended because time ran out.
  EXPECT_NE(clock, "00 : 00");
  const size_t carrots = v->carrots.size();
  p.game.advance(0.6);
  EXPECT_TRUE(v->completePopup.isOpen());
  EXPECT_EQ(v->dimmer->opacity(), 255);

  // Swipes and taps on the pond do nothing any more; the clock and the spawning have stopped.
  const int stone = v->jumperStone;
  for (Dir d : {Dir::up, Dir::left, Dir::right, Dir::down}) {
    p.hop(d);
    p.game.advance(0.6);
  }
  p.tap({700, 150});
  p.game.advance(2.0);
  EXPECT_EQ(v->jumperStone, stone);
  EXPECT_EQ(v->background->opacity(), 250);
  EXPECT_EQ(v->timerLabel->string(), clock);
  EXPECT_EQ(v->carrots.size(), carrots);
}

TEST(MiniGame1, TimeOverTakesTheCarrotsAwayAndOpensTheFailPopup) {
  Pond p;
  MiniGame1* v = p.view;
  // The round lasts 120 s. With 119.5 s gone, the next 0.55 s take it past its end while the hop
  // is still unfinished when time runs out.
  p.game.advance(119.5);
  ASSERT_FALSE(v->carrots.empty());
  ASSERT_TRUE(p.settle());
  p.hop(Dir::up);  // still in the air when the time is over
  p.game.advance(0.55);
  EXPECT_TRUE(v->gameEnded);
  EXPECT_TRUE(v->carrots.empty());
  EXPECT_EQ(p.carrotsShown(), 0);
  p.game.advance(0.6);
  EXPECT_TRUE(v->failPopup.isOpen());
  EXPECT_EQ(v->completePopup.layer->scale(), 0);
  // The hop under way does not bring the ready state back.
  EXPECT_EQ(v->background->opacity(), 250);
  EXPECT_TRUE(v->touchLocked);
  const int stone = v->jumperStone;
  p.hop(Dir::down);
  p.game.advance(0.6);
  EXPECT_EQ(v->jumperStone, stone);
}

TEST(MiniGame1, QuickSwipesAfterALandingFreeTheStoneOfThePickedCarrot) {
  Pond p;
  MiniGame1* v = p.view;
  bool mismatch = false;
  // A stone left marked after its carrot is gone, or freed too early, makes the two counts differ.
  // The flag stays set once that happens, even if they agree again later.
  auto watch = [&] {
    mismatch = mismatch || stonesWithCarrots(v).size() != v->carrots.size();
    return false;
  };
  // Carrot after carrot, each swipe as soon as the board is ready: the pick-up of a landing then
  // comes when the bunny is already on its way to the next stone.
  for (int n = 0; n < 12; ++n) {
    ASSERT_TRUE(p.game.advanceUntil([&] { watch(); return !v->carrots.empty(); }, 3));
    int goal = 0;
    for (hop::Sprite* c : v->carrots)
      if (Pond::stoneOf(c) != v->jumperStone) goal = Pond::stoneOf(c);
    // The only carrot is under the bunny, and standing there picks nothing, so it steps to the
    // stone above or below instead.
    if (goal == 0) goal = v->jumperStone <= 6 ? v->jumperStone + 3 : v->jumperStone - 3;
    p.hopTo(goal, true);
    // Stones 3, 6 and 9 are the right column and go left; the others go right, so this hop stays
    // on the board. It changes the bunny's stone before the pick-up, 0.1 s after landing, has run,
    // and that pick-up must still free the stone landed on.
    p.hop(v->jumperStone % 3 == 0 ? Dir::left : Dir::right);
    p.game.advanceUntil(watch, 0.3);
  }
  EXPECT_FALSE(mismatch);
  // Not each of the twelve rounds yields a carrot, since some only step off one, so fewer picks
  // than rounds are accepted.
  EXPECT_GE(v->carrotCount, 8);
  // Spawning goes on: the board fills up again.
  p.game.advance(1.5);
  EXPECT_EQ(v->carrots.size(), 2u);
}
