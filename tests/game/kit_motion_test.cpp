// Small moves: numbered names, parking, flying back, sliding by, a child's point in the layer.
#include <gtest/gtest.h>

#include "frame/button_rule.h"
#include "hop/easing.h"
#include "kit/motion.h"
#include "kit/sounds.h"
#include "kit_stage.h"

// Runs each motion on a sprite and reads its position before, during and after the time it should
// take. The waits go about 0.05 s past the nominal end, so a result does not hang on the very last
// frame. Follow-up callbacks and sounds are checked together with the position, because their
// order relative to the move is part of what callers rely on. The name patterns and the child's
// point need no running time and are compared directly.
TEST(KitMotion, NumberedNamesFillTheirPatterns) {
  struct Case {
    std::string got;
    const char* want;
  };
  const Case cases[] = {
      {kit::numbered("ZNV_280721_V1Tool%d.png", 3), "ZNV_280721_V1Tool3.png"},
      {kit::numbered("KX280721_B_%d", 12), "KX280721_B_12"},
      {kit::numbered("S_b_%d", 0), "S_b_0"},
      {kit::numbered("Selected_LockOpen_%d_%d", 2, 15), "Selected_LockOpen_2_15"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(KitMotion, FlyBackAndParkEndsParkedAndThenRunsTheRest) {
  KitStage s;
  hop::Sprite* tool = s.sprite({600, 300});
  int after = 0;
  // Filled in by the callback itself, so it shows where the tool was at that moment and not merely
  // where it ended.
  hop::Vec2 seenAt{};
  tool->run(kit::flyBackAndPark({100, 100}, 0.5f, [&] {
    ++after;
    seenAt = tool->position();
  }));
  s.game.advance(0.25);
  // From x 600 to x 100 in 0.5 s is 1000 units a second, so half the time gives 600 - 250 = 350.
  // The tolerance of 10 is 0.01 s of travel.
  EXPECT_NEAR(tool->positionX(), 350, 10);  // on its way
  s.game.advance(0.3);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(seenAt, frame::kParked);  // parked before the rest runs
  tool->run(kit::flyBackAndPark({100, 100}, 0.5f));  // nothing after it
  s.game.advance(0.6);
  EXPECT_EQ(tool->position(), frame::kParked);
  // Moved away first, since the tool is already parked and the check below would pass without
  // park() doing anything.
  tool->setPosition(5, 5);
  tool->run(hop::act::seq(kit::park()));
  s.game.frames(1);
  EXPECT_EQ(tool->position(), frame::kParked);
}

TEST(KitMotion, SlideByWaitsPlaysItsSoundAndEndsWhereItShould) {
  struct Case {
    const char* what;
    kit::Slide slide;
    float soundAt;  // seconds; negative: no sound
  };
  const Case cases[] = {
      {"plain", {.by = {-900, 0}}, -1},
      {"after a pause, with a sound", {.by = {900, 0}, .delay = 0.2f, .sound = kit::kExitSound}, 0.2f},
      {"eased", {.by = {0, 500}, .delay = 0.3f, .sound = kit::kEntrySound, .ease = hop::Ease::backOut}, 0.3f},
      {"longer", {.by = {0, -800}, .seconds = 1.0f}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KitStage s;
    hop::Sprite* icon = s.sprite({1515, 82});
    icon->run(kit::slideBy(c.slide));
    // Sound and movement both wait for the pause, so 0.05 s before its end there must be neither.
    if (c.soundAt > 0) {
      s.game.advance(c.soundAt - 0.05);
      EXPECT_TRUE(s.sounds().empty());
      EXPECT_EQ(icon->position(), (hop::Vec2{1515, 82}));
    }
    // For the cases with a sound part of the pause has already passed, which only makes this wait
    // longer than needed. The backOut ease runs beyond its target and returns, so only the resting
    // place is compared.
    s.game.advance(c.slide.delay + c.slide.seconds + 0.05);
    EXPECT_NEAR(icon->positionX(), 1515 + c.slide.by.x, 0.01);
    EXPECT_NEAR(icon->positionY(), 82 + c.slide.by.y, 0.01);
    EXPECT_EQ(s.sounds().size(), c.soundAt > 0 ? 1u : 0u);
  }
}

TEST(KitMotion, AChildsPointInTheLayerAccountsForItsParentsPlaceAndScale) {
  KitStage s;
  hop::Sprite* bucket = s.sprite({372, 8}, "ZNV_280721_V1BucketBck.png");
  hop::Sprite* content = Gen.GetSprite(bucket, 1, "ZNV_280721_V1BucketInObj1.png", {101, 169});
  const hop::Size size = bucket->contentSize();
  // The bucket's position is its centre, while a child's position counts from the bucket's lower
  // left corner. Taking off half the size gives that corner in the layer.
  const hop::Vec2 origin = bucket->position() - hop::Vec2{size.width / 2, size.height / 2};
  const hop::Vec2 at = kit::pointInLayer(s.layer, content);
  EXPECT_NEAR(at.x, origin.x + 101, 0.01);
  EXPECT_NEAR(at.y, origin.y + 169, 0.01);

  bucket->setScale(0.5f);
  const hop::Vec2 scaled = kit::pointInLayer(s.layer, content);
  // Scaling happens about the bucket's centre, so only the child's distance from the centre
  // shrinks. With a width of 200 the child would be 1 unit right of the centre, and 372 + 1 * 0.5
  // = 372.5.
  EXPECT_NEAR(scaled.x, 372 + (101 - bucket->contentSize().width / 2) * 0.5f, 0.01);
  // A child of the layer itself is where it stands.
  EXPECT_EQ(kit::pointInLayer(s.layer, bucket), bucket->position());
}
