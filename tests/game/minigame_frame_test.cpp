// The mini-game frame, seen through level 7: the HUD and the clock, the result popups and where
// their buttons lead, the top bar while a popup is open, the hint, the celebration and sound off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "bridge/ad_sponsor.h"
#include "bridge/plexora.h"
#include "hop/engine.h"
#include "frame/button_rule.h"
#include "hop/audio.h"
#include "hop/label.h"
#include "hop/layer.h"
#include "hop/sprite.h"
#include "flow/level_table.h"
#include "frame/make_scene.h"
#include "minigames/mini_game_layer.h"
#include "toolkit/generator_class2.h"
#include "stone_hop_support.h"

namespace {

using Dir = MiniGame1::Direction;

// The last scene change the trace shows: op, screen, fade (-1 when none).
struct SceneChange {
  std::string op, screen;
  double fade = -1;
};
SceneChange lastScene(const GameHarness& game) {
  const auto lines = game.trace("scene");
  if (lines.empty()) return {};
  const auto& l = lines.back();
  return {l.value("op", ""), l.value("screen", ""), l.value("fade", -1.0)};
}

// Loses at once: a hop down from the start stone falls into the water; the fail popup is open
// 0.5 s after the splash.
void fallAndOpenFailPopup(Pond& p) {
  ASSERT_TRUE(p.settle());
  p.hop(Dir::down);
  p.game.advance(1.05);
  ASSERT_TRUE(p.view->failPopup.isOpen());
}

// Wins: 39 carrots counted, the next one picked up; the complete popup is open 0.5 s later.
void winAndOpenCompletePopup(Pond& p) {
  p.view->setCarrotCount(39);
  p.collectOne();
  ASSERT_EQ(p.view->carrotCount, 40);
  p.game.advance(0.55);
  ASSERT_TRUE(p.view->completePopup.isOpen());
}

// A bare game on the frame with one game's rules: a background, the frame, a way to lose.
template <const minigame::MiniGameRules* Rules>
class RulesGame final : public MiniGameLayer {
 public:
  RulesGame() : MiniGameLayer(*Rules) {}
  const char* typeName() const override { return "RulesGame"; }
  bool createContent() override {
    background = Gen.GetSprite(this, 1, "ZNV_280721_Mini1BG.png", {384, 512});
    createFrame();
    return true;
  }
  bool onTouchBegan(hop::Touch& touch) override {
    handleFrameTouch(touchPoint(touch));
    return true;
  }
  void lose() { openPopup(minigame::PopupKind::fail); }
};

struct RulesCase {
  const char* game;
  const char* counter;  // after three carrots
  bool clock, completePopup, target, popupSound;
  hop::Vec2 scoreAt;
  int dimmerZ, dimmerOpacity, popupZ;
  const char* nextAfterFail;
  int levelNoAfterFail;
};

template <const minigame::MiniGameRules* Rules>
void checkRules(const RulesCase& c) {
  SCOPED_TRACE(c.game);
  GameHarness game;
  game.frames(1);
  LEVEL_NO = 0;
  game.director().replaceScene(makeScreenScene<RulesGame<Rules>>());
  game.frames(1);
  auto* v = game.runningScreen<RulesGame<Rules>>();
  ASSERT_NE(v, nullptr);
  for (int n = 0; n < 3; ++n) v->addCarrot();
  EXPECT_EQ(v->counterLabel->string(), c.counter);
  EXPECT_EQ(v->timerPlate != nullptr, c.clock);
  EXPECT_EQ(v->completePopup.layer != nullptr, c.completePopup);
  EXPECT_EQ(v->failPopup.targetLabel != nullptr, c.target);
  EXPECT_EQ(v->failPopup.scoreLabel->string(), "03");
  EXPECT_EQ(v->failPopup.scoreLabel->position(), c.scoreAt);
  EXPECT_EQ(v->dimmer->localZOrder(), c.dimmerZ);
  EXPECT_EQ(v->dimmer->opacity(), c.dimmerOpacity);
  EXPECT_EQ(v->failPopup.layer->localZOrder(), c.popupZ);
  v->lose();
  game.advance(0.55);
  ASSERT_TRUE(v->failPopup.isOpen());
  EXPECT_EQ(game.playCount("ZoomIn2.mp3"), c.popupSound ? 1 : 0);
  game.tapNode(v->failPopup.nextButton);
  EXPECT_EQ(LEVEL_NO, c.levelNoAfterFail);
  EXPECT_EQ(lastScene(game).screen, c.nextAfterFail);
}

}  // namespace

