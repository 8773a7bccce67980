// The scene stack: run, replace, push, pop, fades, input during fades, pausing, the frame loop.
#include <atomic>
#include <thread>

#include "core_fixture.h"
#include "hop/application.h"
#include "hop/events.h"
#include "hop/input.h"
#include "hop/null_backend.h"

using namespace hop;

namespace {

// The "screen" field in the trace carries the layer's typeName(), so a distinct name lets a test
// find its own scene's lines. Only the pointer is kept: the string must outlive the layer, which
// the literals used here do.
struct NamedLayer : Layer {
  explicit NamedLayer(const char* n) : name(n) {}
  const char* typeName() const override { return name; }
  const char* name;
};

class Stack : public hoptest::EngineFixture {
 protected:
  // Builds a scene whose single child is a NamedLayer. The optional content pointer hands that
  // layer back to tests that attach a listener to it or look up its parent.
  Scene* screen(const char* name, Node** content = nullptr) {
    Scene* s = Scene::create();
    Node* l = make<NamedLayer>(name);
    s->addChild(l);
    if (content) *content = l;
    return s;
  }
  Director& dir() { return engine.director(); }
};

TEST_F(Stack, ReplaceAndFadeZeroSwitchOnTheNextStep) {
  Scene* a = screen("AScreen");
  dir().replaceScene(a);
  // A replace is only a request until the next step: the old scene is still the running one, yet
  // input is already refused, so no touch can act on a screen that is about to go.
  EXPECT_EQ(dir().runningScene(), scene);
  EXPECT_FALSE(dir().acceptsInput());
  engine.stepFrames(1);
  EXPECT_EQ(dir().runningScene(), a);
  EXPECT_EQ(dir().sceneStackDepth(), 1);
  Scene* b = screen("BScreen");
  dir().replaceScene(b, 0);
  engine.stepFrames(1);
  EXPECT_EQ(dir().runningScene(), b);
  EXPECT_FALSE(dir().isInTransition());
  EXPECT_EQ(traceCount({"\"kind\":\"scene\"", "\"op\":\"replace\"", "\"screen\":\"AScreen\""}), 1);
  // An explicit fade of 0 is still written to the trace, although the switch finishes within one
  // step like a plain replace.
  EXPECT_EQ(traceCount({"\"op\":\"replace\"", "\"screen\":\"BScreen\"", "\"fade\":0"}), 1);
  EXPECT_EQ(traceCount({"\"screen\":\"AScreen\"", "fade"}), 0);  // no fade, no field
}

TEST_F(Stack, AFadeTakesItsTimeWithInputOff) {
  int touches = 0;
  Node* content = nullptr;
  Scene* next = screen("NextScreen", &content);
  TouchListener l;
  // The comma expression counts the touch and then returns true.
  l.onBegan = [&](Touch&) { return ++touches, true; };
  engine.events().addListener(l, content);
  dir().replaceScene(next, 0.5f);
  EXPECT_EQ(traceCount({"\"op\":\"replace\"", "\"fade\":0.5"}), 1);  // at the call
  engine.stepFrames(1);
  EXPECT_TRUE(dir().isInTransition());
  EXPECT_EQ(dir().runningScene(), next);
  // At 1/60 s a frame, 0.4 s is 24 frames and the later 0.1 s is 6, which together cover the 30
  // frames of the half-second fade after the frame that switched.
  engine.advance(0.4);
  engine.input().touchBegan({1, 1});
  engine.input().touchEnded({1, 1});
  EXPECT_EQ(touches, 0);
  EXPECT_TRUE(dir().isInTransition());
  engine.advance(0.1);
  EXPECT_FALSE(dir().isInTransition());
  // The same listener and the same point now get through, which shows that the earlier touch was
  // held back by the fade and not by a wrong target.
  engine.input().touchBegan({1, 1});
  EXPECT_EQ(touches, 1);
}

TEST_F(Stack, APushedSceneFreezesTheOneBelowUntilItIsPopped) {
  Node* mover = Node::create();
  layer->addChild(mover);
  int ticks = 0;
  mover->run(act::moveBy(1, {100, 0}));
  mover->schedule([&] { ++ticks; }, 0.1f, "tick");
  engine.advance(0.5);
  EXPECT_NEAR(mover->positionX(), 50, 1e-3);

  Scene* popup = screen("Popup");
  dir().pushScene(popup, 0.5f);
  engine.stepFrames(1);  // the switch happens after this frame's actions
  // Read after the step, because the mover still advances in the frame that switches: 31 frames
  // in, it stands at about 51.67.
  const float atPush = mover->positionX();
  engine.advance(2);
  EXPECT_EQ(dir().sceneStackDepth(), 2);
  EXPECT_EQ(mover->positionX(), atPush);
  const int ticksAtPush = ticks;

  dir().popScene();
  // The pop line names the scene being returned to. That is the fixture's scene with a plain
  // Layer, hence "Layer" and not "Popup".
  EXPECT_EQ(traceCount({"\"op\":\"pop\"", "\"screen\":\"Layer\""}), 1);
  engine.advance(0.25);
  EXPECT_EQ(dir().runningScene(), scene);
  EXPECT_NEAR(mover->positionX(), atPush + 100 * 14.0f / 60, 1e-3);  // 15 frames, the first switches
  EXPECT_GT(ticks, ticksAtPush);
  // The move resumes where it froze, at about 51.67 + 23.33 = 75, so one more second is more than
  // enough to reach 100.
  engine.advance(1);
  EXPECT_FLOAT_EQ(mover->positionX(), 100);
}

// Reports its own destruction through the flag, so a test can tell that a scene was really freed
// and not merely taken off the stack. The flag must outlive the layer.
struct WatchedLayer : Layer {
  explicit WatchedLayer(bool* flag) : gone(flag) {}
  ~WatchedLayer() override { *gone = true; }
  bool* gone;
};

TEST_F(Stack, ASceneThatReleasesBelowLetsGoOfTheScenesUnderItOnceItRuns) {
  // The negative value asks for no fade at all. The second round starts with the first round's map
  // as the only scene on the stack, so the depths are the same in both.
  for (float fade : {-1.0f, 0.5f}) {
    SCOPED_TRACE(fade);
    bool popupGone = false;
    // The trace keeps growing across rounds, so the Map pushes already in it, 0 and then 1, are
    // taken as the base for the check at the end.
    const int pushes = traceCount({"\"op\":\"push\"", "\"screen\":\"Map\""});
    Scene* popup = Scene::create();
    popup->addChild(make<WatchedLayer>(&popupGone));
    dir().pushScene(popup);
    engine.stepFrames(1);
    Scene* map = screen("Map");
    map->setReleasesBelow(true);
    dir().pushScene(map, fade);
    engine.stepFrames(2);
    if (fade > 0) {
      EXPECT_EQ(dir().sceneStackDepth(), 3);  // the fade still shows the scene below
      EXPECT_FALSE(popupGone);
      engine.advance(fade);
    }
    EXPECT_EQ(dir().sceneStackDepth(), 1);
    EXPECT_EQ(dir().runningScene(), map);
    EXPECT_TRUE(popupGone);
    EXPECT_EQ(traceCount({"\"op\":\"push\"", "\"screen\":\"Map\""}), pushes + 1);
  }
}

TEST_F(Stack, PoppingTheLastSceneIsIgnored) {
  dir().popScene();
  engine.stepFrames(2);
  EXPECT_EQ(dir().runningScene(), scene);
  // The refusal leaves a log line but no scene line, so a reader of the trace does not see a
  // switch that never took place.
  EXPECT_EQ(traceCount({"\"kind\":\"log\"", "popScene"}), 1);
  EXPECT_EQ(traceCount({"\"kind\":\"scene\"", "\"op\":\"pop\""}), 0);
}

TEST_F(Stack, DrawingDuringAFadeShowsOneSceneAndTheBlackCover) {
  auto& r = static_cast<NullBackend&>(engine.backend()).nullRenderer();
  dir().replaceScene(screen("Next"), 1);
  engine.stepFrames(1);
  EXPECT_EQ(r.frameQuads, 0);  // the cover starts clear; both layers are empty
  engine.advance(0.25);
  // Neither layer draws a quad of its own, so this one is the half-transparent cover alone.
  EXPECT_EQ(r.frameQuads, 1);
  engine.advance(1);
  EXPECT_EQ(r.frameQuads, 0);
}

TEST_F(Stack, TheRendererHearsOnceOfEachOtherSceneShown) {
  auto& r = static_cast<NullBackend&>(engine.backend()).nullRenderer();
  engine.stepFrames(1);
  const long first = r.sceneChanges;
  EXPECT_EQ(first, 1);
  engine.stepFrames(3);
  EXPECT_EQ(r.sceneChanges, first);
  dir().replaceScene(screen("Faded"), 1);
  engine.advance(0.4);  // the first half of a fade still shows the old scene
  EXPECT_EQ(r.sceneChanges, first);
  // 0.4 s and 0.2 s make about 0.6 s of a 1 s fade, just past the middle, where the picture
  // changes from the old scene to the new one. The change is counted there and not again when the
  // fade ends.
  engine.advance(0.2);
  EXPECT_EQ(r.sceneChanges, first + 1);
  engine.advance(1);
  EXPECT_EQ(r.sceneChanges, first + 1);
  dir().pushScene(screen("Popup"));
  engine.stepFrames(1);
  EXPECT_EQ(r.sceneChanges, first + 2);
  dir().popScene();
  engine.stepFrames(2);
  EXPECT_EQ(r.sceneChanges, first + 3);
}

TEST_F(Stack, ABackendThatDrawsNothingStillStepsTheGame) {
  auto& null = static_cast<NullBackend&>(engine.backend());
  null.draws = false;
  const long drawn = null.nullRenderer().frames;
  Node* content = nullptr;
  dir().replaceScene(screen("Next", &content), 1);
  engine.advance(1.5);
  EXPECT_FALSE(dir().isInTransition());
  // The content's parent is the scene that screen() built, so the replacement completed without a
  // single frame being drawn.
  EXPECT_EQ(dir().runningScene(), content->parent());
  EXPECT_EQ(null.nullRenderer().frames, drawn);
  EXPECT_EQ(null.nullRenderer().quads, 0);
}

TEST_F(Stack, PostIsSafeFromOtherThreads) {
  std::atomic<int> ran{0};
  // Needs no lock: it is written only inside the posted calls, and those run one after another on
  // the stepping thread once the posters have been joined.
  std::thread::id where;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 250; ++i) dir().post([&] { ++ran; where = std::this_thread::get_id(); });
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(ran, 0);
  engine.stepFrames(1);
  // 4 threads with 250 posts each: one step runs the whole backlog and loses none.
  EXPECT_EQ(ran, 1000);
  EXPECT_EQ(where, std::this_thread::get_id());
}

