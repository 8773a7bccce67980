// Level 4, feeding: layout, the start lock, page turns, taking a food and letting it go, a meal
// (flight, animations, eating sound, the corn cob, the 8.2 s lock), the third meal's celebration,
// later meals, Next, and sound off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "activities/feeding/view4.h"
#include "app/globals.h"
#include "frame/button_rule.h"
#include "game_harness.h"
#include "level_on_its_own.h"
#include "hop/audio.h"
#include "hop/director.h"
#include "flow/level_table.h"
#include "hop/engine.h"
#include "hop/particle_system.h"
#include "hop/skeleton_data.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "toolkit/generator_class2.h"

namespace {

constexpr const char* kEatingSound = "ZNV_280721_V4EatingSFX.mp3";
constexpr const char* kCornCob = "ZNV_280721_V4UCorn.png";
constexpr int kApple = 1, kBanana = 2, kCorn = 3, kCabbage = 5, kPlum = 8;

// Level 4 running on its own, straight after launch, opened through the level table as the menus
// and popups open it; positions below are in the level layer's space
// and are turned into screen points the way a finger would touch them.
struct Kitchen : LevelOnItsOwn<View4> {
  // Through the level table, as the menus open it.
  explicit Kitchen(int music = 1) : LevelOnItsOwn(music, [] { return createLevelScene(4); }) {}
  hop::Vec2 back(int food) const { return view->foodBacks[food - 1]->position(); }

  // Frames until the screen has re-armed itself.
  void settle() {
    game.frames(1);
    game.advanceUntil([this] { return !view->touchLocked; }, 10);
  }
  // Turns to the other page and waits for the re-arming.
  void turnTo(hop::Sprite* arrow) {
    tap(arrow->position());
    settle();
  }
  // Takes the food from its back and brings it to the mouth: the meal starts with this move.
  void startMeal(int food) {
    press(back(food));
    move(View4::kMouthAt);
    ASSERT_FALSE(view->draggingFood) << "food " << food << " did not reach the mouth";
    release(View4::kMouthAt);
  }
  void feed(int food) {
    startMeal(food);
    settle();
  }

  std::vector<hop::Sprite*> sprites(const std::string& picture) const {
    std::vector<hop::Sprite*> out;
    for (hop::Node* c : view->children())
      if (auto* s = dynamic_cast<hop::Sprite*>(c); s && s->picture() == picture) out.push_back(s);
    return out;
  }
  hop::Node* hint() const { return view->childByTag(GeneratorClass2::kHintTag); }
  // The first time a sound with that file was started, or -1.
  double startTime(const std::string& file) const {
    for (const auto& line : game.trace("sound"))
      if (line.value("op", "") == "play" && line.value("file", "") == file) return line.value("t", -1.0);
    return -1;
  }
  // The animation names set or queued on the bunny since trace line `from`, as "set:NAME" or "add:NAME".
  std::vector<std::string> animsSince(std::size_t from) const {
    std::vector<std::string> out;
    const auto lines = game.trace("anim");
    for (std::size_t i = from; i < lines.size(); ++i) {
      out.push_back(lines[i].value("op", "") + ":" + lines[i].value("name", "") +
                    (lines[i].value("loop", false) ? "+loop" : ""));
      EXPECT_EQ(lines[i].value("track", -1), 1);
    }
    return out;
  }
};

}  // namespace

