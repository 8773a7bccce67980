// Character selection: the intro of the pages, free and locked characters, the unlock popup with
// its reward video, home and the back key.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "bridge/plexora.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/page_view.h"
#include "hop/sprite.h"
#include "hop/ui_button.h"
#include "menus/char_selection.h"
#include "menus_support.h"

using menus_test::adCallsSince;
using Strings = std::vector<std::string>;

namespace {
// Used by the tests that open the unlock popup, so that earnReward alone sets the moment of the
// payout and the state before it can be checked.
HarnessOptions noAutoReward() {
  HarnessOptions o;
  o.ads = AdMode::none;  // rewards arrive only when a test fires them
  return o;
}

// The selection after its intro, showing the page of character n.
CharSelection* readyOnPage(GameHarness& game, int n) {
  CharSelection* s = menus_test::open<CharSelection>(game, &CharSelection::createScene);
  // Past the end of the intro: the intro test finds the pages still disabled at 2.2 s and enabled
  // about 0.2 s later. A shorter wait would let the caller's taps be ignored.
  game.advance(2.5);
  // Page indices start at 0 and characters at 1, so character 3 is on page 2.
  s->characterPages->setCurrentPageIndex(n - 1);
  game.frames(1);
  return s;
}

// Fires the reward, then runs one frame, so the checks that follow see the screen after it has had
// a frame to react. Which character gets unlocked is left to the screen.
void earnReward(GameHarness& game) {
  RecordingHost::fire(RecordingHost::RewardEvent::earned);
  game.frames(1);
}
}  // namespace

TEST(CharSelection, IntroShowsCharacterThreeThenScrollsToOneAndOnlyThenTakesTouches) {
  GameHarness game;
  CharSelection* s = menus_test::open<CharSelection>(game, &CharSelection::createScene);
  ASSERT_TRUE(s);
  hop::PageView* pages = s->characterPages;
  EXPECT_EQ(pages->pages().size(), 3u);
  // Each page is 768 wide and scrolling moves the container left, so page index 2 sits at -1536
  // and page 0 at 0.
  EXPECT_FLOAT_EQ(pages->innerContainerPosition().x, -2 * 768.0f);
  EXPECT_FALSE(pages->isEnabled());

  game.advance(0.25);  // the scroll has not started yet
  EXPECT_FLOAT_EQ(pages->innerContainerPosition().x, -2 * 768.0f);
  game.advance(0.5);
  EXPECT_GT(pages->innerContainerPosition().x, -2 * 768.0f);

  // Character 1 is on screen before 2.3 s but cannot be picked yet.
  game.advance(2.2 - game.time());
  // advance takes a duration, so the time already run is subtracted to land on 2.2 s of game time.
  // The tap below must then leave no scene request.
  EXPECT_FALSE(pages->isEnabled());
  game.tapNode(s->characterButtons[1]);
  EXPECT_EQ(menus_test::sceneRequests(game, "replace", "LevelScreen"), 0);

  game.advance(0.2);
  EXPECT_TRUE(pages->isEnabled());
  EXPECT_EQ(pages->currentPageIndex(), 0);
  EXPECT_FLOAT_EQ(pages->innerContainerPosition().x, 0);
}

TEST(CharSelection, BadgesShowOnTheLockedCharactersOnly) {
  GameHarness game;
  // CHARVID_CHECK counts from 0, while videoBadges and characterButtons are indexed by character
  // number: entry 2 here goes with badge 3. It is set before the screen is opened, as an unlock
  // from an earlier visit would be.
  CHARVID_CHECK[2] = 1;  // character 3 unlocked earlier in this run
  CharSelection* s = menus_test::open<CharSelection>(game, &CharSelection::createScene);
  EXPECT_FALSE(s->videoBadges[1]->isVisible());
  EXPECT_TRUE(s->videoBadges[2]->isVisible());
  EXPECT_FALSE(s->videoBadges[3]->isVisible());
}

TEST(CharSelection, FreeCharacterOpensTheLevelMap) {
  GameHarness game;
  CharSelection* s = readyOnPage(game, 1);
  // The number of calls so far serves as a mark: adCallsSince then looks only at what the tap
  // caused, not at calls made while the screen opened.
  const std::size_t from = game.bridgeCalls().size();
  game.tapNode(s->characterButtons[1]);  // the selection is gone after this frame
  EXPECT_EQ(CHARACTER_NO, 1);
  EXPECT_EQ(adCallsSince(game, from).at(0), "hideIconAd");
  EXPECT_EQ(adCallsSince(game, from).at(1), "rectangleBannerHide");
  EXPECT_EQ(menus_test::sceneRequests(game, "replace", "LevelScreen"), 1);
  EXPECT_DOUBLE_EQ(menus_test::lastFade(game), 0);
  // The request is recorded at the tap, but the new screen is checked as the running one only
  // after further frames.
  game.frames(2);
  EXPECT_EQ(game.runningScreenName(), "LevelScreen");
}

