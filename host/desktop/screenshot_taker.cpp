#include "screenshot_taker.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "hop/backend.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/log.h"
#include "hop/scene.h"

void ScreenshotTaker::onTraceLine(const std::string& line) {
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
    scene_ = Pending{j.value("screen", std::string("Scene")), t + std::max(0.0, fade) + kSettle, frame};
  } else if (j.value("op", "") == "start") {
    completion_ = Pending{"", t + kCompletionDelay, frame};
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
  if (covered) return;
  hop::Director& d = engine.director();
  const auto frame = static_cast<std::int64_t>(d.frame());
  const double now = d.time() + 1e-6;
  // A switch happens in the step after it was asked for; a fade then runs for its duration.
  if (scene_ && frame > scene_->frame && !d.isInTransition() && now >= scene_->due) {
    take(engine, scene_->name);
    scene_.reset();
  }
  if (completion_ && frame > completion_->frame && now >= completion_->due) {
    hop::Scene* s = d.runningScene();
    take(engine, (s ? s->screenName() : std::string("Scene")) + "-complete");
    completion_.reset();
  }
}