TEST(View4, BuildsTheKitchenWithTwoPagesOfFoodsAndHintsTheFirstFood) {
  Kitchen k;
  View4* v = k.view;
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->tag(), 1000);
  EXPECT_EQ(v->background->picture(), "ZNV_280721_V4BG.png");
  EXPECT_EQ(v->background->position(), (hop::Vec2{384, 512}));
  EXPECT_EQ(v->character->baseName(), "KX280721_B_1");
  EXPECT_EQ(v->character->position(), (hop::Vec2{399, 234}));
  ASSERT_NE(v->character->currentAnimation(1), nullptr);
  EXPECT_EQ(v->character->currentAnimation(1)->name(), "Idle_eb");
  for (const char* slot : {"S_1", "S_6", "Leaf_1", "Res_3", "Ice-Bag1"}) {
    ASSERT_NE(v->character->findSlot(slot), nullptr) << slot;
    EXPECT_FLOAT_EQ(v->character->findSlot(slot)->color.a, 0.0f) << slot;
  }
  EXPECT_EQ(v->table->position(), (hop::Vec2{384, 492}));
  // Drawn in this order: the room, the bunny, the table in front of it, then the foods.
  const auto& children = v->children();
  const auto at = [&](const hop::Node* n) { return std::find(children.begin(), children.end(), n) - children.begin(); };
  EXPECT_LT(at(v->background), at(v->character));
  EXPECT_LT(at(v->character), at(v->table));
  EXPECT_LT(at(v->table), at(v->foodBacks[0]));

  const float x[View4::kFoodCount] = {195, 330, 465, 600, 1095, 1230, 1365, 1500};
  for (int i = 0; i < View4::kFoodCount; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(v->foodBacks[i]->picture(), "ZNV_280721_V2ToolBck.png");
    EXPECT_EQ(v->foodBacks[i]->position(), (hop::Vec2{x[i], -54}));
    EXPECT_EQ(v->foodBacks[i]->opacity(), View4::kLive);
    EXPECT_EQ(v->foodIcons[i]->parent(), v->foodBacks[i]);
    EXPECT_EQ(v->foodIcons[i]->picture(), "ZNV_280721_V4Tool" + std::to_string(i + 1) + ".png");
    EXPECT_EQ(v->foodIcons[i]->position(), Gen.GetCenter(v->foodBacks[i]));
  }
  EXPECT_EQ(v->rightArrow->picture(), "ZNV_280721_V4Prev.png");
  EXPECT_EQ(v->rightArrow->position(), (hop::Vec2{718, -54}));
  EXPECT_EQ(v->rightArrow->opacity(), View4::kLive);
  EXPECT_EQ(v->leftArrow->picture(), "ZNV_280721_V4Next.png");
  EXPECT_EQ(v->leftArrow->position(), (hop::Vec2{77, -54}));
  EXPECT_EQ(v->leftArrow->opacity(), View4::kDimmed);
  EXPECT_EQ(v->carriedFood->picture(), "");
  EXPECT_EQ(v->mouthMarker, v->closeMarkers[1]);
  EXPECT_FLOAT_EQ(v->mouthMarker->scale(), 3);
  EXPECT_EQ(v->nextButton->position(), frame::kParked);

  // One hand, parked for half a second, then dragging from the first food to the mouth.
  ASSERT_NE(k.hint(), nullptr);
  EXPECT_EQ(k.hint()->position(), frame::kParked);
  k.game.advance(0.52);
  EXPECT_LT((k.hint()->position() - k.back(kApple)).length(), 50);  // a few frames on its way
  k.game.advance(0.8);
  EXPECT_NEAR(k.hint()->positionX(), View4::kMouthAt.x, 1);
  EXPECT_NEAR(k.hint()->positionY(), View4::kMouthAt.y, 1);
  int hints = 0;
  for (const hop::Node* c : v->children()) hints += c->tag() == GeneratorClass2::kHintTag;
  EXPECT_EQ(hints, 1);
}

TEST(View4, NothingCanBeTakenDuringTheFirstHalfSecond) {
  Kitchen k;
  View4* v = k.view;
  k.press(k.back(kApple));
  EXPECT_FALSE(v->draggingFood);
  EXPECT_TRUE(v->foodIcons[0]->isVisible());
  k.release(k.back(kApple));
  k.tap(v->rightArrow->position());
  EXPECT_EQ(v->rightArrow->opacity(), View4::kLive);
  EXPECT_EQ(k.game.playCount("Tap Button.mp3"), 0);

  EXPECT_TRUE(k.game.advanceUntil([v] { return !v->touchLocked; }, 0.6));
  EXPECT_NEAR(k.game.time(), 0.5 + 2.0 / 60, 0.02);
  k.press(k.back(kApple));
  EXPECT_TRUE(v->draggingFood);
}