TEST_F(Stack, PauseStopsTheGameClockAndEndStopsTheLoop) {
  Node* n = Node::create();
  layer->addChild(n);
  n->run(act::moveBy(1, {60, 0}));
  dir().pause();
  engine.stepFrames(30);
  EXPECT_EQ(n->positionX(), 0);
  EXPECT_EQ(dir().time(), 0);
  dir().resume();
  // The 30 paused frames add nothing, so these 30 are the first half second of the move: half of
  // 60.
  engine.stepFrames(30);
  EXPECT_NEAR(n->positionX(), 30, 1e-3);
}

// Ends the loop through a timer on its scene, which needs one second of unpaused game time. The
// background handlers pause and resume the director.
struct CountingApp : Application {
  bool applicationDidFinishLaunching() override {
    engine()->director().setAnimationInterval(1.0f / 60);
    Scene* s = Scene::create();
    s->schedule([] { engine()->director().end(); }, 1.0f, "quit");
    engine()->director().runWithScene(s);
    return true;
  }
  void applicationDidEnterBackground() override { engine()->director().pause(); }
  void applicationWillEnterForeground() override { engine()->director().resume(); }
};

// A view of the host's in front of the game sends it to the background as a minimized window
// does, and the two nest: the game runs again once neither holds. Meanwhile the game's clock
// stands, the running time goes on, the sounds pause and the frame is drawn as it stood.
TEST(Loop, CoveredAndMinimizedNestAndTheRunningTimeGoesOnMeanwhile) {
  auto backend = std::make_unique<NullBackend>();
  // Taken before the backend is moved into the config. The move passes on ownership but leaves the
  // object where it is, so the reference stays valid as long as the engine holds it.
  NullRenderer& renderer = backend->nullRenderer();
  EngineConfig config;
  config.backend = std::move(backend);
  Engine e(std::move(config));
  CountingApp app;
  ASSERT_TRUE(e.launch(app));
  const int music = e.audio().play("music.mp3", true);
  e.stepFrames(30);
  const double t = e.director().time();
  EXPECT_EQ(e.director().runningTime(), t);

  e.setCovered(true);
  e.stepFrames(60);
  EXPECT_TRUE(e.director().isPaused());
  EXPECT_EQ(e.director().time(), t);
  // 60 covered frames are one second of running time, while the game time above has not moved.
  EXPECT_NEAR(e.director().runningTime(), t + 1, 1e-6);
  EXPECT_EQ(e.audio().state(music)->status, SoundStatus::paused);
  const long drawn = renderer.frames;
  e.stepFrames(2);
  EXPECT_EQ(renderer.frames, drawn + 2);  // drawn for the host to draw over

  e.enterBackground();  // the window goes away under the ad and comes back
  // Lifting the cover is not enough while the window is still in the background; the game goes on
  // only after enterForeground().
  e.setCovered(false);
  EXPECT_TRUE(e.director().isPaused());
  e.enterForeground();
  EXPECT_FALSE(e.director().isPaused());
  EXPECT_EQ(e.audio().state(music)->status, SoundStatus::playing);
  e.stepFrames(1);
  EXPECT_GT(e.director().time(), t);

  e.enterBackground();  // minimized alone: the sounds are left as they are, nothing is drawn
  // The opposite order to the one above: here the background ends first and the cover is what
  // still holds the game.
  e.setCovered(true);
  e.enterForeground();
  EXPECT_TRUE(e.director().isPaused());
  e.setCovered(false);
  EXPECT_FALSE(e.director().isPaused());
  e.enterBackground();
  const long before = renderer.frames;
  e.stepFrames(3);
  EXPECT_EQ(renderer.frames, before);
  EXPECT_EQ(e.audio().state(music)->status, SoundStatus::playing);
}

