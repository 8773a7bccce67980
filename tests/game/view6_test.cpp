// Level 6, dress-up: the wardrobe rule, the strips and the touch lock, the Next button, the cheer
// with the sound off, the lock badges, the unlock popup and the reward that unlocks for good.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "activities/dress_up/view6.h"
#include "activities/dress_up/wardrobe.h"
#include "app/globals.h"
#include "game_harness.h"
#include "hop/audio.h"
#include "hop/director.h"
#include "hop/scroll_view.h"
#include "hop/skeleton.h"
#include "hop/skeleton_node.h"
#include "killed_child.h"
#include "hop/sprite.h"
#include "hop/store.h"
#include "hop/ui_button.h"

namespace {

// Level 6 on its own, straight after launch, with `locks` as the reward-video flag.
struct Wardrobe {
  explicit Wardrobe(bool locks = false, int music = 1, HarnessOptions options = {}) : game(options) {
    game.frames(1);
    MUSIC = music;
    LockManage = locks;
    game.director().replaceScene(View6::createScene());
    game.frames(1);
    view = game.runningScreen<View6>();
  }
  // The strip's slide and lock are over.
  void settle() { game.advanceUntil([this] { return !view->touchLocked; }, 5); }
  // A finished tap on thumbnail j of the strip shown, as its widget reports it.
  void tapThumb(int j) {
    view->event(view->thumbs[view->currentCategory][j], hop::TouchEventType::ended);
    game.frames(1);
  }
  void chooseCategory(int c) {
    game.tapNode(view->tabs[c]);
    settle();
  }
  void wear(int c, int j) {
    if (view->currentCategory != c) chooseCategory(c);
    tapThumb(j);
    settle();
  }
  bool shown(const std::string& slot) {
    const hop::Slot* s = view->character->findSlot(slot);
    return s && s->color.a > 0.5f;
  }
  // The item and base slots shown now.
  std::set<std::string> shownSlots() {
    std::set<std::string> out;
    std::vector<std::string> all = wardrobe::itemSlots();
    all.insert(all.end(), wardrobe::baseSlots().begin(), wardrobe::baseSlots().end());
    for (const std::string& slot : all)
      if (shown(slot)) out.insert(slot);
    return out;
  }
  int sparklesStarted() const {
    int n = 0;
    for (const auto& line : game.trace("particles")) n += line["op"] == "start";
    return n;
  }
  int badges() const {
    int n = 0;
    for (int c = 1; c <= wardrobe::kCategories; ++c)
      for (int j = 0; j < wardrobe::thumbnailCount(c); ++j) n += view->videoBadges[c][j]->isVisible();
    return n;
  }

  GameHarness game;
  View6* view = nullptr;
};

using Slots = std::set<std::string>;
const Slots kBase = {"R_eyr", "L_eyr", "F_d_0_l_s", "F_d_0_r_s"};
Slots with(Slots a, const Slots& b) {
  a.insert(b.begin(), b.end());
  return a;
}
Slots costume(int n) {
  Slots s;
  for (const char* p : {"F_d_%d_l_s", "F_d_%d_l_su", "F_d_%d_r_s", "F_d_%d_r_su", "F_d_%d", "F_d_c_%d"}) {
    char b[32];
    std::snprintf(b, sizeof b, p, n);
    s.insert(b);
  }
  return s;
}

struct OutfitCase {
  const char* name;
  std::vector<std::pair<int, int>> taps;  // (category, thumbnail) in order
  Slots shownAfter;
};

TEST(DressUp, TheWardrobeRuleDecidesWhatIsWorn) {
  const OutfitCase cases[] = {
      {"nothing chosen", {}, kBase},
      {"a dress with sleeves", {{1, 1}}, with(kBase, {"Dress_1", "Dress_1_si"})},
      {"a dress without", {{1, 5}}, with(kBase, {"Dress_5"})},
      {"dress, shoes and glasses together", {{1, 2}, {2, 3}, {3, 4}},
       with(kBase, {"Dress_2", "Dress_2_si", "S_l_3", "S_r_3", "G_4"})},
      {"a second dress replaces the first", {{1, 7}, {1, 8}}, with(kBase, {"Dress_8"})},
      {"thumbnail 0 takes the dress off", {{1, 3}, {2, 1}, {1, 0}}, with(kBase, {"S_l_1", "S_r_1"})},
      {"a costume is worn alone", {{1, 1}, {2, 2}, {3, 3}, {4, 3}}, costume(3)},
      {"costume 3 then dress 5", {{4, 3}, {1, 5}}, with(kBase, {"Dress_5"})},
      {"costume 2 then costume 0 leaves the eyes hidden", {{4, 2}, {4, 0}}, {"F_d_0_l_s", "F_d_0_r_s"}},
      {"glasses after costume 0 bring the eyes back", {{4, 2}, {4, 0}, {3, 1}}, with(kBase, {"G_1"})},
      {"shoes 0 with no shoes on changes nothing", {{2, 0}}, kBase},
  };
  for (const OutfitCase& c : cases) {
    Wardrobe w;
    w.settle();
    for (auto [category, j] : c.taps) w.wear(category, j);
    EXPECT_EQ(w.shownSlots(), c.shownAfter) << c.name;
  }
}

TEST(DressUp, ChoosingRecordsTheItemAndCheersEvenWithTheSoundOff) {
  Wardrobe w(false, /*music=*/0);
  w.settle();
  MuteSnd2 = 77;
  const int from = w.game.nextSoundId();
  w.wear(2, 4);
  EXPECT_EQ(w.view->currentShoes, 4);
  EXPECT_EQ(w.view->selectedItem, 4);
  const std::vector<std::string> sounds = w.game.soundsSince(from);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].rfind("EventCompleteSFX", 0), 0u) << sounds[0];
  EXPECT_EQ(w.game.audio().state(from)->volume, 0.0f);
  EXPECT_EQ(MuteSnd2, 77);
  // Two sparkles for the shoes, none and no sound for taking them off.
  EXPECT_EQ(w.sparklesStarted(), 2);
  const int before = w.game.nextSoundId();
  w.wear(2, 0);
  EXPECT_EQ(w.game.nextSoundId(), before);
  EXPECT_EQ(w.sparklesStarted(), 2);
}

