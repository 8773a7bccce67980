#pragma once
// The scene stack and the frame.
//
// One step(dt):  queued tasks → timers → actions → frame updates (skeletons, particles) →
// scene switches and transitions → draw → deletion of the nodes that left the tree.
//
// Scene switches asked for during a frame (or between frames) happen at the transition point of
// the next step. A fade transition of d seconds fades the old scene to black over d/2 and the new
// one in from black over the other d/2; while it runs input is off, the leaving scene is paused
// and the entering one already runs. Duration 0 switches at once at that point; a negative (or
// NaN) fade means no transition.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "hop/math.h"

namespace hop {

class Engine;
class Scene;
class DrawContext;

class Director {
 public:
  explicit Director(Engine& engine);
  ~Director();
  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

  // --- scene stack -----------------------------------------------------------------------------
  void runWithScene(Scene* scene);
  void replaceScene(Scene* scene, float fadeSeconds = -1);
  // Pauses the running scene (its actions and timers stop where they are) under the new one.
  void pushScene(Scene* scene, float fadeSeconds = -1);
  // Back to the scene below, which resumes where it stopped. With one scene left: ignored, with a
  // log line.
  void popScene(float fadeSeconds = -1);
  // The scene that runs (during a transition: the entering one). nullptr before the first scene.
  Scene* runningScene() const;
  int sceneStackDepth() const;
  bool isInTransition() const { return transition_.active; }
  // Input is off while a transition runs or a switch is pending.
  bool acceptsInput() const;

  // --- frame -----------------------------------------------------------------------------------
  void step(float dt);
  // The only entry that is safe from any thread: runs task on the engine thread at the start of
  // the next frame.
  void post(std::function<void()> task);
  // Ends the application at the end of the current frame.
  void end() { ended_ = true; }
  bool hasEnded() const { return ended_; }
  // Frame loop stopped (the application is in the background): steps do nothing but run posted
  // tasks (and, while drawWhilePaused, draw the frame as it stands).
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool isPaused() const { return paused_; }
  // A view of the host's own is drawn over the paused game (Engine::setCovered): the scene keeps
  // being drawn as it stood, unchanged, so that there is a frame to draw over.
  void setDrawWhilePaused(bool on) { drawWhilePaused_ = on; }

  void setAnimationInterval(float seconds);
  float animationInterval() const { return interval_; }
  void setDisplayStats(bool on) { displayStats_ = on; }
  bool isDisplayStats() const { return displayStats_; }

  // --- view ------------------------------------------------------------------------------------
  // The design surface, stretched to the window (exact fit).
  void setDesignResolution(float width, float height);
  Size designResolution() const { return design_; }
  Size visibleSize() const { return design_; }
  Vec2 visibleOrigin() const { return {0, 0}; }
  Size winSizeInPixels() const;
  // A window pixel (origin top-left) to design points (origin bottom-left).
  Vec2 pixelToDesign(Vec2 pixel) const;

  // Draws the current frame (the running scene, or both scenes of a transition with the fade).
  void draw(DrawContext& dc);
  // Frames stepped and game time so far.
  uint64_t frame() const { return frame_; }
  double time() const { return time_; }
  // Seconds of every step so far, those in the background included: the game time plus the time
  // the game stood still behind something else. The clock of what runs beside the game (the
  // host's ads, a script); it equals time() as long as the game was never paused.
  double runningTime() const { return time_ + pausedSeconds_; }

  // Deletes every scene and every node (engine teardown).
  void shutdown();

 private:
  enum class Op { run, replace, push, pop };
  struct Request {
    Op op;
    Scene* scene;
    float fade;
  };
  struct Transition {
    bool active = false;
    Op op = Op::replace;
    Scene* from = nullptr;
    Scene* to = nullptr;
    float duration = 0;
    double elapsed = 0;
  };
  void request(Op op, Scene* scene, float fade);
  void applyRequests();
  void begin(const Request& r);
  void finishTransition();
  void releaseScene(Scene* s);
  void releaseBelowRunning();
  void holdScene(Scene* s);
  void runTasks();
  void drawFrame();
  void traceScene(Op op, Scene* scene, float fade);

  Engine& engine_;
  std::vector<Scene*> stack_;
  std::vector<Request> requests_;
  Transition transition_;
  const Scene* lastShown_ = nullptr;  // the scene the last frame drew
  std::mutex tasksMutex_;
  std::vector<std::function<void()>> tasks_;
  std::vector<std::function<void()>> running_;
  Size design_{768, 1024};
  float interval_ = 1.0f / 60;
  bool ended_ = false;
  bool paused_ = false;
  bool drawWhilePaused_ = false;
  bool displayStats_ = false;
  uint64_t frame_ = 0;
  double time_ = 0;
  double pausedSeconds_ = 0;
};

}  // namespace hop