TEST(View4, TheRightArrowSlidesTheSecondPageInAndLocksUntilSevenTenthsLater) {
  Kitchen k;
  View4* v = k.view;
  k.settle();
  const int first = k.game.nextSoundId();
  const double tapped = k.game.time();
  k.tap(v->rightArrow->position());
  EXPECT_EQ(k.game.soundsSince(first), (std::vector<std::string>{"Tap Button.mp3"}));
  EXPECT_EQ(v->rightArrow->opacity(), View4::kDimmed);
  EXPECT_EQ(v->leftArrow->opacity(), View4::kLive);
  EXPECT_EQ(k.hint(), nullptr);
  EXPECT_TRUE(v->touchLocked);
  // Back-in easing: the row first draws back to the right before it leaves to the left.
  EXPECT_GT(v->foodBacks[0]->positionX(), 195);

  // While the row slides, neither the live arrow nor a food reacts.
  k.tap(v->leftArrow->position());
  EXPECT_EQ(v->leftArrow->opacity(), View4::kLive);
  k.press({400, -54});
  EXPECT_FALSE(v->draggingFood);
  k.release({400, -54});

  k.game.advance(0.5);
  const float x[View4::kFoodCount] = {-705, -570, -435, -300, 195, 330, 465, 600};
  for (int i = 0; i < View4::kFoodCount; ++i) EXPECT_FLOAT_EQ(v->foodBacks[i]->positionX(), x[i]) << i + 1;
  k.tap(v->leftArrow->position());
  EXPECT_EQ(v->leftArrow->opacity(), View4::kLive) << "still locked";
  EXPECT_TRUE(k.game.advanceUntil([v] { return !v->touchLocked; }, 0.5));
  EXPECT_NEAR(k.game.time() - tapped, 0.7, 0.04);

  // The dimmed right arrow is dead now; the left one brings the first page back.
  k.tap(v->rightArrow->position());
  EXPECT_FLOAT_EQ(v->foodBacks[4]->positionX(), 195);
  EXPECT_FALSE(v->touchLocked);
  k.turnTo(v->leftArrow);
  EXPECT_EQ(v->leftArrow->opacity(), View4::kDimmed);
  EXPECT_EQ(v->rightArrow->opacity(), View4::kLive);
  for (int i = 0; i < View4::kFoodCount; ++i) EXPECT_FLOAT_EQ(v->foodBacks[i]->positionX(), i < 4 ? x[i + 4] : x[i] + 900);
}

TEST(View4, OnlyTheFoodsOfThePageInViewCanBeTaken) {
  struct Case {
    int turns;  // page turns first: 0 first page, 1 second page, 2 first page again
    int slot;   // 0 to 3 from the left
    int food;
  };
  for (const Case& c : {Case{0, 0, kApple}, Case{0, 3, 4}, Case{1, 0, kCabbage}, Case{1, 3, kPlum}, Case{2, 1, kBanana}}) {
    SCOPED_TRACE("turns " + std::to_string(c.turns) + ", slot " + std::to_string(c.slot));
    Kitchen k;
    View4* v = k.view;
    k.settle();
    for (int t = 0; t < c.turns; ++t) k.turnTo(t % 2 == 0 ? v->rightArrow : v->leftArrow);
    const hop::Vec2 slot{195 + 135.0f * static_cast<float>(c.slot), -54};
    const int first = k.game.nextSoundId();
    k.press(slot);
    ASSERT_TRUE(v->draggingFood);
    EXPECT_EQ(v->selectedFood, c.food);
    EXPECT_FALSE(v->foodIcons[c.food - 1]->isVisible());
    EXPECT_EQ(v->foodBacks[c.food - 1]->opacity(), View4::kLive);
    EXPECT_EQ(v->carriedFood->picture(), "ZNV_280721_V4UTool" + std::to_string(c.food) + ".png");
    EXPECT_LT((v->carriedFood->position() - slot).length(), 0.01f);
    EXPECT_EQ(v->mouthMarker->position(), View4::kMouthAt);
    EXPECT_EQ(k.game.soundsSince(first), (std::vector<std::string>{"Tap Button.mp3"}));
    EXPECT_EQ(k.hint(), nullptr);
    for (int i = 0; i < View4::kFoodCount; ++i) EXPECT_EQ(v->foodIcons[i]->isVisible(), i != c.food - 1);
  }
}