TEST(DressUp, StripsSlideInAndTheLockHoldsTabsAndThumbnails) {
  Wardrobe w;
  hop::ScrollView* dresses = w.view->strips[1];
  EXPECT_TRUE(dresses->isVisible());
  EXPECT_GT(dresses->scrolledPercentHorizontal(), 90.0f);  // starts at its right end
  // During the first 2.1 s neither a thumbnail nor a tab reacts.
  w.game.advance(1.0);
  w.tapThumb(1);
  EXPECT_FALSE(w.shown("Dress_1"));
  w.game.tapNode(w.view->tabs[3]);
  EXPECT_EQ(w.view->currentCategory, 1);
  w.game.advance(1.1);
  EXPECT_FALSE(w.view->touchLocked);
  EXPECT_LT(dresses->scrolledPercentHorizontal(), 1.0f);

  // The tab of the strip shown does nothing; another one switches and locks for 2.1 s.
  w.game.tapNode(w.view->tabs[1]);
  EXPECT_FALSE(w.view->touchLocked);
  w.game.tapNode(w.view->tabs[2]);
  EXPECT_EQ(w.view->currentCategory, 2);
  EXPECT_FALSE(dresses->isVisible());
  EXPECT_TRUE(w.view->strips[2]->isVisible());
  w.game.tapNode(w.view->tabs[3]);
  EXPECT_EQ(w.view->currentCategory, 2);
  w.game.advance(2.0);
  EXPECT_TRUE(w.view->touchLocked);
  w.game.advance(0.2);
  EXPECT_FALSE(w.view->touchLocked);

  // Only the ended touch of a thumbnail acts.
  for (hop::TouchEventType t : {hop::TouchEventType::began, hop::TouchEventType::moved, hop::TouchEventType::canceled})
    w.view->event(w.view->thumbs[2][1], t);
  EXPECT_FALSE(w.shown("S_l_1"));
  EXPECT_EQ(w.view->nextShown, 0);
}

TEST(DressUp, TheFirstTapBringsNextWhichLeadsToLevelSeven) {
  Wardrobe w(/*locks=*/true);
  w.settle();
  w.tapThumb(2);  // a locked one, as the very first tap
  EXPECT_EQ(w.view->nextShown, 1);
  w.game.advance(1.4);
  EXPECT_GT(w.view->nextButton->position().x, 10000);
  w.game.advance(0.2);
  EXPECT_EQ(w.view->nextButton->position(), (hop::Vec2{700, static_cast<float>(950 + BtnPosI5)}));
  w.game.advance(1.0);
  EXPECT_GT(w.view->nextButton->numberOfRunningActions(), 0);  // pulsing
  // Wait for the popup to be closed again, then press Next.
  w.game.tapNode(w.view->noButton);
  w.game.advance(1.0);
  w.game.advanceUntil([&] { return w.view->nextButton->opacity() == 255; }, 2);
  w.game.tapNode(w.view->nextButton);
  EXPECT_EQ(LEVEL_NO, 7);
  w.game.advance(1.0);
  EXPECT_EQ(w.game.runningScreenName(), "LoadingScreen_Complete");
}

