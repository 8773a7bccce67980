// The main screen: entry slides that arm the buttons at 254, the press rules of its buttons, the
// title's reaction window, the character and the icon ad, and the back key that ends the game.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/globals.h"
#include "game_harness.h"
#include "hop/audio.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/events.h"
#include "hop/particle_system.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "menus/main_screen.h"
#include "flow/screen_table.h"
#include "toolkit/character_rig.h"

namespace {

// A game whose main screen was just created (at time created).
struct MainScreenGame {
  // Replaces the loading screen directly, so the tests do not wait for its bar.
  explicit MainScreenGame(AdMode ads = AdMode::none, int music = 1) {
    HarnessOptions options;
    options.ads = ads;
    game = std::make_unique<GameHarness>(options);
    game->frames(1);
    // Set between the launch, which puts MUSIC back to 1, and the creation of the screen, which
    // reads it for the button picture and the title sound.
    MUSIC = music;
    // Taken before the screen is created, so that at() counts from the moment its entry animations
    // begin.
    created = game->time();
    game->director().replaceScene(createScreen(Screen::MainScreen));
    // The new scene is running only after a frame; before that the lookup would still meet the
    // loading screen.
    game->frames(1);
    screen = game->runningScreen<MainScreen>();
  }
  // On to `t` seconds after the screen was created.
  void at(double t) { game->advance(created + t - game->time()); }

  // Owns everything. The screen pointer below belongs to the running scene and must not be used
  // once that scene is replaced.
  std::unique_ptr<GameHarness> game;
  MainScreen* screen = nullptr;
  double created = 0;
};

}  // namespace

TEST(MainScreen, ButtonsSlideInAndAreArmedAt254OnlyAtTheEnd) {
  MainScreenGame m;
  MainScreen* s = m.screen;
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->scaleY(), 0.8f);
  EXPECT_FLOAT_EQ(s->scaleX(), 1.0f);

  // The slides are still under way. Opacity doubles as the button's state: 255 is not armed yet,
  // 254 takes a tap and 253 is pressed.
  m.at(1.1);
  for (hop::Sprite* b : {s->playButton, s->soundButton, s->moreGamesButton}) EXPECT_EQ(b->opacity(), 255);
  m.game->tapNode(s->soundButton);
  m.game->tapNode(s->moreGamesButton);
  m.game->tapNode(s->playButton);
  EXPECT_EQ(MUSIC, 1);
  EXPECT_EQ(m.game->bridgeCount("moreApps"), 0);
  EXPECT_EQ(m.game->playCount("Tap Button.mp3") + m.game->playCount("Other button.mp3"), 0);
  // A play press that got through would have switched all input off, so this also shows that the
  // tap was ignored.
  EXPECT_TRUE(m.game->engine().events().isEnabled());

  m.at(1.3);
  for (hop::Sprite* b : {s->playButton, s->soundButton, s->moreGamesButton}) EXPECT_EQ(b->opacity(), 254);
  // Each resting height is made of a start value, the 120 layout offset taken off and a 500 slide
  // upwards: -373 - 120 + 500 = 7 for play, and -461 - 120 + 500 = -81 for the other two.
  EXPECT_EQ(s->playButton->position(), (hop::Vec2{382, -373 - 120 + 500}));
  EXPECT_EQ(s->moreGamesButton->position(), (hop::Vec2{122, -461 - 120 + 500}));
  EXPECT_EQ(s->soundButton->position(), (hop::Vec2{648, -461 - 120 + 500}));
}

TEST(MainScreen, VideoButtonWorksFromTheStart) {
  for (int music : {1, 0}) {
    SCOPED_TRACE("MUSIC " + std::to_string(music));
    MainScreenGame m(AdMode::none, music);
    // Far too early for the sliding buttons, which shows that this one does not wait to be armed.
    m.at(0.05);
    m.game->tapNode(m.screen->videoButton);
    EXPECT_EQ(m.game->bridgeCount("showVideoSponsorAdsMethod"), 1);
    // MUSIC is 1 or 0, so it is also the number of button sounds expected.
    EXPECT_EQ(m.game->playCount("Tap Button.mp3"), music);
  }
}