TEST(View4, AFoodLetGoAwayFromTheMouthFliesBackAndTheScreenReArmsAFifthOfASecondLater) {
  Kitchen k;
  View4* v = k.view;
  k.settle();
  k.press(k.back(kBanana));
  k.move({600, 700});
  EXPECT_LT((v->carriedFood->position() - hop::Vec2{600, 700}).length(), 0.01f);
  EXPECT_TRUE(v->draggingFood);
  k.release({600, 700});
  EXPECT_FALSE(v->draggingFood);
  // A second finger on a food while the first one flies back takes nothing.
  k.press(k.back(kApple));
  EXPECT_FALSE(v->draggingFood);
  k.release(k.back(kApple));

  k.game.advance(0.45);
  EXPECT_FALSE(v->foodIcons[1]->isVisible());
  k.game.advance(0.07);
  EXPECT_EQ(v->carriedFood->position(), frame::kParked);
  EXPECT_TRUE(v->foodIcons[1]->isVisible());
  EXPECT_TRUE(v->touchLocked);
  k.game.advance(0.15);
  EXPECT_TRUE(v->touchLocked);
  k.game.advance(0.07);
  EXPECT_FALSE(v->touchLocked);
  EXPECT_EQ(v->mealsEaten, 0);
  EXPECT_EQ(k.game.playCount(kEatingSound), 0);
  k.press(k.back(kBanana));
  EXPECT_TRUE(v->draggingFood);
}

TEST(View4, AMealFliesTheFoodInPlaysItsAnimationsAndLocksFoodsAndArrowsForEightPointTwoSeconds) {
  Kitchen k;
  View4* v = k.view;
  k.settle();
  k.press(k.back(kBanana));
  k.move({394, 150});  // not there yet
  EXPECT_TRUE(v->draggingFood);
  const std::size_t anims = k.game.trace("anim").size();
  const int firstSound = k.game.nextSoundId();
  const double start = k.game.time();
  k.move(View4::kMouthAt + hop::Vec2{60, -100});  // the carried box just meets the mouth's
  EXPECT_FALSE(v->draggingFood);
  k.move({600, 700});  // the finger no longer moves the food
  k.release({600, 700});
  k.game.advance(0.25);
  EXPECT_NE(v->carriedFood->position(), (hop::Vec2{600, 700}));
  k.game.advance(0.27);
  EXPECT_EQ(v->carriedFood->position(), frame::kParked);
  EXPECT_EQ(k.animsSince(anims), (std::vector<std::string>{"set:Eating_idle_banana", "add:Eating_banana",
                                                          "add:Eat_full", "add:Idle_eb+loop"}));

  // Meanwhile no food or arrow reacts, but the top bar and the back key do.
  k.game.advance(1.0);
  k.press(k.back(kApple));
  EXPECT_FALSE(v->draggingFood);
  k.release(k.back(kApple));
  k.tap(v->rightArrow->position());
  EXPECT_EQ(v->rightArrow->opacity(), View4::kLive);
  EXPECT_FLOAT_EQ(v->foodBacks[0]->positionX(), 195);
  k.game.tapNode(v->moreGamesButton);
  EXPECT_EQ(k.game.bridgeCount("moreApps"), 1);

  k.game.advance(start + 5.55 - k.game.time());  // the meal is over
  EXPECT_EQ(v->mealsEaten, 1);
  EXPECT_TRUE(v->foodIcons[1]->isVisible());
  const auto cheers = k.effects("EventParticle1.plist").size() + k.effects("EventParticle2.plist").size();
  EXPECT_EQ(cheers, 1u);
  // The cheer plays, but never a voice line: the layer is always busy with its banner check.
  int cheerSounds = 0;
  for (const std::string& file : k.game.soundsSince(firstSound)) {
    EXPECT_NE(file.rfind("vac_snd_", 0), 0u) << file;
    cheerSounds += file.rfind("EventCompleteSFX", 0) == 0;
  }
  EXPECT_EQ(cheerSounds, 1);
  EXPECT_EQ(k.game.audio().state(v->eatSoundId)->status, hop::SoundStatus::stopped);
  EXPECT_EQ(v->nextButton->position(), frame::kParked);
  EXPECT_TRUE(k.effects("FullSComp.plist").empty());

  k.game.advance(start + 8.15 - k.game.time());
  EXPECT_TRUE(v->touchLocked);
  EXPECT_TRUE(k.game.advanceUntil([v] { return !v->touchLocked; }, 0.5));
  EXPECT_NEAR(k.game.time() - start, 8.2, 0.04);
  EXPECT_EQ(v->mouthMarker->position(), View4::kMouthAt);
  k.press(k.back(kApple));
  EXPECT_TRUE(v->draggingFood);
}

