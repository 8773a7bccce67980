/*
 * Carries out parsed script commands against the running engine, a step per call of frame(). Each
 * call first ends the taps begun in the call before, then moves the drags under way, and only then
 * starts the commands that have come due. run() turns a command into touches on the InputSink or
 * into a call on the engine or the AdControl. Gestures that outlast a call wait in releases_ and
 * drags_. A command that fails is logged and counted, and the script goes on.
 */
#include "script_player.h"

#include <algorithm>

#include "adsdk/ad_control.h"
#include "cut_input.h"
#include "hop/backend.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/log.h"
#include "hop/scene.h"
#include "input_sink.h"
#include "node_finder.h"

// Sorting once lets frame() walk the list with the single index next_. `ads` is kept by reference
// and must outlive the player.
ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, AdControl& ads)
    : commands_(std::move(commands)), ads_(ads) {
  // Due order: time, then file order for equal times.
  std::stable_sort(commands_.begin(), commands_.end(),
                   [](const ScriptCommand& a, const ScriptCommand& b) { return a.at < b.at; });
}

void ScriptPlayer::fail(const ScriptCommand& c, const std::string& why) {
  ++failures_;
  hop::log(hop::LogLevel::error, "script " + describe(c) + ": " + why);
}

void ScriptPlayer::frame(hop::Engine& engine, InputSink& input) {
  // The script's clock is the engine's running time: in the background (minimized, or behind an
  // ad or dialog of the host's) the game's clock stands still, the script's goes on.
  const double now = engine.director().runningTime();
  backgroundSeconds_ = now - engine.director().time();
  // Released before new commands run, so that a tap's touch stays down from one call to the next
  // rather than beginning and ending in the same one.
  for (const hop::Vec2& p : releases_) input.touchEnded(p);
  releases_.clear();
  for (auto it = drags_.begin(); it != drags_.end();) {
    // The share of the drag that is done, held at 1 when a frame overshoots the end. From x 600 to
    // 100 in 0.3 s, 0.15 s after the start gives 0.5 and x 350. A drag of zero seconds skips the
    // division and ends on the call after it began.
    const double f = it->seconds > 0 ? std::min(1.0, (now - it->start) / it->seconds) : 1.0;
    const hop::Vec2 p = it->from + (it->to - it->from) * static_cast<float>(f);
    input.touchMoved(p);
    if (f >= 1.0) {
      input.touchEnded(it->to);
      it = drags_.erase(it);
    } else {
      ++it;
    }
  }
  // Times are compared with a little slack: 1/60 s frames do not add up to round numbers.
  while (next_ < commands_.size() && commands_[next_].at <= now + 1e-6) {
    run(commands_[next_++], engine, input);
    // After a quit, commands due on the same frame are left unrun.
    if (engine.director().hasEnded()) return;
  }
}

// Looks the node up when the command runs, not when the script is read. On failure it has already
// reported the reason, so callers just stop; `out` is then unset.
bool ScriptPlayer::locate(const NodeRef& ref, const ScriptCommand& c, hop::Engine& engine, hop::Vec2& out) {
  hop::Node* node = findShownNode(engine.director().runningScene(), ref.picture, ref.index);
  if (!node) {
    fail(c, "no visible node #" + std::to_string(ref.index) + " shows '" + cutInput(ref.picture) + "' on " +
                (engine.director().runningScene() ? engine.director().runningScene()->screenName()
                                                  : std::string("no screen")));
    return false;
  }
  out = worldCentre(*node);
  return true;
}

void ScriptPlayer::startDrag(hop::Vec2 from, hop::Vec2 to, double seconds, double now, InputSink& input) {
  input.touchBegan(from);
  drags_.push_back({from, to, now, seconds});
}

void ScriptPlayer::run(const ScriptCommand& c, hop::Engine& engine, InputSink& input) {
  using Op = ScriptCommand::Op;
  const double now = engine.director().runningTime();  // the clock drags are timed on in frame()
  const hop::Vec2 p1{c.x1, c.y1}, p2{c.x2, c.y2};
  switch (c.op) {
    case Op::tap:
      input.touchBegan(p1);
      releases_.push_back(p1);
      break;
    // Unlike a tap, a press queues no release: the touch stays down until the script itself
    // releases it.
    case Op::press: input.touchBegan(p1); break;
    case Op::move: input.touchMoved(p1); break;
    case Op::release: input.touchEnded(p1); break;
    case Op::drag: startDrag(p1, p2, c.seconds, now, input); break;
    case Op::tapnode: {
      hop::Vec2 p;
      if (!locate(c.node, c, engine, p)) break;
      input.touchBegan(p);
      releases_.push_back(p);
      break;
    }
    case Op::dragnode: {
      hop::Vec2 from, to = p2;
      if (!locate(c.node, c, engine, from)) break;
      // Both ends are found before the touch begins, so a missing target leaves no finger down.
      // The drag keeps points, not nodes, and does not follow a node that moves meanwhile.
      if (c.toNode && !locate(c.node2, c, engine, to)) break;
      startDrag(from, to, c.seconds, now, input);
      break;
    }
    case Op::back: input.back(); break;
    case Op::background: engine.enterBackground(); break;
    case Op::foreground: engine.enterForeground(); break;
    case Op::reward: {
      using R = ScriptCommand::Reward;
      ads_.reportReward(c.reward == R::loaded   ? AdControl::Reward::loaded
                        : c.reward == R::failed ? AdControl::Reward::failed
                                                : AdControl::Reward::earned);
      break;
    }
    case Op::interstitial: ads_.setInterstitialReady(c.ready); break;
    case Op::icon: ads_.setIconReady(c.ready); break;
    case Op::banner: ads_.setBannerHeight(c.height); break;
    case Op::ads: ads_.setAdMode(c.ads); break;
    case Op::dump: engine.dumpScene(); break;
    case Op::screenshot:
      if (!engine.backend().screenshot(c.file))
        fail(c, "no screenshot written to '" + cutInput(c.file) + "' (a --headless run has no pixels)");
      break;
    case Op::quit: engine.director().end(); break;
  }
}