TEST(CharSelection, LockedCharacterOpensThePopupAndTapsWaitUntilItIsOpen) {
  GameHarness game(noAutoReward());
  CharSelection* s = readyOnPage(game, 2);
  const int firstSound = game.nextSoundId();
  game.tapNode(s->characterButtons[2]);
  EXPECT_EQ(CHARACTER_NO, 2);
  EXPECT_FALSE(s->characterPages->isEnabled());
  EXPECT_EQ(game.soundsSince(firstSound), Strings{"ZoomIn2.mp3"});
  EXPECT_EQ(menus_test::sceneRequests(game, "replace", "LevelScreen"), 0);

  // Opening: Yes does nothing yet, nor do the screen's own buttons.
  game.advance(0.2);
  game.tapNode(s->yesButton);
  game.tapNode(s->homeButton);
  EXPECT_EQ(game.bridgeCount("RewardVideoAD"), 0);
  EXPECT_EQ(menus_test::sceneRequests(game, "replace", "MainScreen"), 0);

  // Together with the 0.2 s above this makes 0.6 s since the tap, by which time the popup is open.
  // The other popup tests wait the same 0.6 s before they press Yes or No.
  game.advance(0.4);
  EXPECT_EQ(s->dimmer->tag(), CharSelection::kPopupOpen);
  EXPECT_EQ(s->dimmer->opacity(), 255);
  EXPECT_FLOAT_EQ(s->unlockPopup->scale(), 1.0f);
}

TEST(CharSelection, YesUnlocksWithARewardEarnedBeforeOrAfterThePopupClosed) {
  // The first pass pays while the popup is still closing, the second long after it has closed;
  // both must end in the same state. Each pass builds its own game and needs character 2 to start
  // locked, or the tap would open no popup.
  for (double rewardAfter : {0.3, 3.0}) {
    SCOPED_TRACE(rewardAfter);
    GameHarness game(noAutoReward());
    CharSelection* s = readyOnPage(game, 2);
    game.tapNode(s->characterButtons[2]);
    game.advance(0.6);
    const std::size_t from = game.bridgeCalls().size();
    const int firstSound = game.nextSoundId();
    game.tapNode(s->yesButton);
    EXPECT_EQ(adCallsSince(game, from), Strings{"RewardVideoAD"});
    // The listener has to stay registered while the popup closes, since the reward may come later;
    // it is cleared once the reward has arrived.
    EXPECT_EQ(plexoraRewardListener, static_cast<PlexoraRewardListener*>(s));
    EXPECT_EQ(game.soundsSince(firstSound), Strings{"Tap Button.mp3"});
    EXPECT_EQ(s->dimmer->tag(), CharSelection::kPopupMoving);

    game.advance(rewardAfter);
    // The 0.7 only tells the two passes apart: 0.3 expects a popup still moving, 3.0 one that is
    // gone. It does not measure how long closing takes.
    EXPECT_EQ(s->dimmer->tag(), rewardAfter < 0.7 ? CharSelection::kPopupMoving : CharSelection::kPopupNone);
    earnReward(game);
    EXPECT_EQ(CHARVID_CHECK[1], 1);
    EXPECT_FALSE(s->videoBadges[2]->isVisible());
    EXPECT_EQ(plexoraRewardListener, nullptr);

    game.advance(1.0);
    EXPECT_EQ(s->dimmer->tag(), CharSelection::kPopupNone);
    EXPECT_EQ(s->dimmer->opacity(), 0);
    EXPECT_TRUE(s->characterPages->isEnabled());
    // The dimmer ends at 0 but the popup itself is back at full opacity, ready to be shown again.
    EXPECT_EQ(s->unlockPopup->opacity(), 255);

    // The player taps the character again to go on; it stays unlocked on a fresh selection.
    game.tapNode(s->characterButtons[2]);
    EXPECT_EQ(menus_test::sceneRequests(game, "replace", "LevelScreen"), 1);
    CharSelection* again = menus_test::open<CharSelection>(game, &CharSelection::createScene);
    EXPECT_FALSE(again->videoBadges[2]->isVisible());
    EXPECT_TRUE(again->videoBadges[3]->isVisible());
  }
}

// Opening another popup while a video is pending must not redirect its reward: the unlock belongs
// to the character whose Yes was tapped, not to the one tapped last.
TEST(CharSelection, RewardUnlocksTheCharacterTheVideoWasFor) {
  GameHarness game(noAutoReward());
  CharSelection* s = readyOnPage(game, 2);
  game.tapNode(s->characterButtons[2]);
  game.advance(0.6);
  game.tapNode(s->yesButton);
  // Lets the first popup finish closing, because the pages take no touches until then.
  game.advance(1.0);
  // Before the video pays, the player opens the popup of character 3 and declines it.
  s->characterPages->setCurrentPageIndex(2);
  game.frames(1);
  game.tapNode(s->characterButtons[3]);
  game.advance(0.6);
  game.tapNode(s->noButton);
  earnReward(game);
  EXPECT_EQ(CHARVID_CHECK[1], 1);
  EXPECT_EQ(CHARVID_CHECK[2], 0);
  EXPECT_FALSE(s->videoBadges[2]->isVisible());
  EXPECT_TRUE(s->videoBadges[3]->isVisible());
}