TEST(MiniGameFrame, EachGamesRulesShapeItsHudPopupsAndWhereNextLeads) {
  checkRules<&minigame::kStoneHopRules>({"stone hop", "03 / 40", true, true, true, true, {490, 475}, 4, 0, 5,
                                         "LoadingScreen_Complete", 8});
  checkRules<&minigame::kLaneRunnerRules>({"lane runner", "03", false, false, false, false, {484, 531}, 6, 70, 7,
                                           "LoadingScreen_Complete", 9});
  checkRules<&minigame::kBushTapRules>({"bush tap", "03 / 50", true, true, true, true, {490, 475}, 4, 0, 5,
                                        "LevelScreen", 0});
}

TEST(MiniGameFrame, HudShowsTheCounterAndAClockThatRunsSixtyToOneInEachMinute) {
  Pond p;
  MiniGame1* v = p.view;
  EXPECT_EQ(v->counterPlate->position(), (hop::Vec2{350, 1070}));
  EXPECT_EQ(v->counterLabel->string(), "00 / 40");
  EXPECT_FLOAT_EQ(v->counterLabel->fontSize(), 25);
  EXPECT_EQ(v->timerPlate->position(), (hop::Vec2{591, 1070}));
  EXPECT_EQ(v->clockHand->anchorPoint(), (hop::Vec2{0.59f, 0.22f}));
  EXPECT_EQ(v->timerLabel->string(), "01 : 60");
  EXPECT_EQ(v->dimmer->opacity(), 0);
  EXPECT_EQ(v->dimmer->localZOrder(), 4);
  EXPECT_EQ(v->failPopup.layer->scale(), 0);
  EXPECT_EQ(v->completePopup.layer->localZOrder(), 5);
  EXPECT_EQ(v->nextButton->position(), frame::kParked);

  p.game.advance(1.0);
  EXPECT_EQ(v->timerLabel->string(), "01 : 59");
  p.game.advance(59.0);
  EXPECT_EQ(v->timerLabel->string(), "00 : 60");
  EXPECT_NEAR(v->clockHand->rotation(), 180, 2);  // once round in 120 s
  p.game.advance(59.0);
  EXPECT_EQ(v->timerLabel->string(), "00 : 01");
  EXPECT_FALSE(v->gameEnded);
  p.game.advance(1.0);
  EXPECT_EQ(v->timerLabel->string(), "00 : 00");
  EXPECT_TRUE(v->gameEnded);
  p.game.advance(3.0);  // the clock has stopped
  EXPECT_EQ(v->timerLabel->string(), "00 : 00");
  EXPECT_EQ(v->timerSeconds, 0);
}

