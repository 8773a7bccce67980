#include "screenshot_taker.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "hop/backend.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/log.h"
#include "hop/scene.h"
#include "hop/scroll_view.h"

namespace {

bool anyScrolling(const hop::Node* n) {
  if (const auto* scroll = dynamic_cast<const hop::ScrollView*>(n); scroll && scroll->isScrolling()) return true;
  for (const hop::Node* c : n->children())
    if (anyScrolling(c)) return true;
  return false;
}

}  // namespace

bool ScreenshotTaker::settled(hop::Engine& engine) {
  hop::Director& d = engine.director();
  const hop::Scene* scene = d.runningScene();
  if (!scene || d.isInTransition()) return false;
  return !anyScrolling(scene) && engine.actions().settleTime(scene) <= 0;
}

void ScreenshotTaker::onTraceLine(const std::string& line) {
  if (line.find("\"kind\":\"input\"") != std::string::npos) {
    // A touch on a screen not taken yet: it is taken as the player saw it when touching it.
    if (scene_ && engine_ && !covered_ && line.find("\"op\":\"began\"") != std::string::npos &&
        line.find("\"host\"") == std::string::npos) {
      hop::Director& d = engine_->director();
      if (static_cast<std::int64_t>(d.frame()) > scene_->frame && !d.isInTransition()) {
        take(*engine_, scene_->name);
        scene_.reset();
      }
    }
    return;
  }
  const bool scene = line.find("\"kind\":\"scene\"") != std::string::npos;
  const bool particles = line.find("\"kind\":\"particles\"") != std::string::npos &&
                         line.find(kCelebrationEffect) != std::string::npos;
  if (!scene && !particles) return;
  const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
  if (j.is_discarded()) return;
  const double t = j.value("t", 0.0);
  const std::int64_t frame = j.value("frame", std::int64_t{0});
  if (scene) {
    const double fade = j.value("fade", 0.0);
    // A screen left before it settled is taken on its last frame, which is still on show.
    if (scene_ && frame > scene_->frame) leaving_ = scene_;
    // So is a celebration whose screen is being left before its shot was due (a mini-game's Next
    // can open the next level at once).
    if (completion_) completion_->due = 0;
    scene_ = Pending{j.value("screen", std::string("Scene")), t + std::max(0.0, fade) + kSettleLimit, frame};
  } else if (j.value("op", "") == "start") {
    // Named after the screen that celebrates, also when the shot is taken as it is being left.
    const hop::Scene* running = engine_ ? engine_->director().runningScene() : nullptr;
    completion_ = Pending{running ? running->screenName() : std::string("Scene"), t + kCompletionDelay, frame};
  }
}

void ScreenshotTaker::take(hop::Engine& engine, const std::string& name) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%04d-", ++counter_);
  const std::string path = dir_ + "/" + prefix + name + ".png";
  if (engine.backend().screenshot(path)) {
    ++written_;
  } else {
    ++failed_;
    hop::log(hop::LogLevel::error, "screenshots: could not write " + path);
  }
}

void ScreenshotTaker::afterFrame(hop::Engine& engine, bool covered) {
  engine_ = &engine;
  covered_ = covered;
  if (covered) {
    leaving_.reset();
    return;
  }
  hop::Director& d = engine.director();
  const auto frame = static_cast<std::int64_t>(d.frame());
  const double now = d.time() + 1e-6;
  // A switch happens in the step after it was asked for; a fade then runs for its duration.
  if (leaving_) {
    if (!d.isInTransition()) take(engine, leaving_->name);
    leaving_.reset();
  }
  if (scene_ && frame > scene_->frame && !d.isInTransition()) {
    if (!settled(engine))
      scene_->quietSince = -1;
    else if (scene_->quietSince < 0)
      scene_->quietSince = now;
    if ((scene_->quietSince >= 0 && now - scene_->quietSince >= kQuiet) || now >= scene_->due) {
      take(engine, scene_->name);
      scene_.reset();
    }
  }
  if (completion_ && frame > completion_->frame && now >= completion_->due) {
    take(engine, completion_->name + "-complete");
    completion_.reset();
  }
}