TEST(CharSelection, NoChangesNothingButPlaysTheClosingSound) {
  GameHarness game(noAutoReward());
  CharSelection* s = readyOnPage(game, 3);
  game.tapNode(s->characterButtons[3]);
  game.advance(0.6);
  const std::size_t from = game.bridgeCalls().size();
  const int firstSound = game.nextSoundId();
  game.tapNode(s->noButton);
  game.advance(0.1);
  game.tapNode(s->yesButton);  // closing: ignored
  game.advance(1.0);
  // The whole list is compared, so a Yes tap that got through during closing would show up as an
  // extra sound, and as an ad call in the next check.
  EXPECT_EQ(game.soundsSince(firstSound), (Strings{"Tap Button.mp3", "ZoomOut1.mp3"}));
  EXPECT_TRUE(adCallsSince(game, from).empty());
  EXPECT_TRUE(s->videoBadges[3]->isVisible());
  EXPECT_EQ(CHARVID_CHECK[2], 0);
  EXPECT_EQ(plexoraRewardListener, nullptr);
  EXPECT_EQ(s->dimmer->tag(), CharSelection::kPopupNone);
  EXPECT_TRUE(s->characterPages->isEnabled());
}

TEST(CharSelection, SoundOffSilencesTheButtonSounds) {
  GameHarness game(noAutoReward());
  // Set once the game exists and before the screen opens. The sounds are then counted over a full
  // round of the popup: opening it, tapping No and closing.
  MUSIC = 0;
  CharSelection* s = readyOnPage(game, 2);
  const int firstSound = game.nextSoundId();
  game.tapNode(s->characterButtons[2]);
  game.advance(0.6);
  game.tapNode(s->noButton);
  game.advance(1.0);
  EXPECT_TRUE(game.soundsSince(firstSound).empty());
}

TEST(CharSelection, HomeReplacesWithTheMainScreenAndBackPushesIt) {
  {  // one game at a time
    GameHarness game;
    CharSelection* s = readyOnPage(game, 1);
    EXPECT_NEAR(s->homeButton->positionX(), 70, 0.01);
    EXPECT_NEAR(s->homeButton->positionY(), 120 + 570, 0.01);
    EXPECT_NEAR(s->moreGamesButton->positionX(), 690, 0.01);

    // Back asks for a push, yet the stack must end up as deep as before, so the depth is noted
    // before the key is pressed.
    const int depth = game.director().sceneStackDepth();
    std::size_t from = game.bridgeCalls().size();
    game.back();
    const Strings backCalls = adCallsSince(game, from);
    ASSERT_GE(backCalls.size(), 2u);
    // Only the first two calls are compared, as others may follow; the size check above keeps the
    // range valid. Back hides the icon ad first, while the home button hides the banner first.
    EXPECT_EQ(Strings(backCalls.begin(), backCalls.begin() + 2), (Strings{"hideIconAd", "rectangleBannerHide"}));
    EXPECT_EQ(menus_test::sceneRequests(game, "push", "MainScreen"), 1);
    game.frames(1);
    EXPECT_EQ(game.director().sceneStackDepth(), depth);  // nothing pops back to the one under it
  }
  GameHarness other;
  CharSelection* s = readyOnPage(other, 1);
  const std::size_t from = other.bridgeCalls().size();
  const int firstSound = other.nextSoundId();
  other.tapNode(s->homeButton);
  EXPECT_EQ(s->homeButton->opacity(), 254);
  EXPECT_EQ(other.soundsSince(firstSound).at(0), "Other button.mp3");
  const Strings calls = adCallsSince(other, from);
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(Strings(calls.begin(), calls.begin() + 2), (Strings{"rectangleBannerHide", "hideIconAd"}));
  EXPECT_EQ(menus_test::sceneRequests(other, "replace", "MainScreen"), 1);
  EXPECT_DOUBLE_EQ(menus_test::lastFade(other), 0.5);
}

TEST(CharSelection, MoreGamesWaitsForItsPressToEnd) {
  GameHarness game;
  CharSelection* s = readyOnPage(game, 1);
  game.tapNode(s->moreGamesButton);
  // The second tap comes while the first press is still running and must not count: one call after
  // two taps, and a second only for the tap made 0.8 s later.
  game.tapNode(s->moreGamesButton);
  EXPECT_EQ(game.bridgeCount("moreApps"), 1);
  game.advance(0.8);
  game.tapNode(s->moreGamesButton);
  EXPECT_EQ(game.bridgeCount("moreApps"), 2);
}
