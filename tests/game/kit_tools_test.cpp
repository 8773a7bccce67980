// The tool panel, dragging onto a target and rubbing.
#include <gtest/gtest.h>

#include "frame/button_rule.h"
#include "kit/drag_target.h"
#include "kit/rubbing.h"
#include "kit/tool_panel.h"
#include "kit_stage.h"

namespace {
// Feeds touch points straight into the tool panel, the drag target and the rubbing, without a
// level in between. Opacity doubles as state: a tool answers a touch at 254 and gets 253 when
// picked up, while for dirt it is the amount left, which each rub lowers by 4. The kit's objects
// are filled in field by field with sprites of the stage and callbacks that write to the test's
// locals, so both must outlive the calls. The number of finished pieces is kept by the caller and
// handed to each rub.
constexpr int kArmed = 254;
constexpr int kUsed = 253;

struct Panel {
  explicit Panel(KitStage& s) {
    for (int i = 0; i < 2; ++i) {
      // The tools stand at x 140 and x 300, each icon right on its back, so one touch point hits
      // both pictures.
      const hop::Vec2 at{140.0f + 160.0f * static_cast<float>(i), 60};
      backs[i] = s.sprite(at, "ZNV_280721_V2ToolBck.png");
      icons[i] = s.sprite(at, "ZNV_280721_V1Tool1.png");
      inHand[i] = s.sprite(frame::kParked, "ZNV_280721_V1UTool1.png");
    }
  }
  hop::Sprite* backs[2];
  hop::Sprite* icons[2];
  hop::Sprite* inHand[2];
};
}  // namespace

