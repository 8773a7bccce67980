// The progress panel: sliding in and out, adding in double precision, filling to exactly 100 %.
#include <gtest/gtest.h>

#include "hop/progress_bar.h"
#include "kit/progress_panel.h"
#include "kit_stage.h"

namespace {
// Puts a kit::ProgressPanel over a backing sprite and a bar that is the backing's child, so moving
// the backing carries the bar along. One test adds amounts to the bar and closes the rest with
// fill(); the other moves the backing between y 1820 and y 1020 and reads the percentage and the
// sounds at each stop. Every case builds its own stage and panel, so sums and sound lists start
// empty.
struct Panel {
  explicit Panel(KitStage& s) {
    back = s.sprite({424, 1820}, "ZNV_280721_LSPBBck.png");
    bar = Gen.GetHorizontalProgress(back, 1, "ZNV_280721_LSPBUp.png", Gen.GetCenter(back));
    panel = {back, bar};
  }
  hop::Sprite* back;
  hop::ProgressBar* bar;
  kit::ProgressPanel panel;
};
}  // namespace

TEST(KitProgress, EachRubAddsInDoublePrecisionAndTheLastPieceFillsTheBar) {
  struct Case {
    double perRub;
    int rubs;
  };
  // The rubbing steps' amounts, each one piece short of the end.
  const Case cases[] = {{0.31, 310}, {0.52, 186}, {0.78, 124}, {1.0, 91}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.perRub);
    KitStage s;
    Panel p(s);
    float expected = 0;
    for (int i = 0; i < c.rubs; ++i) {
      p.panel.add(c.perRub);
      // The sum is made in double and rounded to float after each rub. Adding in float, or keeping
      // one double throughout, could round differently and miss the exact comparison below.
      expected = static_cast<float>(static_cast<double>(expected) + c.perRub);
    }
    EXPECT_EQ(p.panel.percentage(), expected);  // exactly: the float of each double sum
    EXPECT_LT(p.panel.percentage(), 100);
    // The rubs alone stop short, for example 310 * 0.31 = 96.1, so fill() has to close the gap.
    p.panel.fill();
    EXPECT_EQ(p.bar->percentage(), 100.0f);
  }
}

TEST(KitProgress, SlidesInAndOutWithTheirSoundsAndComesBackWhenAsked) {
  struct Case {
    const char* what;
    bool comeBack;
  };
  for (const Case& c : {Case{"out", false}, Case{"out and back", true}}) {
    SCOPED_TRACE(c.what);
    KitStage s;
    Panel p(s);
    p.panel.slideIn(0.2f);
    s.game.advance(0.15);
    EXPECT_TRUE(s.sounds().empty());  // still waiting
    s.game.advance(0.6);
    EXPECT_FLOAT_EQ(p.back->positionY(), 1020);
    EXPECT_EQ(s.sounds(), (std::vector<std::string>{"entry_sfx.mp3"}));

    p.panel.add(40);
    p.panel.slideOut(c.comeBack);
    s.game.advance(0.55);
    EXPECT_FLOAT_EQ(p.back->positionY(), 1820);
    // The 40 added above is dropped before the panel returns, so it comes back empty.
    EXPECT_EQ(p.bar->percentage(), 0);  // reset once out of view
    s.game.advance(0.8);
    EXPECT_FLOAT_EQ(p.back->positionY(), c.comeBack ? 1020 : 1820);
    const std::vector<std::string> back{"entry_sfx.mp3", "exit_sfx.mp3", "entry_sfx.mp3"};
    const std::vector<std::string> gone{"entry_sfx.mp3", "exit_sfx.mp3"};
    EXPECT_EQ(s.sounds(), c.comeBack ? back : gone);
  }
}