TEST(View4, TheEatingLoopStartsAfterTheApplesFirstAnimationWhateverTheFood) {
  for (int food : {kApple, kBanana, kCabbage}) {
    SCOPED_TRACE(food);
    Kitchen k;
    View4* v = k.view;
    k.settle();
    const float apple = v->character->findAnimation("Eating_idle_apple")->duration();
    if (food != kApple) {
      const float own = v->character->findAnimation(View4::firstEatingAnimation(food))->duration();
      ASSERT_GT(std::abs(own - apple), 0.1f) << "the pack must tell the two apart";
    }
    const double start = k.game.time();
    k.startMeal(food);
    const int muteBefore = MuteSnd2;
    k.game.advance(0.5 + apple - 0.05);
    EXPECT_EQ(k.game.playCount(kEatingSound), 0);
    k.game.advance(0.1);
    ASSERT_EQ(k.game.playCount(kEatingSound), 1);
    EXPECT_NEAR(k.startTime(kEatingSound) - start, 0.5 + apple, 0.04);
    const auto sound = k.game.audio().state(v->eatSoundId);
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(sound->file, kEatingSound);
    EXPECT_TRUE(sound->loop);
    EXPECT_FLOAT_EQ(sound->volume, 1.0f);
    EXPECT_EQ(sound->status, hop::SoundStatus::playing);
    EXPECT_EQ(MuteSnd2, muteBefore) << "a tool sound keeps its id to itself";
  }
}

TEST(View4, TheCornCobIsThrownOffToTheRightAndStaysOtherFoodsLeaveNone) {
  for (int food : {kCorn, kApple}) {
    SCOPED_TRACE(food);
    Kitchen k;
    k.settle();
    k.startMeal(food);
    k.game.advance(0.5 + 4.55);
    EXPECT_TRUE(k.sprites(kCornCob).empty());
    k.game.advance(0.1);
    if (food != kCorn) {
      k.settle();
      EXPECT_TRUE(k.sprites(kCornCob).empty());
      continue;
    }
    ASSERT_EQ(k.sprites(kCornCob).size(), 1u);
    hop::Sprite* cob = k.sprites(kCornCob)[0];
    EXPECT_LT(cob->positionX(), View4::kMouthAt.x + 200);
    EXPECT_FLOAT_EQ(cob->positionY(), View4::kMouthAt.y);
    EXPECT_EQ(cob->localZOrder(), 0);
    k.game.advance(0.5);
    EXPECT_FLOAT_EQ(cob->positionX(), View4::kMouthAt.x + 900);
    k.settle();
    k.feed(kCorn);
    EXPECT_EQ(k.sprites(kCornCob).size(), 2u);
  }
}

