// A level that cannot open, chosen on each screen that opens levels: one log line, and the screen
// works on (the level-complete screen, which has no back key, opens the level map instead).
#include <gtest/gtest.h>

#include <functional>

#include "app/globals.h"
#include "flow/level_table.h"
#include "hop/audio.h"
#include "hop/director.h"
#include "hop/scene.h"
#include "hop/store.h"
#include "hop/ui_button.h"
#include "menus/ad_popup.h"
#include "menus/level_buttons.h"
#include "menus/level_screen.h"
#include "menus/loading_screen_complete.h"
#include "menus_support.h"

using menus_test::levelOpenings;

namespace {
struct UnopenableLevel {
  explicit UnopenableLevel(int level) { setUnopenableLevel(level); }
  ~UnopenableLevel() { setUnopenableLevel(0); }
};

// Opens the screen, ready for touches, and returns its level buttons.
using Open = std::function<LevelButtons(GameHarness&)>;

struct Case {
  const char* screen;
  Open open;
  int broken;            // the level that cannot open
  int other;             // a level chosen after it
  const char* fallback;  // the screen opened instead ("": the screen stays)
};
}  // namespace

TEST(UnopenableLevel, LogsOnceAndLeavesTheScreenWorking) {
  const Case cases[] = {
      {"LevelScreen",
       [](GameHarness& game) {
         LevelScreen* s = menus_test::open<LevelScreen>(game, &LevelScreen::createScene);
         game.advance(2.6);
         return s->levelButtons;
       },
       2, 1, ""},
      {"Ad_Popup",
       [](GameHarness& game) {
         game.director().replaceScene(hop::Scene::create());
         game.frames(1);
         game.store().setInteger("LevelPlay1", 2);
         game.audio().pauseAll();
         Ad_Popup* s = menus_test::push<Ad_Popup>(game, &Ad_Popup::createScene);
         game.advance(2.6);
         return s->levelButtons;
       },
       3, 2, ""},
      {"LoadingScreen_Complete",
       [](GameHarness& game) {
         LEVEL_NO = 3;
         auto* s = menus_test::open<LoadingScreen_Complete>(game, &LoadingScreen_Complete::createScene);
         game.advance(2.6);
         return s->levelButtons;
       },
       2, 1, "LevelScreen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    GameHarness game;
    UnopenableLevel broken(c.broken);
    const LevelButtons buttons = c.open(game);
    const hop::Vec2 other = GameHarness::worldCentre(buttons[c.other]);
    game.tapNode(buttons[c.broken]);
    game.advance(0.2);
    EXPECT_EQ(game.logCount(std::string("level not built: ") + levelScreenName(c.broken)), 1);
    if (*c.fallback) {
      game.advance(0.6);
      EXPECT_EQ(game.runningScreenName(), c.fallback);
      continue;
    }
    ASSERT_EQ(game.runningScreenName(), c.screen);
    game.tap(other);
    game.advance(0.2);
    EXPECT_EQ(levelOpenings(game, c.other), 1);
  }
}

TEST(UnopenableLevel, TheLevelCompleteBarOpensTheLevelMapInstead) {
  GameHarness game;
  UnopenableLevel broken(4);
  LEVEL_NO = 4;
  menus_test::open<LoadingScreen_Complete>(game, &LoadingScreen_Complete::createScene);
  game.advance(12);
  EXPECT_EQ(game.logCount("level not built: View4"), 1);
  EXPECT_EQ(game.runningScreenName(), "LevelScreen");
}