TEST(Loop, RunsFixedStepsUntilTheDirectorEnds) {
  Engine e;
  CountingApp app;
  EXPECT_EQ(e.run(app), 0);
  // The quit timer fires after 1 s, which is 60 steps of 1/60 s; the loop ends with that frame.
  EXPECT_EQ(e.director().frame(), 60u);
  EXPECT_EQ(app.targetPlatform(), Platform::android);
  e.enterBackground();
  EXPECT_TRUE(e.director().isPaused());
  e.enterForeground();
  EXPECT_FALSE(e.director().isPaused());
}

TEST_F(Stack, DumpListsTheRunningSceneInDrawingOrder) {
  Node* a = Node::create();
  layer->addChild(a, 2);
  a->setTag(9);
  a->setPosition(10, 20);
  Node* b = Node::create();
  layer->addChild(b, -1);
  engine.dumpScene();
  // Four lines: the scene, the layer and the two nodes. The child with z -1 comes before the layer
  // that holds it, the one with z 2 after it, and depth counts from 0 at the scene.
  ASSERT_EQ(traceCount({"\"kind\":\"dump\""}), 4);
  std::vector<std::string> dumps;
  for (const auto& l : trace)
    if (l.find("\"kind\":\"dump\"") != std::string::npos) dumps.push_back(l);
  EXPECT_NE(dumps[0].find("\"type\":\"Scene\""), std::string::npos);
  EXPECT_NE(dumps[1].find("\"z\":-1"), std::string::npos);  // drawn before its parent
  EXPECT_NE(dumps[2].find("\"type\":\"Layer\""), std::string::npos);
  EXPECT_NE(dumps[3].find("\"x\":10"), std::string::npos);
  EXPECT_NE(dumps[3].find("\"tag\":9"), std::string::npos);
  EXPECT_NE(dumps[3].find("\"depth\":2"), std::string::npos);
}

}  // namespace