TEST(DressUp, BadgesComeFromTheVideoFlagAndTheStoredUnlocks) {
  EXPECT_EQ(Wardrobe(false).badges(), 0);
  {  // one game at a time
    Wardrobe locked(true);
    EXPECT_EQ(locked.badges(), 15);
    for (int c = 1; c <= 4; ++c)
      for (int j = 0; j < wardrobe::thumbnailCount(c); ++j)
        EXPECT_EQ(locked.view->isLocked(c, j), j >= 2 && j % 2 == 0) << c << "/" << j;
  }

  TempStore store;
  {
    HarnessOptions o;
    o.storePath = store.path();
    GameHarness first(o);
    first.frames(1);
    first.store().setInteger(selectedLockOpenKey(2, 4), 1);
    first.store().flush();
  }
  HarnessOptions o;
  o.storePath = store.path();
  Wardrobe w(true, 1, o);
  EXPECT_EQ(w.badges(), 14);
  EXPECT_FALSE(w.view->isLocked(2, 4));
  EXPECT_TRUE(w.view->isLocked(2, 2));
}

TEST(DressUp, TheUnlockPopupHoldsEveryTouchUntilItIsClosed) {
  Wardrobe w(true);
  w.settle();
  w.tapThumb(4);
  EXPECT_EQ(w.view->unlockPopup->opacity(), View6::kPopupMoving);
  EXPECT_FALSE(w.shown("Dress_4"));
  EXPECT_FALSE(w.view->thumbs[1][1]->isEnabled());
  // Yes does nothing while the popup grows.
  w.game.advance(0.3);
  w.game.tapNode(w.view->yesButton);
  EXPECT_EQ(w.game.bridgeCount("RewardVideoAD"), 0);
  w.game.advance(0.5);
  ASSERT_EQ(w.view->unlockPopup->opacity(), View6::kPopupOpen);
  // Tabs and the top bar are dead meanwhile; the back key still opens the exit popup.
  w.game.tapNode(w.view->tabs[2]);
  EXPECT_EQ(w.view->currentCategory, 1);
  w.game.tapNode(w.view->gameButton);
  EXPECT_EQ(w.game.runningScreenName(), "View6");

  w.game.tapNode(w.view->yesButton);
  EXPECT_EQ(plexoraRewardListener, w.view);
  EXPECT_EQ(w.game.bridgeCount("RewardVideoAD"), 1);
  EXPECT_EQ(w.view->unlockPopup->opacity(), View6::kPopupMoving);
  w.game.advance(0.8);
  EXPECT_EQ(w.view->unlockPopup->opacity(), View6::kPopupClosed);
  EXPECT_TRUE(w.view->thumbs[1][1]->isEnabled());

  w.game.back();
  w.game.frames(2);
  EXPECT_EQ(w.game.runningScreenName(), "Ad_Popup");
}

TEST(DressUp, TheRewardUnlocksTheItemForGood) {
  Wardrobe w(true);
  w.settle();
  w.tapThumb(6);
  w.game.advance(0.8);
  w.game.tapNode(w.view->yesButton);
  // The emulated video pays after it has been watched to its end.
  w.game.advanceUntil([&] { return !w.view->isLocked(1, 6); }, RecordingHost::kVideoSeconds + 2);
  EXPECT_FALSE(w.view->isLocked(1, 6));
  EXPECT_EQ(w.game.store().integer(selectedLockOpenKey(1, 6)), 1);
  EXPECT_EQ(plexoraRewardListener, nullptr);
  EXPECT_FALSE(w.shown("Dress_6"));  // unlocked, not put on
  EXPECT_EQ(w.badges(), 14);

  // A second reward for the same item only counts.
  w.view->onUserEarnedReward();
  EXPECT_EQ(w.game.store().integer(selectedLockOpenKey(1, 6)), 2);
  EXPECT_EQ(w.badges(), 14);
}

TEST(DressUp, AVideoClosedEarlyOrFailingChangesNothing) {
  Wardrobe w(true);
  w.settle();
  w.tapThumb(2);
  w.game.advance(0.8);
  w.game.tapNode(w.view->yesButton);
  w.view->onRewardAdFailedToLoad();
  w.view->onRewardAdLoaded();
  w.game.advance(1.0);
  EXPECT_TRUE(w.view->isLocked(1, 2));
  EXPECT_EQ(w.game.store().integer(selectedLockOpenKey(1, 2)), 0);
  EXPECT_TRUE(w.view->thumbs[1][2]->isEnabled());
}

// The unlock is on disk the moment the reward arrives: a process killed right after it leaves the
// item unlocked for the next run on the same store.
TEST(DressUp, AnUnlockSurvivesAKillRightAfterTheReward) {
  TempStore store;
  HarnessOptions o;
  o.storePath = store.path();
  ASSERT_TRUE(diesOfSigkillAfter([&] {
    Wardrobe w(true, 1, o);
    w.settle();
    w.chooseCategory(3);
    w.tapThumb(8);
    w.game.advance(0.8);
    w.game.tapNode(w.view->yesButton);
    w.game.advanceUntil([&] { return !w.view->isLocked(3, 8); }, RecordingHost::kVideoSeconds + 2);
  }));

  Wardrobe next(true, 1, o);
  EXPECT_FALSE(next.view->isLocked(3, 8));
  EXPECT_EQ(next.badges(), 14);
  EXPECT_EQ(next.game.store().integer(selectedLockOpenKey(3, 8)), 1);
}

}  // namespace
