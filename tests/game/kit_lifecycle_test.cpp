// The level lifecycle: LevelLayer::init() runs a level's hooks in one order, and the level's
// successor comes from its row of the level table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "flow/level_table.h"
#include "frame/level_layer.h"
#include "frame/make_scene.h"
#include "game_harness.h"
#include "hop/director.h"
#include "hop/scene.h"
#include "hop/sprite.h"
#include "toolkit/generator_class2.h"

namespace {

// Records what each hook saw of the frame when it ran.
class HookLevel : public LevelLayer {
 public:
  // The log and the two settings are static because the layer is built inside makeScreenScene(),
  // where its hooks run before a test can get hold of it. They outlive each test: Stage empties
  // the log, but a test that changes a setting must put it back itself.
  static inline std::vector<std::string> calls;
  static inline bool contentFails = false;
  static inline float unlockDelay = 0.7f;

  const char* typeName() const override { return "HookLevel"; }
  // The base version runs first, so the entry is logged once the frame's own work is done. The end
  // of the first lock leads here, which is how the log shows the unlock.
  void AllTouchSet() override {
    LevelLayer::AllTouchSet();
    calls.push_back("AllTouchSet");
  }

 protected:
  FrameOptions levelFrameOptions() const override {
    calls.push_back("options");
    return {};
  }
  bool createContent() override {
    // The frame is there (tag, tall layout), the top bar is not yet.
    calls.push_back(std::string("content tag ") + std::to_string(tag()) + (levelButton ? " bar" : " no bar"));
    // The call is logged before the failure is returned, so the log shows that this hook ran and
    // that none came after it.
    if (contentFails) return false;
    background = Gen.GetSprite(this, 1, "ZNV_280721_V1BG.png", {384, 512});
    return true;
  }
  // Both the close marker at index 1 and Next must exist by now; if either were absent the logged
  // text would differ and the comparison of the whole log would fail.
  void topBarCreated() override {
    calls.push_back(std::string("top bar") + (closeMarkers[1] && nextButton ? " with markers" : " missing"));
  }
  float firstUnlockDelay() const override { return unlockDelay; }
};

// A level answering to a name of the level table.
class NamedLevel final : public HookLevel {
 public:
  // Set this before the scene is made, so that the layer answers to the same name during init()
  // and when it is asked for its successor.
  static inline const char* name = "View3";
  const char* typeName() const override { return name; }
};

struct Stage {
  Stage() {
    // The log is cleared here because entries from an earlier test would otherwise lead the list.
    // The game member is already built when this body runs.
    HookLevel::calls.clear();
    game.frames(1);
  }
  GameHarness game;
};

}  // namespace

TEST(LevelLifecycle, InitRunsFrameContentTopBarThenTheFirstLock) {
  Stage s;
  hop::Scene* scene = makeScreenScene<HookLevel>();
  ASSERT_EQ(scene->children().size(), 1u);
  auto* level = static_cast<HookLevel*>(scene->children().front());
  EXPECT_EQ(HookLevel::calls,
            (std::vector<std::string>{"options", "content tag 1000 no bar", "top bar with markers"}));
  EXPECT_TRUE(level->touchLocked);
  s.game.director().replaceScene(scene);
  // The lock lasts 0.7 s: it still holds at 0.6 s and is gone at 0.75 s.
  s.game.advance(0.6);
  EXPECT_TRUE(level->touchLocked);
  s.game.advance(0.15);
  EXPECT_FALSE(level->touchLocked);
  EXPECT_EQ(HookLevel::calls.back(), "AllTouchSet");
}

TEST(LevelLifecycle, ALevelWithoutAFirstLockIsFreeAtOnceAndFailedContentDiscardsTheLayer) {
  Stage s;
  // A negative delay means no first lock at all. It is restored right after the scene is made,
  // since the value has been used by then and would otherwise carry over into later tests.
  HookLevel::unlockDelay = -1;
  hop::Scene* scene = makeScreenScene<HookLevel>();
  HookLevel::unlockDelay = 0.7f;
  ASSERT_EQ(scene->children().size(), 1u);
  EXPECT_FALSE(static_cast<HookLevel*>(scene->children().front())->touchLocked);

  HookLevel::calls.clear();
  HookLevel::contentFails = true;
  hop::Scene* empty = makeScreenScene<HookLevel>();
  HookLevel::contentFails = false;
  // A failed init() costs only the layer: the scene itself is still returned, without a child.
  EXPECT_TRUE(empty->children().empty());
  EXPECT_EQ(HookLevel::calls, (std::vector<std::string>{"options", "content tag 1000 no bar"}));  // no top bar
  s.game.frames(1);
}

TEST(LevelLifecycle, NextLeadsToTheSuccessorInTheLevelsRow) {
  struct Case {
    const char* name;
    int successor;
  };
  // A successor of 0 means there is none, which is the answer for the last two names.
  const Case cases[] = {{"View1", 2}, {"View3", 4}, {"View6", 7}, {"MiniGame2", 9}, {"MiniGame3", 0}, {"Nobody", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage s;
    NamedLevel::name = c.name;
    hop::Scene* scene = makeScreenScene<NamedLevel>();
    // The scene is never handed to the director: the successor can be asked for as soon as the
    // layer exists.
    auto* level = static_cast<NamedLevel*>(scene->children().front());
    EXPECT_EQ(level->successorLevel(), c.successor);
    s.game.frames(1);
  }
}