// Other threads reach the engine only through postToEngine: refused without an engine, delivered
// to the engine thread with one, and safe while engines come and go under a posting thread.
TEST(PostToEngine, RefusedWithoutAnEngineAndDeliveredOnTheEngineThread) {
  EXPECT_FALSE(postToEngine([] {}));
  Engine engine;
  const std::thread::id engineThread = std::this_thread::get_id();
  std::atomic<int> ran{0};
  // Starts true and can only be cleared, so a single call on the wrong thread is enough to fail
  // the check at the end.
  std::atomic<bool> onEngineThread{true};
  std::thread other([&] {
    for (int i = 0; i < 100; ++i)
      EXPECT_TRUE(postToEngine([&] {
        if (std::this_thread::get_id() != engineThread) onEngineThread = false;
        ++ran;
      }));
  });
  other.join();
  EXPECT_EQ(ran.load(), 0);  // nothing runs before the engine's next frame
  engine.stepFrames(1);
  EXPECT_EQ(ran.load(), 100);
  EXPECT_TRUE(onEngineThread.load());
}

TEST(PostToEngine, SafeWhileEnginesAreCreatedAndDestroyed) {
  std::atomic<bool> stop{false};
  std::atomic<int> accepted{0};
  std::thread poster([&] {
    while (!stop)
      if (postToEngine([] {})) ++accepted;
  });
  // Each engine lives for one frame, so the poster keeps running into engines being built,
  // stepping and being torn down.
  for (int i = 0; i < 200; ++i) {
    Engine engine;
    engine.stepFrames(1);
  }
  stop = true;
  // Must come before the locals go out of scope: the thread uses them by reference, and destroying
  // a std::thread that was not joined ends the program.
  poster.join();
  EXPECT_FALSE(postToEngine([] {}));
}
