#include "hop/engine.h"

#include <cmath>
#include <mutex>
#include <stdexcept>

#include "hop/action_manager.h"
#include "hop/application.h"
#include "hop/audio.h"
#include "hop/backend.h"
#include "hop/director.h"
#include "hop/events.h"
#include "hop/files.h"
#include "hop/input.h"
#include "hop/log.h"
#include "hop/node_pool.h"
#include "hop/null_backend.h"
#include "hop/random.h"
#include "hop/scheduler.h"
#include "hop/skeleton_cache.h"
#include "hop/store.h"
#include "hop/texture_cache.h"
#include "hop/trace.h"

namespace hop {

namespace {
// Read and written without a lock, unlike the post target below.
Engine* gEngine = nullptr;

// Where postToEngine delivers: the running engine's director, guarded for other threads.
std::mutex gPostMutex;
Director* gPostTarget = nullptr;

void setPostTarget(Director* director) {
  std::lock_guard lock(gPostMutex);
  gPostTarget = director;
}
}  // namespace

Engine* engine() { return gEngine; }

// Returns false and drops the task when there is no target. The lock is held across post, so the
// destructor cannot retire the director between the check and the call.
bool postToEngine(std::function<void()> task) {
  std::lock_guard lock(gPostMutex);
  if (!gPostTarget) return false;
  gPostTarget->post(std::move(task));
  return true;
}

Engine::Engine(EngineConfig config) {
  // Everything the engine runs reaches its services through engine(); a second one would leave
  // the first one's nodes calling into the wrong one, or into none once either goes. Refused
  // before anything is made, in every build.
  if (gEngine != nullptr)
    throw std::logic_error("hop::Engine: another engine is still alive; destroy it before making a new one");
  gEngine = this;
  backend_ = config.backend ? std::move(config.backend) : std::make_unique<NullBackend>();
  trace_ = std::make_unique<Trace>();
  if (!config.tracePath.empty()) trace_->open(config.tracePath);
  previousLogTrace_ = setLogTrace(trace_.get());
  files_ = std::make_unique<FileLookup>(config.assetsDir);
  random_ = std::make_unique<Random>(config.seed);
  store_ = std::make_unique<Store>(config.storePath);
  store_->setTrace(trace_.get());
  audio_ = std::make_unique<AudioEngine>(backend_->audioDevice(), files_.get());
  audio_->setTrace(trace_.get());
  textures_ = std::make_unique<TextureCache>(files_.get());
  skeletons_ = std::make_unique<SkeletonCache>(files_.get());
  scheduler_ = std::make_unique<Scheduler>();
  actions_ = std::make_unique<ActionManager>();
  events_ = std::make_unique<EventDispatcher>();
  nodes_ = std::make_unique<NodePool>();
  director_ = std::make_unique<Director>(*this);
  input_ = std::make_unique<Input>(*this);
  setPostTarget(director_.get());
}

Engine::~Engine() {
  // Other threads stop reaching this engine before any of it goes.
  setPostTarget(nullptr);
  // Nodes first, while every service they may call still exists and engine() is this one.
  director_->shutdown();
  nodes_->collect();
  events_->clear();
  actions_->clear();
  scheduler_->clear();
  input_.reset();
  director_.reset();
  nodes_.reset();
  events_.reset();
  actions_.reset();
  scheduler_.reset();
  textures_.reset();
  audio_.reset();
  store_.reset();
  random_.reset();
  files_.reset();
  setLogTrace(previousLogTrace_);
  trace_.reset();
  backend_.reset();
  gEngine = nullptr;
}

// The application is kept by address for the later background and foreground calls, so it must
// outlive them. A false result makes run return 1 without a single frame.
bool Engine::launch(Application& app) {
  app_ = &app;
  app.initContextAttributes();
  return app.applicationDidFinishLaunching();
}

// Returns false when the loop should stop. The director is asked again after the events and after
// beforeStep, since either may end it. If it ends during step, the frame is still presented and
// the result is true.
bool Engine::frame(float dt, const FrameHooks& hooks) {
  backend_->pollEvents(*this);
  if (director_->hasEnded()) return false;
  if (hooks.beforeStep && (!hooks.beforeStep() || director_->hasEnded())) return false;
  director_->step(dt);
  backend_->present();
  if (hooks.afterPresent) hooks.afterPresent();
  return true;
}

void Engine::runFrames(const FrameHooks& hooks) {
  while (!director_->hasEnded())
    if (!frame(backend_->waitFrame(director_->animationInterval()), hooks)) break;
}

int Engine::run(Application& app, const FrameHooks& hooks) {
  if (!launch(app)) return 1;
  runFrames(hooks);
  return 0;
}

void Engine::stepFrame() {
  const float fixed = backend_->fixedStep();
  frame(fixed > 0 ? fixed : 1.0f / 60);
}

void Engine::stepFrames(int n) {
  for (int i = 0; i < n; ++i) stepFrame();
}

void Engine::advance(double seconds) {
  const float fixed = backend_->fixedStep();
  const double step = fixed > 0 ? fixed : 1.0 / 60;
  // A part of a step counts as a whole frame: at 1/60 s, 0.51 s is 30.6 steps and gives 31 frames.
  // The small slack keeps a quotient that rounds to a hair above 30 from becoming 31.
  const auto frames = static_cast<int>(std::ceil(seconds / step - 1e-6));
  stepFrames(frames);
}

void Engine::enterBackground() {
  const bool covered = covered_;
  minimized_ = true;
  // The host may be killed in the background: what was stored so far goes to disk first.
  store_->flush();
  if (app_ && !covered) app_->applicationDidEnterBackground();
}

void Engine::enterForeground() {
  minimized_ = false;
  if (app_ && !covered_) app_->applicationWillEnterForeground();
}

void Engine::setCovered(bool covered) {
  if (covered == covered_) return;
  covered_ = covered;
  director_->setDrawWhilePaused(covered);
  if (covered) {
    audio_->pauseForBackground();
    store_->flush();
    if (app_ && !minimized_) app_->applicationDidEnterBackground();
  } else {
    if (app_ && !minimized_) app_->applicationWillEnterForeground();
    audio_->resumeFromBackground();
  }
}

}  // namespace hop
