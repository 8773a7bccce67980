/*
 * Runs the game in this process without a display and gathers what a soak checks. The constructor
 * wires engine, ad host and input router together and listens to the trace for problems and level
 * entries. After launch(), touches go in through the router and frames() steps the engine,
 * sampling the running scene after each step.
 */
#include "monkey_game.h"

#include <unistd.h>

#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/globals.h"
#include "bridge/host_bridge.h"
#include "flow/level_table.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/null_backend.h"
#include "hop/scene.h"
#include "hop/trace.h"
#include "input_router.h"
#include "overlay_backend.h"
#include "recording/recording_host.h"

MonkeyGame::MonkeyGame(const MonkeyGameOptions& options) {
  // A fresh process as far as the game can tell.
  resetGlobals();
  auto backend = std::make_unique<OverlayBackend>(std::make_unique<hop::NullBackend>(hop::Platform::android, hop::Size{540, 960}));
  // The engine takes ownership of the backend below, so this pointer is good only while engine_
  // lives.
  overlay_ = backend.get();
  hop::EngineConfig config;
  config.seed = options.seed;
  config.storePath = options.store;
  config.assetsDir = BUNNY_ASSET_DIR;
  config.backend = std::move(backend);
  engine_ = std::make_unique<hop::Engine>(std::move(config));
  engine_->trace().setCallback([this](const std::string& line) {
    // Only log and scene lines matter here; the rest is not parsed.
    const bool log = line.find("\"kind\":\"log\"") != std::string::npos;
    if (!log && line.find("\"kind\":\"scene\"") == std::string::npos) return;
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded()) return;
    if (log) {
      const std::string level = j.value("level", "");
      if (level == "warning" || level == "error") problems_.push_back(level + ": " + j.value("msg", ""));
    } else if (j.value("op", "") != "pop") {
      // A pop that uncovers a level is left out above, so only opening one counts as entering it.
      if (const int n = levelNumber(j.value("screen", ""))) ++levelsEntered_[static_cast<size_t>(n)];
    }
  });

  AdSdk::Options ads;
  ads.modal = options.modalAds;
  ads.bannerHeight = AdSdk::bannerHeightFor(960);
  ads.gateSeed = options.seed;
  host_ = std::make_unique<RecordingHost>(options.ads, ads);
  host_->attach(*engine_);
  setHostBridge(host_.get());
  router_ = std::make_unique<InputRouter>(*engine_, host_.get());
  hop::Backend* platform = &overlay_->inner();
  RecordingHost* host = host_.get();
  // The host opens links on the wrapped backend directly; through the overlay they would come back
  // to the host by the hook below.
  host_->setUrlOpener([platform](const std::string& url) { return platform->openURL(url); });
  overlay_->setUrlHook([host](const std::string& url) { return host->openUrlFromGame(url); });
}

// The URL hook, the trace callback and the bridge hold raw pointers to the host or to this object,
// so they are cleared while their targets live. The router was built on both engine and host and
// goes first; the engine, which owns the overlay, goes last.
MonkeyGame::~MonkeyGame() {
  overlay_->setUrlHook({});
  engine_->trace().setCallback({});
  setHostBridge(nullptr);
  router_.reset();
  host_.reset();
  engine_.reset();
  resetGlobals();
}

bool MonkeyGame::launch() {
  const bool ok = engine_->launch(app_);
  look();
  return ok;
}

bool MonkeyGame::quit() const { return engine_->director().hasEnded(); }

double MonkeyGame::time() const { return engine_->director().time(); }

void MonkeyGame::frames(int n, const std::function<void()>& beforeEach) {
  for (int i = 0; i < n && !quit(); ++i) {
    if (beforeEach) beforeEach();
    engine_->stepFrame();
    look();
  }
  // The recording host logs every bridge call; a long run has no use for them.
  host_->clearCalls();
}

void MonkeyGame::look() {
  const hop::Director& d = engine_->director();
  const hop::Scene* scene = d.runningScene();
  if (d.sceneStackDepth() > deepestStack_) deepestStack_ = d.sceneStackDepth();
  if (!scene) return;
  ++screenFrames_[scene->screenName()];
}

std::string MonkeyGame::screen() const {
  const hop::Scene* scene = engine_->director().runningScene();
  return scene ? scene->screenName() : "";
}

// Empties the list while returning it, so a problem is reported once.
std::vector<std::string> MonkeyGame::takeProblems() { return std::exchange(problems_, {}); }

std::size_t residentBytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long size = 0, resident = 0;
  const int got = std::fscanf(f, "%lu %lu", &size, &resident);
  std::fclose(f);
  // statm counts in pages: 5,000 resident pages of 4,096 bytes give 20,480,000. Both fields must
  // have been read.
  return got == 2 ? resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) : 0;
}