// Every view of the host's that covers the game holds it as another activity in front of it
// would on a phone: the clock and its hand stand still and the music pauses for as long as the
// view shows (4 s here), and the game goes on where it stood once the view has gone. The
// more-games page opens from the game's own button, the parent gate from the page's Visit.
TEST(MiniGameFrame, TheClockStandsStillWhileAViewOfTheHostsCoversTheGame) {
  const struct {
    const char* view;
    void (*open)(Pond&);
    int backs;  // back keys that close it (0: it ends by itself)
  } cases[] = {
      {"moreApps", [](Pond& p) { p.game.tapNode(p.view->moreGamesButton); }, 1},
      {"parentGate",
       [](Pond& p) {
         p.game.tapNode(p.view->moreGamesButton);
         const hop::Rect visit = p.game.host().sdk().layout().visitButton();
         p.game.host().touchBegan({visit.midX(), visit.midY()});
       },
       2},
      {"rating", [](Pond&) { AdSponsor::RateGame(); }, 1},
      {"interstitial", [](Pond&) { Plexora::showInterstitialAds(); }, 1},
      {"rewardVideo", [](Pond&) { Plexora::showRewardAds(); }, 1},
      {"sponsorVideo", [](Pond&) { AdSponsor::showVideoSponsorAds(); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    HarnessOptions options;
    options.modalAds = true;
    Pond p(1, options);
    MiniGame1* v = p.view;
    p.game.advance(0.5);
    ASSERT_EQ(v->timerLabel->string(), "01 : 60");
    const double t = p.game.time();
    const float hand = v->clockHand->rotation();
    ASSERT_EQ(p.game.audio().state(soundID)->status, hop::SoundStatus::playing);

    c.open(p);
    EXPECT_STREQ(p.game.host().modalName(), c.view);
    p.game.frames(240);
    EXPECT_TRUE(p.game.engine().covered());
    EXPECT_EQ(p.game.time(), t);
    EXPECT_EQ(v->timerLabel->string(), "01 : 60");
    EXPECT_EQ(v->clockHand->rotation(), hand);
    EXPECT_EQ(p.game.audio().state(soundID)->status, hop::SoundStatus::paused);

    for (int n = 0; n < c.backs; ++n) p.game.host().back();
    if (c.backs == 0) p.game.frames(70);  // the sponsor video's 5 s are over
    EXPECT_FALSE(p.game.host().modal());
    EXPECT_FALSE(p.game.engine().covered());
    EXPECT_EQ(p.game.audio().state(soundID)->status, hop::SoundStatus::playing);
    p.game.advance(0.6);
    EXPECT_EQ(v->timerLabel->string(), "01 : 59");
    EXPECT_GT(v->clockHand->rotation(), hand);
  }
}

TEST(MiniGameFrame, EveryCountRewritesTheCounterAndBothPopupScoresWithTheirShadows) {
  Pond p;
  MiniGame1* v = p.view;
  v->addCarrot();
  v->addCarrot();
  EXPECT_EQ(v->counterLabel->string(), "02 / 40");
  for (const minigame::ResultPopup* popup : {&v->failPopup, &v->completePopup}) {
    EXPECT_EQ(popup->scoreLabel->string(), "02");
    EXPECT_EQ(popup->targetLabel->string(), "40");
    EXPECT_TRUE(popup->scoreLabel->hasShadow());
    EXPECT_EQ(popup->scoreLabel->position(), (hop::Vec2{490, 475}));
  }
  EXPECT_EQ(v->failPopup.title->picture(), "ZNV_280721_MiniPopupFText.png");
  EXPECT_EQ(v->completePopup.title->picture(), "ZNV_280721_MiniPopupCText.png");
}

TEST(MiniGameFrame, APopupOpensBehindTheDimmerWithItsSoundAndItsButtonsActOnlyOnceFullyGrown) {
  Pond p;
  MiniGame1* v = p.view;
  ASSERT_TRUE(p.settle());
  p.hop(Dir::down);
  p.game.advance(0.5);  // the splash: the popup starts growing
  EXPECT_EQ(p.game.playCount("ZoomIn2.mp3"), 1);
  p.game.advance(0.1);
  const float growing = v->failPopup.layer->scale();
  EXPECT_GT(growing, 0);
  EXPECT_LT(growing, 1);
  EXPECT_FALSE(v->isPopupOpen());
  p.game.tapNode(v->failPopup.replayButton);
  EXPECT_EQ(v->failPopup.replayButton->opacity(), 255);
  EXPECT_EQ(p.game.playCount("Other button.mp3"), 0);

  p.game.advance(0.45);
  EXPECT_TRUE(v->isPopupOpen());
  EXPECT_EQ(v->dimmer->opacity(), 255);
  p.game.tapNode(v->failPopup.replayButton);
  EXPECT_EQ(v->failPopup.replayButton->opacity(), 254);
  EXPECT_EQ(p.game.playCount("Other button.mp3"), 1);
}

// Where each button leads, from the fail popup and from the complete popup, and the play counter
// the way in raises at once: Next after a win opens level 8 itself and counts its visit, as the
// level map and the popups do (the level-complete screen counts level 8 when its bar is full).
TEST(MiniGameFrame, EachPopupButtonReplacesTheSceneAsTheTableSays) {
  struct Case {
    bool won;
    int button;  // 0 Level, 1 Replay, 2 Next
    const char* screen;
    double fade;
    int levelNo;        // LEVEL_NO afterwards
    const char* raised;  // the play counter written, "" none
  };
  const Case cases[] = {
      {false, 0, "LevelScreen", 0.5, 7, ""},
      {false, 1, "MiniGame1", 1.0, 7, ""},
      {false, 2, "LoadingScreen_Complete", 0.5, 8, ""},
      {true, 0, "LevelScreen", 0.5, 7, ""},
      {true, 1, "MiniGame1", 1.0, 7, ""},
      {true, 2, "MiniGame2", 0.5, 7, "LevelPlay8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.won ? "complete" : "fail") + " popup, button " + std::to_string(c.button));
    Pond p;
    LEVEL_NO = 7;
    if (c.won)
      winAndOpenCompletePopup(p);
    else
      fallAndOpenFailPopup(p);
    const minigame::ResultPopup& popup = c.won ? p.view->completePopup : p.view->failPopup;
    hop::Sprite* buttons[] = {popup.levelButton, popup.replayButton, popup.nextButton};
    const auto before = p.game.trace("scene").size();
    const auto storeBefore = p.game.trace("store").size();
    p.game.tapNode(buttons[c.button]);
    EXPECT_EQ(LEVEL_NO, c.levelNo);
    std::string written;
    const auto store = p.game.trace("store");
    for (auto i = storeBefore; i < store.size(); ++i)
      if (store[i].value("op", "") == "set") written += store[i].value("key", "") + "=" + std::to_string(store[i].value("value", 0));
    if (std::string(c.screen) == "MiniGame2" && !createLevelScene(8)) {
      EXPECT_EQ(p.game.trace("scene").size(), before);  // level 8 is not part of this build
      continue;
    }
    const SceneChange s = lastScene(p.game);
    EXPECT_EQ(s.op, "replace");
    EXPECT_EQ(s.screen, c.screen);
    EXPECT_DOUBLE_EQ(s.fade, c.fade);
    EXPECT_EQ(written, *c.raised ? std::string(c.raised) + "=1" : "");
    if (*c.raised) {
      EXPECT_EQ(LevelValue[8], 1);
    }
  }
}

TEST(MiniGameFrame, WhileAPopupIsOpenLevelAndGameAreDeadButMoreGamesWorks) {
  Pond p;
  MiniGame1* v = p.view;
  fallAndOpenFailPopup(p);
  const int other = p.game.playCount("Other button.mp3");
  p.game.tapNode(v->levelButton);
  p.game.tapNode(v->gameButton);
  p.game.advance(0.3);
  EXPECT_EQ(v->levelButton->opacity(), 255);
  EXPECT_EQ(v->gameButton->opacity(), 255);
  EXPECT_EQ(p.game.playCount("Other button.mp3"), other);
  EXPECT_EQ(p.game.director().sceneStackDepth(), 1u);

  p.game.tapNode(v->moreGamesButton);
  EXPECT_EQ(p.game.bridgeCount("moreApps"), 1);
  EXPECT_EQ(v->moreGamesButton->opacity(), 254);
}

TEST(MiniGameFrame, TopBarLevelButtonRearmsAndPushesTheExitPopupWithoutAFadeAfter200ms) {
  Pond p;
  MiniGame1* v = p.view;
  p.game.tapNode(v->levelButton);
  EXPECT_EQ(v->levelButton->opacity(), 254);
  p.game.advance(0.15);
  EXPECT_EQ(lastScene(p.game).op, "replace");
  p.game.advance(0.1);
  const SceneChange s = lastScene(p.game);
  EXPECT_EQ(s.op, "push");
  EXPECT_EQ(s.screen, "Ad_Popup");
  EXPECT_DOUBLE_EQ(s.fade, 0);
}

TEST(MiniGameFrame, HintPulsesFourTimesThenShrinksAway) {
  Pond p;
  hop::Sprite* hint = p.view->hint;
  EXPECT_EQ(hint->position(), (hop::Vec2{150, 100}));
  p.game.advance(0.25);
  EXPECT_NEAR(hint->scale(), 0.95f, 0.01f);
  p.game.advance(1.73);
  EXPECT_GT(hint->scale(), 0.94f);
  p.game.advance(0.25);
  EXPECT_FLOAT_EQ(hint->scale(), 0);
}

TEST(MiniGameFrame, WinCelebratesASecondLaterWithVoiceFanfareAndBurst) {
  Pond p;
  p.view->setCarrotCount(39);
  p.collectOne();
  const int from = p.game.nextSoundId();
  EXPECT_EQ(p.bursts(), 0);
  p.game.advance(1.05);
  EXPECT_EQ(p.bursts(), 1);
  const auto sounds = p.game.soundsSince(from);
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_TRUE(sounds[0] == "vac_snd_8.mp3" || sounds[0] == "vac_snd_9.mp3") << sounds[0];
  EXPECT_EQ(sounds[1], "Level Complete particle.mp3");
  EXPECT_EQ(MuteSnd2, from + 1);
}

TEST(MiniGameFrame, WithSoundOffPopupsButtonsAndCelebrationPlayNothingAndLeaveMuteSnd2) {
  Pond p(0);
  MuteSnd2 = 77;
  const int from = p.game.nextSoundId();
  winAndOpenCompletePopup(p);
  p.game.advance(1.0);
  EXPECT_EQ(p.bursts(), 1);
  p.game.tapNode(p.view->completePopup.replayButton);
  EXPECT_EQ(p.view->completePopup.replayButton->opacity(), 254);
  // What still starts is started silent: the hops and the pick-up.
  for (int id = from; id < p.game.nextSoundId(); ++id) {
    const auto s = p.game.audio().state(id);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->volume, 0.0f) << s->file;
  }
  EXPECT_EQ(p.game.playCount("ZoomIn2.mp3") + p.game.playCount("Other button.mp3") +
                p.game.playCount("Level Complete particle.mp3"),
            0);
  EXPECT_EQ(MuteSnd2, 77);
}