TEST(KitToolPanel, FindsTheArmedToolUnderTheFingerOnItsBackOrItsIcon) {
  struct Case {
    const char* what;
    bool withBacks;
    // Given to each tool's press area. It must match the armed value exactly: 255 is as little
    // armed as 253.
    int armedOpacity[2];
    hop::Vec2 touch;
    int found;
  };
  const Case cases[] = {
      {"first icon", false, {kArmed, kArmed}, {140, 60}, 0},
      {"second icon", false, {kArmed, kArmed}, {300, 60}, 1},
      {"not armed", false, {255, kArmed}, {140, 60}, -1},
      {"in use", false, {kUsed, kArmed}, {140, 60}, -1},
      {"between them", false, {kArmed, kArmed}, {220, 600}, -1},
      {"on its back", true, {kArmed, kArmed}, {300, 60}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KitStage s;
    Panel p(s);
    kit::ToolPanel tools;
    for (int i = 0; i < 2; ++i) {
      tools.tools.push_back({.back = c.withBacks ? p.backs[i] : nullptr, .icon = p.icons[i], .inHand = p.inHand[i]});
      // The press area is the back when the tool has one and the icon otherwise, and its opacity
      // is the one toolAt() reads.
      tools[i].pressArea()->setOpacity(c.armedOpacity[i]);
      if (c.withBacks) p.icons[i]->setOpacity(255);  // the icon's own state does not count then
    }
    EXPECT_EQ(tools.toolAt(c.touch, kArmed), c.found);
  }
}

TEST(KitToolPanel, PickingUpHidesTheIconAndPuttingDownShowsItAgain) {
  for (bool press : {false, true}) {
    SCOPED_TRACE(press ? "with the press animation" : "plain");
    KitStage s;
    Panel p(s);
    const kit::Tool tool{.back = p.backs[0], .icon = p.icons[0], .inHand = p.inHand[0]};
    tool.pickUp({200, 400}, kUsed, press);
    EXPECT_EQ(p.backs[0]->opacity(), kUsed);
    EXPECT_FALSE(p.icons[0]->isVisible());
    EXPECT_EQ(p.inHand[0]->position(), (hop::Vec2{200, 400}));
    EXPECT_EQ(s.sounds(), (std::vector<std::string>{"Tap Button.mp3"}));
    s.game.frames(6);
    // One comparison covers both cases: after six frames the back must be shrunk with the press
    // animation and untouched without it.
    EXPECT_EQ(p.backs[0]->scale() < 1.0f, press);
    s.game.advance(0.7);
    EXPECT_FLOAT_EQ(p.backs[0]->scale(), 1.0f);
    EXPECT_EQ(p.backs[0]->opacity(), kUsed);  // the press does not re-arm the tool

    int done = 0;
    // The icon must stay hidden until the picture in hand is parked, or the tool would be seen
    // twice. At 0.45 s of the 0.5 s flight it is still hidden, at 0.55 s it is back.
    tool.flyBack(p.backs[0]->position(), 0.5f, [&] { ++done; });
    s.game.advance(0.45);
    EXPECT_FALSE(p.icons[0]->isVisible());
    s.game.advance(0.1);
    EXPECT_TRUE(p.icons[0]->isVisible());
    EXPECT_EQ(p.inHand[0]->position(), frame::kParked);
    EXPECT_EQ(done, 1);
  }
}

TEST(KitToolPanel, SwappingIconsSlidesTheOldOneOutAndTheNewOneIn) {
  KitStage s;
  Panel p(s);
  kit::ToolPanel tools;
  // Without backs the icons are the press areas, and the swap moves only them.
  for (int i = 0; i < 2; ++i) tools.tools.push_back({.icon = p.icons[i], .inHand = p.inHand[i]});
  p.icons[1]->setPosition(1200, 60);
  // Hidden as if the tool were still in hand; the swap has to show it again, or nothing would be
  // seen leaving.
  p.icons[0]->setVisible(false);
  tools.swapIcons(0, 1, kit::IconSwap{});
  EXPECT_TRUE(p.icons[0]->isVisible());
  s.game.advance(0.25);
  // The two slides are staggered: at 0.25 s only the old icon has set off, and by 0.55 s the new
  // one has as well.
  EXPECT_EQ(s.sounds(), (std::vector<std::string>{"exit_sfx.mp3"}));
  s.game.advance(0.3);
  EXPECT_EQ(s.sounds(), (std::vector<std::string>{"exit_sfx.mp3", "entry_sfx.mp3"}));
  s.game.advance(0.5);
  // The default swap moves the icons 900 units in opposite directions: 140 + 900 = 1040 for the
  // old one and 1200 - 900 = 300 for the new one.
  EXPECT_FLOAT_EQ(p.icons[0]->positionX(), 1040);
  EXPECT_FLOAT_EQ(p.icons[1]->positionX(), 300);

  int after = 0;
  // The move is relative to where the icon now stands, so it ends at 60 - 300 = -240. The pause is
  // set to 0, so 0.55 s covers the whole slide and the callback after it.
  tools.slideOut(1, {.out = {0, -300}, .outDelay = 0}, [&] { ++after; });
  s.game.advance(0.55);
  EXPECT_FLOAT_EQ(p.icons[1]->positionY(), -240);
  EXPECT_EQ(after, 1);
}

TEST(KitDragTarget, ArrivesWhenTheMarkerOrTheCarriedPictureMeetsTheTarget) {
  struct Case {
    const char* what;
    bool withMarker;
    // Chooses whose box is held against the target, the marker's or the carried picture's. Without
    // a marker the picture is used even when this is true.
    bool markerBox;
    hop::Vec2 offset;
    hop::Vec2 touch;
    bool arrived;
  };
  // The target sits at (400, 400); the carried picture is much larger than the marker.
  const Case cases[] = {
      {"marker on the target", true, true, {}, {400, 400}, true},
      {"marker beside it, picture over it", true, true, {}, {400, 520}, false},
      {"the picture's own box", true, false, {}, {400, 520}, true},
      {"no marker: the picture", false, true, {}, {400, 520}, true},
      {"far away", true, false, {}, {100, 900}, false},
      {"marker offset onto the target", true, true, {0, -300}, {400, 700}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KitStage s;
    hop::Sprite* target = s.sprite({400, 400}, "CloseNormal.png");
    hop::Sprite* carried = s.sprite({0, 0}, "ZNV_280721_V1BG.png");
    // Even at this scale the picture reaches the target from a touch 120 units above it, which the
    // small marker does not. That is what separates the second case from the third.
    carried->setScale(0.3f);
    hop::Sprite* marker = c.withMarker ? s.sprite(frame::kParked, "CloseNormal.png") : nullptr;
    const kit::DragTarget drag{.carried = carried, .marker = marker, .target = target, .markerBox = c.markerBox,
                               .markerOffset = c.offset};
    // Both sprites are moved before the boxes are compared, so the answer belongs to this touch.
    // In the last case the marker lands at 700 - 300 = 400, on the target.
    EXPECT_EQ(drag.follow(c.touch), c.arrived);
    EXPECT_EQ(carried->position(), c.touch);
    if (marker) {
      // The marker follows the touch even in the cases where its box is not the one compared.
      EXPECT_EQ(marker->position(), c.touch + c.offset);
    }
  }
}

TEST(KitRubbing, EachRubTakesDirtUntilThePieceIsCleanAndTheLastPieceEndsTheStep) {
  struct Case {
    int opacity;
    int rubs;       // moves over the piece
    int rubbed;     // of them counted as rubs
    int left;       // opacity afterwards
    bool finished;
  };
  // The edge lies at 10: 14 - 4 = 10 is set to 0 and finishes the piece, while 15 - 4 = 11 leaves
  // it dirty. A piece that begins at 9 is passed over, so its opacity stays as it is and no
  // callback runs.
  const Case cases[] = {
      {255, 1, 1, 251, false},
      {255, 61, 61, 11, false},
      {255, 62, 62, 0, true},  // 255 - 62 * 4 = 7: no more than 10 is clean
      {14, 1, 1, 0, true},
      {15, 1, 1, 11, false},
      {10, 1, 1, 0, true},  // exactly the threshold still counts as a rub
      {9, 3, 0, 9, false},  // too little to rub, and never finished by rubbing
      {0, 3, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.opacity << " rubbed " << c.rubs << " times");
    KitStage s;
    hop::Sprite* piece = s.sprite({400, 400}, "ZNV_280721_V1FloorDst1.png");
    piece->setOpacity(c.opacity);
    int rubs = 0, pieceDone = 0, stepDone = 0, doneCount = 0;
    const kit::Rubbing rubbing{.tool = s.sprite(frame::kParked),
                               .marker = s.sprite(frame::kParked, "CloseNormal.png"),
                               .offset = {-119, -327},
                               .targets = {piece},
                               .onRub = [&](int) { ++rubs; },
                               .onPieceDone = [&](int) { ++pieceDone; },
                               .onDone = [&] { ++stepDone; }};
    // The touch (519, 727) plus the offset (-119, -327) puts the marker at (400, 400), the middle
    // of the piece. Swinging half a unit to either side gives each call a new point without
    // leaving the piece.
    for (int i = 0; i < c.rubs; ++i) rubbing.rub(hop::Vec2{519, 727} + hop::Vec2{(i % 2) ? 0.5f : -0.5f, 0}, doneCount);
    EXPECT_EQ(rubs, c.rubbed);
    EXPECT_EQ(piece->opacity(), c.left);
    EXPECT_EQ(pieceDone, c.finished ? 1 : 0);
    EXPECT_EQ(stepDone, c.finished ? 1 : 0);  // one piece: it is the whole step
    EXPECT_EQ(doneCount, c.finished ? 1 : 0);
    EXPECT_EQ(rubbing.marker->position(), (rubbing.tool->position() + hop::Vec2{-119, -327}));
  }
}

TEST(KitRubbing, PiecesUnderTheMarkerAreRubbedTogetherAndOthersNot) {
  KitStage s;
  hop::Sprite* a = s.sprite({400, 400}, "CloseNormal.png");
  hop::Sprite* b = s.sprite({402, 400}, "CloseNormal.png");
  hop::Sprite* far = s.sprite({100, 900}, "CloseNormal.png");
  std::vector<int> order;
  int doneCount = 0, stepDone = 0;
  const kit::Rubbing rubbing{.tool = s.sprite(frame::kParked),
                             .marker = s.sprite(frame::kParked, "CloseNormal.png"),
                             .targets = {a, far, b},
                             .onRub = [&](int i) { order.push_back(i); },
                             .onDone = [&] { ++stepDone; }};
  rubbing.rub({401, 400}, doneCount);
  // The callback gets a piece's index in targets, not a running number: the far piece holds index
  // 1 and is skipped, which leaves 0 and 2.
  EXPECT_EQ(order, (std::vector<int>{0, 2}));
  EXPECT_EQ(far->opacity(), 255);
  EXPECT_EQ(rubbing.marker->position(), (hop::Vec2{401, 400}));

  // Finishing the last piece ends the step once, in the move that does it.
  far->setOpacity(0);
  // rub() adds only the pieces it finishes itself, so the caller's count has to include the far
  // one already. The step ends when the count reaches the three targets.
  doneCount = 1;  // the far piece was done before
  // 12 - 4 = 8 is below the threshold, so both pieces finish in the same move and the count goes
  // from 1 to 3, yet onDone runs once.
  a->setOpacity(12);
  b->setOpacity(12);
  rubbing.rub({401, 400}, doneCount);
  EXPECT_EQ(doneCount, 3);
  EXPECT_EQ(stepDone, 1);
}

TEST(KitRubbing, ALevelsOwnRuleDecidesWhatARubNeedsAndWhenItIsDone) {
  KitStage s;
  hop::Sprite* body = s.sprite({400, 400}, "CloseNormal.png");
  float foam = 0;
  int doneCount = 0, stepDone = 0;
  // With canRub and finished given, they replace the opacity rule, and progress is whatever onRub
  // records. finished is asked after onRub within the same move, so the move that reaches 0.9 also
  // ends the step.
  const kit::Rubbing lather{.tool = s.sprite(frame::kParked),
                            .marker = s.sprite(frame::kParked, "CloseNormal.png"),
                            .targets = {body},
                            .canRub = [&](int) { return foam < 0.9f; },
                            .finished = [&](int) { return foam >= 0.9f; },
                            .onRub = [&](int) { foam = static_cast<float>(static_cast<double>(foam) + 0.01); },
                            .onDone = [&] { ++stepDone; }};
  int moves = 0;
  // The limit of 200 keeps the loop from running forever should the step never end; the count
  // below would then fail.
  while (stepDone == 0 && moves < 200) {
    lather.rub({400.0f + static_cast<float>(moves % 2), 400}, doneCount);
    ++moves;
  }
  // Ninety steps of 0.01 would make exactly 0.9, but rounding to float after each one leaves the
  // sum just under it, so one more move is needed.
  EXPECT_EQ(moves, 91);  // 0.01 at a time in double precision, kept as a float
  EXPECT_EQ(body->opacity(), 255);  // its opacity is not the dirt here
  // The foam is at its limit, so canRub refuses this move and onDone is not called a second time.
  lather.rub({400, 400}, doneCount);
  EXPECT_EQ(stepDone, 1);
}
