#include "autoplay/autoplay.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "autoplay/player_table.h"
#include "flow/level_table.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/node.h"
#include "hop/scene.h"
#include "input_sink.h"

bool AutoplayDriver::canPlay(int level) {
  const char* name = levelScreenName(level);
  return name && levelPlayerRow(name);
}

std::optional<std::vector<int>> AutoplayDriver::parseLevels(const std::string& text, std::string* error) {
  std::vector<int> levels;
  auto fail = [&](const std::string& why) -> std::optional<std::vector<int>> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (text.empty()) {
    for (int n = kFirstLevel; n <= kLastLevel; ++n) levels.push_back(n);
    return levels;
  }
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) {
    int a = 0, b = 0;
    char dash = 0, extra = 0;
    // The count of converted fields tells the forms apart: "3" gives 1 and "4-6" gives 3, while
    // "3-" gives 2 and "4-6x" gives 4 through the extra character, so both of those are refused.
    const int got = std::sscanf(part.c_str(), "%d%c%d%c", &a, &dash, &b, &extra);
    if (got == 1) {
      b = a;
    } else if (got != 3 || dash != '-') {
      return fail("levels are given as 3, 1-9 or 1,4-6, not '" + text + "'");
    }
    if (a < kFirstLevel || b > kLastLevel || a > b)
      return fail("levels go from " + std::to_string(kFirstLevel) + " to " + std::to_string(kLastLevel) +
                  ", not '" + part + "'");
    for (int n = a; n <= b; ++n) levels.push_back(n);
  }
  if (levels.empty()) return fail("no level in '" + text + "'");
  // unique() drops only neighbouring repeats, so the sort must come first: "4-6,5" becomes 4, 5,
  // 5, 6 and then 4, 5, 6. levelFinished() relies on the ascending order too.
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  return levels;
}

std::unique_ptr<Autoplay> makeAutoplay(const std::string& levels, std::string* error, int character) {
  std::optional<std::vector<int>> list = AutoplayDriver::parseLevels(levels, error);
  if (!list) return nullptr;
  auto driver = std::make_unique<AutoplayDriver>(std::move(*list));
  driver->pickCharacter(character);
  return driver;
}

AutoplayDriver::AutoplayDriver(std::vector<int> levels, std::FILE* out) : out_(out) {
  for (int n : levels) (canPlay(n) ? targets_ : skipped_).push_back(n);
}

void AutoplayDriver::say(const std::string& text) {
  if (!out_) return;
  std::fprintf(out_, "autoplay: %.2f s: %s\n", now_, text.c_str());
  std::fflush(out_);
}

void AutoplayDriver::finish(int code, const std::string& text) {
  say(text);
  finished_ = true;
  exitCode_ = code;
}

// Passes over every target up to the level just played, not just one entry: with targets 1, 4, 6
// and level 4 finished, the next is 6.
void AutoplayDriver::levelFinished() {
  lastFinished_ = playing_;
  while (next_ < targets_.size() && targets_[next_] <= playing_) ++next_;
  deadline_ = now_ + kFlowSeconds;
  deadlineWhat_ = "the way from level " + std::to_string(playing_) + " to the next";
}

void AutoplayDriver::frame(hop::Engine& engine, InputSink& input) {
  hop::Director& d = engine.director();
  now_ = d.runningTime();  // the host's ads run on while the game stands behind them
  input_ = &input;
  if (finished_) return;
  if (started_ && !firstFrameSaid_) {
    // The hook runs before each step, so the frame before this one has been drawn and shown.
    firstFrameSaid_ = true;
    say("first frame shown");
  }
  if (!started_) {
    started_ = true;
    std::string list;
    for (int n : targets_) list += (list.empty() ? "" : ", ") + std::to_string(n);
    say("playing level(s) " + (list.empty() ? std::string("none") : list));
    for (int n : skipped_) {
      const char* name = levelScreenName(n);
      say("level " + std::to_string(n) + " (" + (name ? name : "?") + "): not built yet, skipped");
    }
  }

  hop::Scene* scene = d.runningScene();
  const std::string name = scene ? scene->screenName() : "";
  if (name != screen_ || scene != scene_) {
    // The tap on a host view's close button let the game go on to a new screen before the finger
    // was lifted: it is lifted from the host, which holds that touch until it ends.
    if (finger_.isDown() && input.hostHoldsTouch()) finger_.lift(input);
    onScreenChanged(name, scene);
  }
  if (now_ > deadline_) {
    std::ostringstream why;
    why << "gave up: " << deadlineWhat_ << " did not complete in time";
    finish(1, why.str());
    return;
  }
  if (finger_.frame(input, now_)) return;
  if (d.isInTransition() || !scene) return;

  layer_ = nullptr;
  for (const hop::Node* c : scene->children())
    if (!layer_ || c->insertionOrder() < layer_->insertionOrder()) layer_ = c;
  look_.reset();
  if (hostModal_.frame(*this, input, player_.get())) return;
  if (now_ < restUntil_ || !player_) return;
  player_->play(*this);
  look_.reset();
}

bool AutoplayDriver::hostCovers(hop::Vec2 p) const { return input_ && input_->hostTakesTouchAt(p); }

const SceneLook& AutoplayDriver::look() const {
  if (!look_) look_.emplace(scene_);
  return *look_;
}

void AutoplayDriver::onScreenChanged(const std::string& name, const hop::Scene* scene) {
  const bool sameName = name == screen_;
  screen_ = name;
  scene_ = scene;
  screenSince_ = now_;
  finger_.clear();
  restUntil_ = 0;
  playing_ = 0;
  player_ = makeScreenPlayer(name);
  if (!sameName) say(name.empty() ? std::string("no screen") : name);
  for (int n = kFirstLevel; n <= kLastLevel; ++n) {
    const char* levelName = levelScreenName(n);
    if (!levelName || name != levelName) continue;
    // The level-complete screen opens the next level by itself when its bar is full: after the
    // last level asked for, that one is not played.
    if (lastFinished_ > 0 && nextTarget() == 0) {
      finish(0, "all levels played");
      return;
    }
    playing_ = n;
    say("level " + std::to_string(n) + " (" + name + ") started");
    // A replay (a lost mini-game opens again) keeps the clock of the level's first start, so a
    // level that is never won ends the run instead of being replayed for ever.
    const std::string what = "level " + std::to_string(n);
    // The text doubles as the key of the running clock. After levelFinished() it names the way to
    // the next level instead, so opening the same level then does start a new 300 seconds.
    if (what == deadlineWhat_) continue;
    deadline_ = now_ + kLevelSeconds;
    deadlineWhat_ = what;
  }
}