TEST(MainScreen, SoundSwitchIsHeardOnlyWhenTurningTheSoundOff) {
  MainScreenGame m;
  MainScreen* s = m.screen;
  m.at(1.3);
  m.game->tapNode(s->soundButton);
  EXPECT_EQ(MUSIC, 0);
  EXPECT_EQ(s->soundButton->picture(), "ZNV_280721_MSSound2.png");
  // The music is muted, not stopped: its instance still exists under soundID and can come back at
  // the same id.
  EXPECT_FLOAT_EQ(m.game->audio().state(soundID)->volume, 0.0f);
  ASSERT_EQ(m.game->playCount("Other button.mp3"), 1);
  // The click belongs to switching off, and its id is kept in MuteSnd2.
  EXPECT_EQ(MuteSnd2, m.game->soundIds("Other button.mp3")[0]);
  EXPECT_EQ(s->soundButton->opacity(), 253);

  // Pressed: a second tap does nothing until the press animation has re-armed it.
  m.game->tapNode(s->soundButton);
  EXPECT_EQ(MUSIC, 0);
  // 0.75 s outlasts the press animation, which ends by setting the opacity to 254 again.
  m.game->advance(0.75);
  EXPECT_EQ(s->soundButton->opacity(), 254);

  m.game->tapNode(s->soundButton);
  EXPECT_EQ(MUSIC, 1);
  EXPECT_EQ(s->soundButton->picture(), "ZNV_280721_MSSound1.png");
  EXPECT_FLOAT_EQ(m.game->audio().state(soundID)->volume, 1.0f);
  // Still the one click from switching off; switching on adds none.
  EXPECT_EQ(m.game->playCount("Other button.mp3"), 1);
}

TEST(MainScreen, SoundButtonShowsTheSwitchItFindsAtCreation) {
  MainScreenGame m(AdMode::none, 0);
  EXPECT_EQ(m.screen->soundButton->picture(), "ZNV_280721_MSSound2.png");
  // The title sound is still started, silently.
  ASSERT_EQ(m.game->playCount("ZNV_280721_MSTitle1SFX.mp3"), 1);
  EXPECT_FLOAT_EQ(m.game->audio().state(m.game->soundIds("ZNV_280721_MSTitle1SFX.mp3")[0])->volume, 0.0f);
}

TEST(MainScreen, MoreGamesOpensTheStudioPageAndRearms) {
  MainScreenGame m;
  m.at(1.3);
  m.game->tapNode(m.screen->moreGamesButton);
  EXPECT_EQ(m.game->bridgeCount("moreApps"), 1);
  EXPECT_EQ(m.game->playCount("Tap Button.mp3"), 1);
  // The press shows at once as 253, and the button arms itself again without the player leaving
  // the screen.
  EXPECT_EQ(m.screen->moreGamesButton->opacity(), 253);
  m.game->advance(0.75);
  EXPECT_EQ(m.screen->moreGamesButton->opacity(), 254);
}

TEST(MainScreen, TitleReactsFrom214sAndAgainOnlyAfterItsPause) {
  for (int music : {1, 0}) {
    SCOPED_TRACE("MUSIC " + std::to_string(music));
    MainScreenGame m(AdMode::none, music);
    MainScreen* s = m.screen;
    const char* sfx = "ZNV_280721_MSTitle2SFX.mp3";
    // The title is armed at 2.14 s, so this tap is too early and the next one, at 2.2 s, is in
    // time.
    m.at(2.0);
    m.game->tapNode(s->titleSprite);
    EXPECT_EQ(m.game->playCount(sfx), 0);
    EXPECT_EQ(s->titleSprite->opacity(), 255);

    m.at(2.2);
    m.game->tapNode(s->titleSprite);
    ASSERT_EQ(m.game->playCount(sfx), 1);
    // The sound is started in both cases and the switch sets only its volume, so the play count
    // alone would not tell them apart.
    EXPECT_FLOAT_EQ(m.game->audio().state(m.game->soundIds(sfx)[0])->volume, static_cast<float>(music));
    EXPECT_EQ(s->titleSprite->opacity(), 253);

    // Two hops of 0.4 s, a 2.41 s pause and a 0.1 s fade back to 254.
    m.at(2.2 + 0.8 + 2.41 + 0.05);
    // This is 5.46 s, inside the fade that runs from 5.41 to 5.51 s, so the title is not back at
    // 254 and the tap is lost. The next one, at 5.56 s, counts.
    m.game->tapNode(s->titleSprite);
    EXPECT_EQ(m.game->playCount(sfx), 1);
    m.at(2.2 + 0.8 + 2.41 + 0.15);
    EXPECT_EQ(s->titleSprite->opacity(), 254);
    m.game->tapNode(s->titleSprite);
    EXPECT_EQ(m.game->playCount(sfx), 2);
  }
}

