/*
 * Builds an engine on the null backend for one test, feeds it input and frames, and reads back
 * what it did. Construction resets the process-wide globals, picks a store, builds the engine,
 * connects trace and host bridge, and launches last, so the launch itself is recorded too. Time
 * moves only through the stepping calls: tap, drag and back step frames themselves, while press,
 * move and release leave that to the caller. Since globals and bridge belong to the process, two
 * harnesses must not be alive at once.
 */
#include "game_harness.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>

#include "app/globals.h"
#include "bridge/host_bridge.h"
#include "hop/audio.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/input.h"
#include "hop/null_backend.h"
#include "hop/scene.h"
#include "hop/store.h"
#include "hop/trace.h"

namespace {
std::atomic<int> gStoreCounter{0};
}

TempStore::TempStore() {
  namespace fs = std::filesystem;
  // The process id keeps parallel test processes apart and the counter keeps stores within one
  // process apart: process 4120 gets bunnycare-test-4120-0.db, then -1.db.
  const std::string name = "bunnycare-test-" + std::to_string(::getpid()) + "-" + std::to_string(gStoreCounter++) + ".db";
  path_ = (fs::temp_directory_path() / name).string();
  std::error_code ec;
  fs::remove(path_, ec);
}

TempStore::~TempStore() {
  std::error_code ec;
  // The empty suffix removes the database itself. Side files may not exist, and the error_code
  // overload keeps the destructor from throwing.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path_ + suffix, ec);
}

GameHarness::GameHarness(HarnessOptions options)
    : options_(std::move(options)), host_(options_.ads, {.modal = options_.modalAds}) {
  // A fresh process: every global back to its start value.
  resetGlobals();
  // A path given by the caller is not owned, so that file outlives the harness and a second one
  // can start on it.
  if (options_.storePath.empty()) {
    ownStore_ = std::make_unique<TempStore>();
    options_.storePath = ownStore_->path();
  }
  hop::EngineConfig config;
  config.seed = options_.seed;
  config.storePath = options_.storePath;
  config.assetsDir = BUNNY_ASSET_DIR;
  auto backend = std::make_unique<hop::NullBackend>(options_.platform, options_.window);
  backend->draws = options_.draws;
  config.backend = std::move(backend);
  engine_ = std::make_unique<hop::Engine>(std::move(config));
  // The callback captures this, which is sound because the harness cannot be copied and trace_ is
  // declared before engine_, so it is destroyed later.
  engine_->trace().setCallback([this](const std::string& line) { trace_.push_back(line); });
  setHostBridge(&host_);
  host_.attach(*engine_);
  if (options_.launch) launch();
}

GameHarness::~GameHarness() {
  // The engine goes first, while the bridge, host_ and trace_ that its teardown may reach still
  // exist.
  engine_.reset();
  setHostBridge(nullptr);
  resetGlobals();
}

bool GameHarness::launch() { return engine_->launch(app_); }

hop::Director& GameHarness::director() { return engine_->director(); }
hop::AudioEngine& GameHarness::audio() { return engine_->audio(); }
hop::Store& GameHarness::store() { return engine_->store(); }

void GameHarness::advance(double seconds) { engine_->advance(seconds); }
void GameHarness::frames(int n) { engine_->stepFrames(n); }

bool GameHarness::advanceUntil(const std::function<bool()>& pred, double maxSeconds) {
  // The running time: it goes on while a host view holds the game still.
  const double end = engine_->director().runningTime() + maxSeconds;
  while (engine_->director().runningTime() < end) {
    engine_->stepFrame();
    if (pred()) return true;
  }
  // Decides alone when maxSeconds is zero or less, as no frame runs then. After a timeout it asks
  // pred again on an unchanged frame.
  return pred();
}

double GameHarness::time() const { return engine_->director().time(); }

void GameHarness::press(hop::Vec2 p) { engine_->input().touchBegan(p); }
void GameHarness::move(hop::Vec2 p) { engine_->input().touchMoved(p); }
void GameHarness::release(hop::Vec2 p) { engine_->input().touchEnded(p); }

void GameHarness::tap(hop::Vec2 p) {
  press(p);
  release(p);
  frames(1);
}

void GameHarness::drag(hop::Vec2 from, hop::Vec2 to, double seconds) {
  press(from);
  // The small subtraction stops rounding noise from adding a frame: 0.5 s gives 30 steps, 0.51 s
  // gives 31, and 0 s still gives one.
  const int steps = std::max(1, static_cast<int>(std::ceil(seconds * 60 - 1e-6)));
  for (int i = 1; i <= steps; ++i) {
    // The frame comes before the move, so the game sees the finger resting at the start first; the
    // last move has f = 1 and reaches the end before release.
    frames(1);
    const float f = static_cast<float>(i) / static_cast<float>(steps);
    move(from + (to - from) * f);
  }
  release(to);
  frames(1);
}

void GameHarness::back() {
  engine_->input().keyPressed(hop::keys::back);
  engine_->input().keyReleased(hop::keys::back);
  frames(1);
}

hop::Vec2 GameHarness::worldCentre(const hop::Node* node) {
  // A null node yields a default point, so tapNode(nullptr) still taps there.
  if (!node) return {};
  const hop::Size s = node->contentSize();
  const hop::Rect local(0, 0, s.width, s.height);
  const hop::Rect world = node->nodeToWorldTransform().applyRect(local);
  return {world.midX(), world.midY()};
}

void GameHarness::tapNode(const hop::Node* node) { tap(worldCentre(node)); }

hop::Scene* GameHarness::runningScene() { return engine_->director().runningScene(); }

hop::Node* GameHarness::runningLayer() {
  hop::Scene* scene = runningScene();
  if (!scene || scene->children().empty()) return nullptr;
  // Searches by insertion order instead of taking the front child, so the result does not depend
  // on how the child list is sorted.
  const hop::Node* first = nullptr;
  for (const hop::Node* c : scene->children())
    if (!first || c->insertionOrder() < first->insertionOrder()) first = c;
  return const_cast<hop::Node*>(first);
}

std::string GameHarness::runningScreenName() {
  hop::Node* layer = runningLayer();
  return layer ? layer->typeName() : "";
}

std::vector<int> GameHarness::soundIds(std::string_view file) const {
  std::vector<int> ids;
  for (const auto& [id, s] : engine_->audio().sounds())
    if (s.file == file) ids.push_back(id);
  return ids;
}

std::vector<std::string> GameHarness::soundsSince(int fromId) const {
  std::vector<std::string> files;
  for (const auto& [id, s] : engine_->audio().sounds())
    if (id >= fromId) files.push_back(s.file);
  return files;
}

int GameHarness::nextSoundId() const {
  const auto& sounds = engine_->audio().sounds();
  // Relies on the map being sorted by id: a highest id of 7 gives 8. Taken before an action and
  // passed to soundsSince afterwards, it singles out the sounds that action started.
  return sounds.empty() ? 1 : sounds.rbegin()->first + 1;
}

std::vector<nlohmann::json> GameHarness::trace(std::string_view kind) const {
  std::vector<nlohmann::json> out;
  for (const std::string& line : trace_) {
    // With exceptions off, a malformed line becomes a discarded value and is skipped.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_discarded() && j.value("kind", "") == kind) out.push_back(std::move(j));
  }
  return out;
}

int GameHarness::logCount(std::string_view text) const {
  int n = 0;
  for (const nlohmann::json& j : trace("log"))
    if (j.value("msg", "").find(text) != std::string::npos) ++n;
  return n;
}
