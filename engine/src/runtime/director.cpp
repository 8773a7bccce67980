/*
 * Keeps the stack of scenes and drives each frame. Apart from the first scene, which runs at once,
 * scene changes are traced when asked for, queued, and carried out late in step(), one at a time,
 * with a running fade holding back the rest. A scene is retained when it is queued, and that hold
 * passes to the stack and, for a scene being left, to the fade. Tasks may be posted under a lock;
 * the rest of the state has none.
 */
#include "hop/director.h"

#include <cmath>

#include "hop/action_manager.h"
#include "hop/audio.h"
#include "hop/backend.h"
#include "hop/draw_context.h"
#include "hop/engine.h"
#include "hop/events.h"
#include "hop/log.h"
#include "hop/node_pool.h"
#include "hop/renderer.h"
#include "hop/scene.h"
#include "hop/scheduler.h"
#include "hop/texture_cache.h"
#include "hop/trace.h"

namespace hop {

namespace {
// Tolerance in seconds, so that a sum of frame times a rounding error short of the fade's length
// still ends it.
constexpr double kEps = 1e-6;
const char* opName(int op) {
  // Indexed by the value of Op, so the order here must match the enum.
  static const char* names[] = {"run", "replace", "push", "pop"};
  return names[op];
}
}  // namespace

Director::Director(Engine& engine) : engine_(engine) {}

Director::~Director() = default;

// --- scene stack ---------------------------------------------------------------------------------

void Director::holdScene(Scene* s) {
  if (s) s->retain();
}

// Counterpart of holdScene(). detached() comes first because the scene may be gone after
// release().
void Director::releaseScene(Scene* s) {
  if (!s) return;
  s->detached();
  s->release();
}

void Director::traceScene(Op op, Scene* scene, float fade) {
  Trace& tr = engine_.trace();
  if (!tr.enabled()) return;
  std::vector<TraceField> f{{"op", opName(static_cast<int>(op))},
                            {"screen", scene ? scene->screenName() : std::string()}};
  // A negative fade means none was asked for, and the field is left out; a fade of 0 is still
  // written.
  if (fade >= 0) f.push_back({"fade", fade});
  tr.write("scene", f);
}

// Takes effect immediately only when nothing is on the stack or queued. Otherwise it becomes a
// replace without a fade.
void Director::runWithScene(Scene* scene) {
  if (!scene) return;
  if (!stack_.empty() || !requests_.empty()) {
    replaceScene(scene);
    return;
  }
  traceScene(Op::run, scene, -1);
  holdScene(scene);
  stack_.push_back(scene);
  scene->setPaused(false);
}

void Director::request(Op op, Scene* scene, float fade) {
  if (std::isnan(fade)) fade = -1;
  traceScene(op, op == Op::pop ? nullptr : scene, fade);
  holdScene(scene);  // until the switch happens
  requests_.push_back({op, scene, fade});
}

void Director::replaceScene(Scene* scene, float fadeSeconds) {
  if (!scene) return;
  // With no scene to leave there is nothing to fade from, so the fade time is dropped.
  if (stack_.empty() && requests_.empty()) {
    runWithScene(scene);
    return;
  }
  request(Op::replace, scene, fadeSeconds);
}

void Director::pushScene(Scene* scene, float fadeSeconds) {
  if (!scene) return;
  if (stack_.empty() && requests_.empty()) {
    runWithScene(scene);
    return;
  }
  request(Op::push, scene, fadeSeconds);
}

void Director::popScene(float fadeSeconds) {
  // The depth the stack will have once the pending switches are done.
  int depth = static_cast<int>(stack_.size());
  // With two scenes on the stack and one pop queued the depth comes to 1, so a second pop is
  // refused.
  for (const Request& r : requests_) depth += r.op == Op::push ? 1 : (r.op == Op::pop ? -1 : 0);
  if (depth <= 1) {
    log(LogLevel::warning, "popScene with a single scene on the stack: ignored");
    return;
  }
  if (std::isnan(fadeSeconds)) fadeSeconds = -1;
  // The trace names the scene that comes back.
  Scene* below = nullptr;
  // Known only while nothing is queued; otherwise the trace gets an empty screen name.
  if (requests_.empty() && stack_.size() >= 2) below = stack_[stack_.size() - 2];
  traceScene(Op::pop, below, fadeSeconds);
  requests_.push_back({Op::pop, nullptr, fadeSeconds});
}

Scene* Director::runningScene() const { return stack_.empty() ? nullptr : stack_.back(); }

int Director::sceneStackDepth() const { return static_cast<int>(stack_.size()); }

// Input is shut from the moment a change is asked for until its fade is over.
bool Director::acceptsInput() const { return !transition_.active && requests_.empty(); }

void Director::applyRequests() {
  while (!transition_.active && !requests_.empty()) {
    // Copied, because the erase would invalidate a reference into the vector.
    Request r = requests_.front();
    requests_.erase(requests_.begin());
    begin(r);
  }
}

// Changes the stack straight away, even when a fade follows: runningScene() is already the new
// scene while draw() still shows the old one.
void Director::begin(const Request& r) {
  Scene* from = runningScene();
  Scene* to = r.scene;
  switch (r.op) {
    case Op::run:
    case Op::replace:
      // The request's hold becomes the stack's.
      if (stack_.empty())
        stack_.push_back(to);
      else
        stack_.back() = to;
      break;
    case Op::push:
      stack_.push_back(to);
      break;
    case Op::pop:
      // popScene() has counted the depth, but a scene that releases those below can shrink the
      // stack meanwhile. With one scene, a push of such a scene followed by a pop passes that
      // count and ends here.
      if (stack_.size() <= 1) {
        log(LogLevel::warning, "popScene with a single scene on the stack: ignored");
        return;
      }
      stack_.pop_back();
      to = stack_.back();
      break;
  }
  if (from) from->setPaused(true);
  to->setPaused(false);
  const bool drop = r.op != Op::push;  // replace and pop let the old scene go
  // The old scene must outlive the first half of the fade, so its release waits for
  // finishTransition().
  if (r.fade > 0 && from) {
    transition_ = {true, r.op, from, to, r.fade, 0};
    return;
  }
  if (drop && from) releaseScene(from);
  releaseBelowRunning();
}

void Director::finishTransition() {
  // Copied and cleared before the release, so the director no longer counts as fading while the
  // old scene is let go.
  Transition t = transition_;
  transition_ = {};
  if (t.op != Op::push && t.from) releaseScene(t.from);
  releaseBelowRunning();
}

// If the top scene asks for it, lets go of all the others: A, B, C becomes just C. The top is
// taken off first so that the loop does not release it too. This waits for the end of a fade,
// since the scene below is still being drawn.
void Director::releaseBelowRunning() {
  if (stack_.size() < 2 || !stack_.back()->releasesBelow()) return;
  Scene* top = stack_.back();
  stack_.pop_back();
  for (Scene* s : stack_) releaseScene(s);
  stack_.assign(1, top);
}

// --- frame ---------------------------------------------------------------------------------------

void Director::post(std::function<void()> task) {
  std::lock_guard lock(tasksMutex_);
  tasks_.push_back(std::move(task));
}

// The lock covers only the swap, so a task may itself call post() without deadlock. What it posts
// runs at the next call, not in this one.
void Director::runTasks() {
  {
    std::lock_guard lock(tasksMutex_);
    running_.swap(tasks_);
  }
  for (auto& task : running_)
    if (task) task();
  running_.clear();
}

void Director::setAnimationInterval(float seconds) {
  // Zero, negative and NaN intervals fall back to 60 frames a second.
  interval_ = seconds > 0 ? seconds : 1.0f / 60;
}

void Director::step(float dt) {
  // Written as a negation so that NaN becomes 0 too.
  if (!(dt > 0)) dt = 0;
  // While paused, the clock and the frame number stand still and no scene change is applied, but
  // posted tasks still run.
  if (paused_) {
    pausedSeconds_ += dt;
    const bool covered = drawWhilePaused_;
    runTasks();
    // The frame in which the cover goes (a task may take it away) is drawn too: nothing else is.
    if (covered || drawWhilePaused_) drawFrame();
    return;
  }
  ++frame_;
  time_ += dt;
  engine_.trace().setTime(time_, static_cast<std::int64_t>(frame_));
  engine_.actions().beginFrame(frame_);
  engine_.scheduler().beginFrame(frame_);

  runTasks();
  engine_.scheduler().update(dt, frame_);
  engine_.actions().update(dt, frame_);
  engine_.scheduler().runFrameUpdates(dt);
  engine_.audio().update();

  // The fade moves on before the queue is looked at, so a change waiting behind it can begin in
  // the frame in which it ends.
  if (transition_.active) {
    transition_.elapsed += dt;
    if (transition_.elapsed >= transition_.duration - kEps) finishTransition();
  }
  applyRequests();
  drawFrame();

  // Clearing out comes after drawing, when the frame no longer needs what is dropped.
  engine_.scheduler().purge();
  engine_.actions().purge();
  engine_.nodes().collect();
  engine_.textures().collect();
}

void Director::drawFrame() {
  if (!engine_.backend().drawsFrames()) return;
  Renderer& r = engine_.backend().renderer();
  r.beginFrame({0, 0, 0, 255});
  {
    // The inner scope ends the draw context before endFrame() is called.
    DrawContext dc(r);
    draw(dc);
  }
  r.endFrame();
}

// A fade darkens the old scene, then brightens the new one. With a duration of 1, both 0.25 and
// 0.75 seconds give a black of 0.5, over the old and the new scene respectively.
void Director::draw(DrawContext& dc) {
  Scene* shown = runningScene();
  float black = 0;  // opacity of the fade, 0..1
  if (transition_.active) {
    const double half = transition_.duration / 2;
    const double e = transition_.elapsed;
    if (e < half) {
      shown = transition_.from;
      black = static_cast<float>(e / half);
    } else {
      shown = transition_.to;
      black = static_cast<float>(1 - (e - half) / half);
    }
  }
  if (shown != lastShown_) {
    // Only compared, never followed: the scene last drawn may be gone by now.
    lastShown_ = shown;
    if (shown) dc.renderer().shownSceneChanged();
  }
  dc.setNodeState(Affine::identity(), 255, {255, 255, 255});
  if (shown) shown->visit(dc);
  if (black > 0) {
    // Set again so that the black quad covers the design area whatever state the visit left.
    dc.setNodeState(Affine::identity(), 255, {255, 255, 255});
    const Vec2 c[4] = {{0, 0}, {design_.width, 0}, {design_.width, design_.height}, {0, design_.height}};
    const auto a = static_cast<uint8_t>(std::lround(std::fmin(black, 1.0f) * 255));
    dc.quad(nullptr, c, {}, {0, 0, 0, a}, BlendMode::alpha);
  }
  dc.flush();
}

// --- view ----------------------------------------------------------------------------------------

void Director::setDesignResolution(float width, float height) {
  if (width > 0 && height > 0) design_ = {width, height};
}

Size Director::winSizeInPixels() const { return engine_.backend().windowPixelSize(); }

// Window pixels run downwards and design points upwards. With an 800 x 600 window and a 400 x 300
// design, pixel (200, 150) becomes (100, 225). A window without area returns the pixel unchanged,
// which avoids a division by zero.
Vec2 Director::pixelToDesign(Vec2 pixel) const {
  const Size win = winSizeInPixels();
  if (win.width <= 0 || win.height <= 0) return pixel;
  return {pixel.x * design_.width / win.width, (win.height - pixel.y) * design_.height / win.height};
}

void Director::shutdown() {
  for (const Request& r : requests_)
    if (r.scene) releaseScene(r.scene);
  requests_.clear();
  // After a push the old scene is still on the stack and is released by the loop below; only a
  // replaced or popped one is held by the fade alone.
  if (transition_.active && transition_.op != Op::push && transition_.from) releaseScene(transition_.from);
  transition_ = {};
  for (Scene* s : stack_) releaseScene(s);
  stack_.clear();
  engine_.nodes().collect();
}

}  // namespace hop