TEST(View4, TheThirdMealCelebratesOnceFeedingGoesOnAndNextOpensTheLevelCompleteScreenForLevelFive) {
  Kitchen k;
  View4* v = k.view;
  k.settle();
  k.feed(kPlum);
  k.feed(kPlum);
  EXPECT_EQ(v->mealsEaten, 2);
  EXPECT_EQ(v->nextButton->position(), frame::kParked);

  const double start = k.game.time();
  k.startMeal(kPlum);
  k.game.advance(0.5 + 5 + 0.95);
  EXPECT_TRUE(k.effects("FullSComp.plist").empty());
  k.game.advance(0.1);
  const auto burst = k.effects("FullSComp.plist");
  ASSERT_EQ(burst.size(), 1u);
  EXPECT_EQ(burst[0]->position(), (hop::Vec2{384, 512}));
  EXPECT_EQ(burst[0]->localZOrder(), 500);
  EXPECT_EQ(k.game.playCount("vac_snd_8.mp3") + k.game.playCount("vac_snd_9.mp3"), 1);
  EXPECT_EQ(k.game.playCount("Level Complete particle.mp3"), 1);
  EXPECT_EQ(MuteSnd2, k.game.soundIds("Level Complete particle.mp3")[0]);
  EXPECT_NEAR(k.startTime("Level Complete particle.mp3") - start, 6.5, 0.04);
  k.game.advance(0.5);
  EXPECT_EQ(v->nextButton->position(), (hop::Vec2{700, 1070}));
  EXPECT_EQ(v->nextButton->opacity(), frame::kArmed);

  // A fourth meal counts but does not celebrate again.
  k.settle();
  k.feed(kApple);
  EXPECT_EQ(v->mealsEaten, 4);
  k.game.advance(3);
  EXPECT_EQ(k.effects("FullSComp.plist").size(), 1u);
  EXPECT_EQ(k.game.playCount("Level Complete particle.mp3"), 1);

  k.game.tapNode(v->nextButton);
  EXPECT_EQ(LEVEL_NO, 5);
  k.game.advance(0.6);
  EXPECT_EQ(k.game.runningScreenName(), "LoadingScreen_Complete");
  const auto scenes = k.game.trace("scene");
  ASSERT_FALSE(scenes.empty());
  EXPECT_EQ(scenes.back().value("screen", ""), "LoadingScreen_Complete");
  EXPECT_DOUBLE_EQ(scenes.back().value("fade", 0.0), 0.5);
}

TEST(View4, NextDuringALaterMealLeavesNoEatingSoundBehind) {
  struct Case {
    const char* when;
    double afterFlight;  // seconds after the food reached the mouth
  };
  // The loop starts 0.8 s after the food reached the mouth; the last case taps Next in the last
  // frame before that, so the level is still running its actions for one more frame.
  for (const Case& c : {Case{"while the loop plays", 2.0}, Case{"before the loop has started", 0.3},
                        Case{"in the frame before the loop starts", 0.8 - 1.5 / 60}}) {
    SCOPED_TRACE(c.when);
    Kitchen k;
    View4* v = k.view;
    k.settle();
    for (int n = 0; n < 3; ++n) k.feed(kCorn);
    k.game.advance(2);
    ASSERT_EQ(v->nextButton->opacity(), frame::kArmed);
    const int before = k.game.playCount(kEatingSound);
    const double start = k.game.time();
    k.startMeal(kCabbage);
    while (k.game.time() - start < 0.5 + c.afterFlight) k.game.frames(1);
    k.game.tapNode(v->nextButton);
    EXPECT_EQ(LEVEL_NO, 5);
    k.game.advance(2);
    EXPECT_EQ(k.game.runningScreenName(), "LoadingScreen_Complete");
    for (int id : k.game.soundIds(kEatingSound)) {
      EXPECT_NE(k.game.audio().state(id)->status, hop::SoundStatus::playing) << "sound " << id;
    }
    EXPECT_EQ(k.game.playCount(kEatingSound), before + (c.afterFlight > 1 ? 1 : 0));
  }
}

TEST(View4, WithSoundOffTheEatingLoopRunsSilentAndNoButtonOrCelebrationSoundPlays) {
  Kitchen k(0);
  View4* v = k.view;
  k.settle();
  k.turnTo(v->rightArrow);
  k.feed(kCabbage);
  k.turnTo(v->leftArrow);
  k.feed(kApple);
  k.feed(kApple);
  k.game.advance(2);
  const std::vector<int> ids = k.game.soundIds(kEatingSound);
  ASSERT_EQ(ids.size(), 3u);
  for (int id : ids) EXPECT_FLOAT_EQ(k.game.audio().state(id)->volume, 0.0f);
  for (const char* file : {"Tap Button.mp3", "vac_snd_8.mp3", "vac_snd_9.mp3", "Level Complete particle.mp3"})
    EXPECT_EQ(k.game.playCount(file), 0) << file;
  EXPECT_EQ(k.effects("FullSComp.plist").size(), 1u);
  EXPECT_EQ(v->nextButton->opacity(), frame::kArmed);
}
