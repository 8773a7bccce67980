#pragma once
// One Engine at a time: it owns the director, the scheduler, the actions, the event dispatcher, the
// audio state, the store, the shared random engine, the textures, the file lookup and the trace.
// hop::engine() is the one that is running (set while an Engine exists; no other global state).
// Making an Engine while another one lives throws std::logic_error, and nothing is made.
//
// A test builds a fresh Engine on the null backend, drives it with stepFrames/advance and input(),
// and lets it go out of scope, which deletes every node.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "hop/action_manager.h"
#include "hop/audio.h"
#include "hop/backend.h"
#include "hop/director.h"
#include "hop/events.h"
#include "hop/files.h"
#include "hop/input.h"
#include "hop/node_pool.h"
#include "hop/random.h"
#include "hop/scheduler.h"
#include "hop/store.h"
#include "hop/texture_cache.h"
#include "hop/trace.h"

namespace hop {

class Application;
class SkeletonCache;

struct EngineConfig {
  uint32_t seed = 5489u;
  std::string storePath;  // empty: in memory
  std::string assetsDir = ".";
  std::unique_ptr<Backend> backend;  // nullptr: a NullBackend
  std::string tracePath;  // "" none, "-" stdout, else a file
};

// What a host hangs on the frame (both optional).
struct FrameHooks {
  // After the backend's events, before the step: the host's own work and the input it injects (a
  // script, a built-in player). False ends the run before this frame is stepped.
  std::function<bool()> beforeStep;
  // After the frame has been shown (screenshots).
  std::function<void()> afterPresent;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Director& director() { return *director_; }
  Scheduler& scheduler() { return *scheduler_; }
  ActionManager& actions() { return *actions_; }
  EventDispatcher& events() { return *events_; }
  AudioEngine& audio() { return *audio_; }
  Store& store() { return *store_; }
  Random& random() { return *random_; }
  TextureCache& textures() { return *textures_; }
  // Parsed skeleton files, shared by every skeleton made from the same files.
  SkeletonCache& skeletons() { return *skeletons_; }
  FileLookup& files() { return *files_; }
  Trace& trace() { return *trace_; }
  Input& input() { return *input_; }
  Backend& backend() { return *backend_; }
  NodePool& nodes() { return *nodes_; }
  Application* application() const { return app_; }

  // Launches app (context attributes, then applicationDidFinishLaunching). False when it declined.
  bool launch(Application& app);
  // The frame, which every loop goes through: poll the backend, hooks.beforeStep, step by dt,
  // present, hooks.afterPresent. False, with nothing stepped, once the director has ended or
  // beforeStep said stop.
  bool frame(float dt, const FrameHooks& hooks = {});
  // Frames paced by the backend (waitFrame) until frame() says stop.
  void runFrames(const FrameHooks& hooks = {});
  // Launch, then runFrames. Returns the process exit code.
  int run(Application& app, const FrameHooks& hooks = {});
  // One frame of the backend's fixed step (1/60 s when it has none).
  void stepFrame();
  void stepFrames(int n);
  // Frames of the fixed step until at least `seconds` more of game time have passed.
  void advance(double seconds);

  // Background and foreground, as the backend reports them.
  void enterBackground();
  void enterForeground();
  // The host puts a view of its own in front of the game (a full-window ad, a dialog) and takes
  // it away. The game is in the background while it is covered, as when the window is minimized
  // (the frame loop stops, the store is written through), and its sounds pause too; the scene
  // goes on being drawn as it stood, for the host to draw over. Minimized and covered nest: the
  // game returns once neither holds.
  void setCovered(bool covered);
  bool covered() const { return covered_; }
  bool inBackground() const { return minimized_ || covered_; }

  // Writes a `dump` trace line for each node of the running scene, in drawing order.
  void dumpScene();

 private:
  bool minimized_ = false;  // the backend reported the background (the window went away)
  bool covered_ = false;    // a view of the host's is in front (setCovered)
  std::unique_ptr<Backend> backend_;
  std::unique_ptr<Trace> trace_;
  std::unique_ptr<FileLookup> files_;
  std::unique_ptr<Random> random_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<AudioEngine> audio_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<SkeletonCache> skeletons_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<ActionManager> actions_;
  std::unique_ptr<EventDispatcher> events_;
  std::unique_ptr<NodePool> nodes_;
  std::unique_ptr<Director> director_;
  std::unique_ptr<Input> input_;
  Application* app_ = nullptr;
  Trace* previousLogTrace_ = nullptr;
};

// The running Engine; nullptr when none exists. Engine thread only.
Engine* engine();

// The one way other threads (an ad SDK's, a host's) reach the engine: hands `task` to the running
// engine's thread, where it runs at the start of its next frame. Safe from any thread, also while
// an engine is being created or destroyed; false, with the task dropped, when none is running.
bool postToEngine(std::function<void()> task);

}  // namespace hop