TEST(MainScreen, PlayCelebratesDisablesAllInputAndOpensTheCharacterSelection) {
  MainScreenGame m;
  MainScreen* s = m.screen;
  m.at(1.3);
  m.game->tapNode(s->playButton);
  EXPECT_EQ(s->playButton->opacity(), 253);
  EXPECT_EQ(s->playButton->localZOrder(), 10);
  EXPECT_EQ(m.game->playCount("Tap Button.mp3"), 1);
  bool burst = false;
  // The burst is a child of the button, found by its type because the screen offers no pointer to
  // it here.
  for (hop::Node* c : s->playButton->children()) burst = burst || dynamic_cast<hop::ParticleSystem*>(c);
  EXPECT_TRUE(burst);
  // The whole dispatcher is switched off, not just this button, so nothing can start a second
  // action while the scene change is on its way.
  EXPECT_FALSE(m.game->engine().events().isEnabled());

  // No further input reaches any listener.
  m.game->tapNode(s->videoButton);
  m.game->tapNode(s->playButton);
  EXPECT_EQ(m.game->bridgeCount("showVideoSponsorAdsMethod"), 0);
  EXPECT_EQ(m.game->playCount("Tap Button.mp3"), 1);

  m.game->advance(0.75);
  bool replaced = false;
  // The request is looked up in the trace, where it stays even after the running scene has
  // changed.
  for (const auto& line : m.game->trace("scene"))
    if (line.value("op", "") == "replace" && line.value("screen", "") == "CharSelection") {
      replaced = true;
      EXPECT_DOUBLE_EQ(line.value("fade", 0.0), 0.5);
    }
  // Until the character selection is part of the build, the screen says so and stays usable.
  EXPECT_TRUE(replaced || m.game->logCount("CharSelection") == 1);
}

TEST(MainScreen, BackKeyEndsTheApplication) {
  MainScreenGame m;
  m.at(0.1);
  EXPECT_FALSE(m.game->director().hasEnded());
  m.game->back();
  EXPECT_TRUE(m.game->director().hasEnded());
}

TEST(MainScreen, ShowsCharacter3WithItsAccessoriesHiddenAndRandomIdles) {
  // Built by hand because MainScreenGame creates the screen in its constructor, leaving no place
  // to set CHARACTER_NO first.
  HarnessOptions options;
  GameHarness game(options);
  game.frames(1);
  CHARACTER_NO = 2;
  game.director().replaceScene(createScreen(Screen::MainScreen));
  game.frames(1);
  MainScreen* s = game.runningScreen<MainScreen>();
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->character, nullptr);
  // The rig's suffix is not CHARACTER_NO itself: with 2 set above, the screen shows the rig ending
  // in 3.
  EXPECT_EQ(s->character->baseName(), "KX280721_B_3");
  EXPECT_EQ(s->character->position(), (hop::Vec2{555, 95}));
  EXPECT_FLOAT_EQ(s->character->scale(), 0.7f);
  ASSERT_NE(s->character->current(rig::kTrack), nullptr);
  EXPECT_EQ(s->character->current(rig::kTrack)->name(), "Idle_eb");
  for (const char* slot : {"S_1", "S_6", "Leaf_1", "Res_3", "Ice-Bag1"}) {
    ASSERT_NE(s->character->findSlot(slot), nullptr) << slot;
    // The accessories stay in the skeleton and are hidden by a zero alpha, so the slots must be
    // found before their colour is read.
    EXPECT_FLOAT_EQ(s->character->findSlot(slot)->color.a, 0.0f) << slot;
  }
  EXPECT_EQ(s->animationNames, rig::mainScreenAnimations());

  const size_t before = game.trace("anim").size();
  // Three additions in 9.05 s fit one about every 3 s; the extra 0.05 s lets the third one happen.
  game.advance(9.05);
  std::vector<nlohmann::json> added;
  for (const auto& line : game.trace("anim"))
    if (line.value("op", "") == "add") added.push_back(line);
  EXPECT_EQ(added.size(), 3u);
  EXPECT_GT(game.trace("anim").size(), before);
  for (const auto& line : added) {
    EXPECT_EQ(line.value("skeleton", ""), "KX280721_B_3");
    EXPECT_EQ(line.value("track", 0), 1);
    EXPECT_TRUE(line.value("loop", false));
    // The fallback of -1 makes a missing delay fail; a fallback of 0 would let it pass unnoticed.
    EXPECT_DOUBLE_EQ(line.value("delay", -1.0), 0.0);
    const std::string name = line.value("name", "");
    // Which idle comes is random, so the test asks only that it is from the screen's list.
    EXPECT_NE(std::find(s->animationNames.begin(), s->animationNames.end(), name), s->animationNames.end()) << name;
  }
}

TEST(MainScreen, IconAdShowsOnlyWhenTheSdkHasOne) {
  for (AdMode ads : {AdMode::ready, AdMode::none}) {
    SCOPED_TRACE(adModeName(ads));
    MainScreenGame m(ads);
    const RecordingHost::Call* icon = m.game->host().last("showIconAd");
    // The call is made with or without an ad, and its arguments tell the two apart.
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->args.size(), 4u);
    if (ads == AdMode::ready) {
      EXPECT_EQ(m.screen->iconAdFrame->position(), (hop::Vec2{120, 364}));
      EXPECT_GT(icon->args[2], 0);
    } else {
      // Without an ad the frame is parked far outside the surface and the last two arguments are
      // 0.
      EXPECT_EQ(m.screen->iconAdFrame->position(), (hop::Vec2{100000, 100000}));
      EXPECT_EQ(icon->args[2], 0);
      EXPECT_EQ(icon->args[3], 0);
    }
  }
}
