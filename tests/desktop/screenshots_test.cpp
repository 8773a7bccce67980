// When --screenshots takes a new screen: once what slides and scrolls on it has come to rest, not
// at a fixed delay. The harness has no pixels, so every shot the taker tries is seen as a failed
// write at that frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game_harness.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/scroll_view.h"
#include "hop/sprite.h"
#include "kit/completion.h"
#include "menus/level_screen.h"
#include "flow/level_table.h"
#include "menus/main_screen.h"
#include "flow/screen_table.h"
#include "screenshot_taker.h"

namespace {

// Frames of the harness with the taker watching, as the desktop binary runs it.
struct Shooting {
  GameHarness game;
  ScreenshotTaker taker{"/nonexistent-folder"};
  size_t seen = 0;

  // Frames until the taker tries a shot or `seconds` have passed; whether it did.
  bool untilShot(double seconds) {
    const int before = taker.failed();
    const double end = game.time() + seconds;
    while (game.time() < end) {
      game.frames(1);
      const auto& lines = game.traceLines();
      for (; seen < lines.size(); ++seen) taker.onTraceLine(lines[seen]);
      taker.afterFrame(game.engine());
      if (taker.failed() > before) return true;
    }
    return false;
  }
};

}  // namespace

TEST(Screenshots, ANewScreenIsTakenOnceWhatMovesOnItHasComeToRest) {
  struct Case {
    Screen screen;
    // A point of the screen that slides or scrolls in (world points).
    std::function<hop::Vec2(hop::Node*)> moving;
  };
  const Case cases[] = {
      {Screen::LevelScreen,
       [](hop::Node* l) {
         auto* s = dynamic_cast<LevelScreen*>(l)->levelScroll;
         return s->innerContainer()->convertToWorldSpace({0, 0});
       }},
      {Screen::MainScreen,
       [](hop::Node* l) { return GameHarness::worldCentre(dynamic_cast<MainScreen*>(l)->playButton); }},
  };
  for (const Case& c : cases) {
    Shooting s;
    s.untilShot(10);  // the loading screen
    ASSERT_TRUE(replaceWithScreen(c.screen));
    const double opened = s.game.time();
    ASSERT_TRUE(s.untilShot(ScreenshotTaker::kSettleLimit + 1)) << screenName(c.screen);
    EXPECT_LT(s.game.time() - opened, ScreenshotTaker::kSettleLimit) << screenName(c.screen);
    const hop::Vec2 atShot = c.moving(s.game.runningLayer());
    s.game.advance(3);
    const hop::Vec2 later = c.moving(s.game.runningLayer());
    EXPECT_NEAR(atShot.x, later.x, 0.01) << screenName(c.screen);
    EXPECT_NEAR(atShot.y, later.y, 0.01) << screenName(c.screen);
  }
}

// The celebration's shot: a second after the burst, or at once when its screen is being left before
// that (a mini-game's Next opens the next level at once), and named after the screen that celebrated.
TEST(Screenshots, ACelebrationIsTakenOnItsOwnScreenAlsoWhenThatIsLeftAtOnce) {
  for (bool leaveAtOnce : {false, true}) {
    Shooting s;
    s.untilShot(10);  // the loading screen
    ASSERT_TRUE(replaceWithLevel(1));
    ASSERT_TRUE(s.untilShot(ScreenshotTaker::kSettleLimit + 1));  // the level itself
    hop::Node* level = s.game.runningLayer();
    kit::celebrate(level, level, 0);
    ASSERT_FALSE(s.untilShot(2.0 / 60));  // the burst starts in the next frame
    const double burst = s.game.time();
    if (leaveAtOnce) {
      ASSERT_TRUE(replaceWithScreen(Screen::LoadingScreen_Complete, 0.5f));
    }
    ASSERT_TRUE(s.untilShot(2)) << leaveAtOnce;
    EXPECT_EQ(s.game.logCount("View1-complete"), 1) << leaveAtOnce;
    EXPECT_NEAR(s.game.time() - burst, leaveAtOnce ? 0.0 : ScreenshotTaker::kCompletionDelay, 0.1) << leaveAtOnce;
  }
}
