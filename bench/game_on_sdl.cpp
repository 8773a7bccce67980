/*
 * Boots the whole game in the constructor, drives it frame by frame through the engine, and tears
 * it down in the destructor. A boot that fails leaves engine_ null, so callers check ok() before
 * using any other method. The global state and the host bridge are process-wide, so only one
 * instance can live at a time.
 */
#include "game_on_sdl.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "app/globals.h"
#include "backends/sdl/sdl_renderer.h"
#include "bridge/host_bridge.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/input.h"
#include "hop/scene.h"
#include "hop/sdl_backend.h"
#include "keep_libraries.h"

GameOnSdl::GameOnSdl(int width, int height) : host_(AdMode::ready) {
  namespace fs = std::filesystem;
  // The process id keeps benchmarks running at the same time off each other's store.
  storePath_ = (fs::temp_directory_path() / ("bunnycare-bench-" + std::to_string(::getpid()) + ".db")).string();
  std::error_code ec;
  fs::remove(storePath_, ec);
  resetGlobals();

  hop::SdlOptions options;
  options.offscreen = true;
  options.width = width;
  options.height = height;
  options.title = "Bunny Care";
  options.platform = hop::Platform::android;
  options.audio = false;
  options.fixedStep = 1.0f / 60;
  auto backend = hop::SdlBackend::create(options);
  if (!backend) return;
  keepLoadedLibraries();
  // Taken before the move into config below, which empties the local pointer.
  backend_ = backend.get();

  hop::EngineConfig config;
  config.seed = 1234;
  config.storePath = storePath_;
  config.assetsDir = BUNNY_ASSET_DIR;
  config.backend = std::move(backend);
  engine_ = std::make_unique<hop::Engine>(std::move(config));
  setHostBridge(&host_);
  host_.attach(*engine_);
  if (!engine_->launch(app_)) {
    engine_.reset();
    return;
  }
  engine_->stepFrame();
}

GameOnSdl::~GameOnSdl() {
  // The engine goes first, while the bridge, the host and the store files it was started with
  // still exist.
  engine_.reset();
  setHostBridge(nullptr);
  resetGlobals();
  std::error_code ec;
  // The error_code overload keeps a missing file from throwing out of the destructor.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(storePath_ + suffix, ec);
}

hop::SdlRenderer& GameOnSdl::renderer() { return static_cast<hop::SdlRenderer&>(backend_->renderer()); }

void GameOnSdl::frames(int n) { engine_->stepFrames(n); }
void GameOnSdl::advance(double seconds) { engine_->advance(seconds); }

void GameOnSdl::replace(hop::Scene* scene) {
  engine_->director().replaceScene(scene);
  frames(1);
}

hop::Node* GameOnSdl::screen() {
  hop::Scene* scene = engine_->director().runningScene();
  if (!scene || scene->children().empty()) return nullptr;
  // Picks the lowest insertion order, not the front of the list: orders 5, 2, 9 give the child
  // with 2.
  const hop::Node* first = nullptr;
  for (const hop::Node* c : scene->children())
    if (!first || c->insertionOrder() < first->insertionOrder()) first = c;
  return const_cast<hop::Node*>(first);
}

void GameOnSdl::press(hop::Vec2 p) { engine_->input().touchBegan(p); }
void GameOnSdl::move(hop::Vec2 p) { engine_->input().touchMoved(p); }
void GameOnSdl::release(hop::Vec2 p) { engine_->input().touchEnded(p); }
