#include "run.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include "app/app_delegate.h"
#include "autoplay_hook.h"
#include "cut_input.h"
#include "desktop_host.h"
#include "hitbox_overlay.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/log.h"
#include "hop/null_backend.h"
#include "hop/scene.h"
#include "hop/sdl_backend.h"
#include "hop/trace.h"
#include "hop/view_fit.h"
#include "input_router.h"
#include "keep_libraries.h"
#include "overlay_backend.h"
#include "recording/recording_host.h"
#include "screenshot_taker.h"
#include "script_player.h"
#include "sdl_host_input.h"
#include "session.h"
#include "store_paths.h"
#include "user_paths.h"

namespace {

int usageError(const std::string& text) {
  std::fprintf(stderr, "bunny-care: %s\n", text.c_str());
  return 2;
}

bool readFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return !in.bad();
}

#ifndef BUNNY_HEADLESS_ONLY
bool hasDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // the page is the display
#else
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland) || std::getenv("SDL_VIDEODRIVER");
#endif
}

std::unique_ptr<hop::SdlBackend> makeSdlBackend(const Options& o, bool offscreen) {
  hop::SdlOptions s;
  s.width = o.windowWidth;
  s.height = o.windowHeight;
  s.title = "Bunny Care";
  s.platform = o.platform;
  s.portraitAspect = hop::kPortraitAspect;  // the phone's game stands upright in a wide window
  if (offscreen) {
    // No display and nobody listening: fixed steps as fast as the renderer goes, no sound device.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    s.offscreen = true;
    s.audio = false;
    s.fixedStep = 1.0f / 60;
  }
  return hop::SdlBackend::create(s);
}
#endif

}  // namespace

// Everything the run needs, built in order and torn down in reverse (the host before the engine).
struct GameSession::Run {
  const Options& o;
  std::vector<ScriptCommand> script;
  std::string assets, store;
  std::unique_ptr<Autoplay> autoplay;
  OverlayBackend* overlay = nullptr;
  hop::SdlBackend* sdl = nullptr;
  std::unique_ptr<hop::Engine> engine;
  std::unique_ptr<RecordingHost> recording;
  std::unique_ptr<DesktopHost> desktop;
  std::unique_ptr<InputRouter> router;
  std::unique_ptr<ScreenshotTaker> shots;
  // From the launch on.
  std::unique_ptr<AppDelegate> app;
  std::unique_ptr<ScriptPlayer> player;
  hop::FrameHooks hooks;

  explicit Run(const Options& options) : o(options) {}
  ~Run() {
    player.reset();
    app.reset();
    if (overlay) {
      overlay->setDrawHook({});
      overlay->setPollHook({});
      overlay->setUrlHook({});
    }
    if (engine) engine->trace().setCallback({});
    setHostBridge(nullptr);
    router.reset();
    desktop.reset();
    recording.reset();
    engine.reset();
  }

  // Checks and reads what the command line names; an error text when something is wrong.
  std::string prepare();
  // Backend, engine, host; an error text when they cannot be had.
  std::string start();
  // The game's launch and the hooks of its frames; false when the game did not start.
  bool launch();
  // After the last frame: the exit code.
  int finish();
};

std::string GameSession::Run::prepare() {
  if (!o.assetsDir.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(o.assetsDir, ec)) return "--assets: no folder '" + o.assetsDir + "'";
    assets = o.assetsDir;
  } else {
    assets = defaultAssetsDir();
    if (assets.empty()) return "no asset pack found next to this binary; give one with --assets DIR";
  }
  std::string error;
  if (!o.storePath.empty()) {
    if (!makeParentFolder(o.storePath, &error)) return "--store: " + error;
    store = o.storePath;
  } else {
    store = defaultStorePath(&error);
    if (store.empty()) return error;
  }
  error = clashWithStore(store, {{"--trace", o.tracePath}, {"--script", o.scriptPath}, {"--screenshots", o.screenshotsDir}});
  if (!error.empty()) return error;
  if (!o.scriptPath.empty()) {
    std::string text;
    // A folder or a pipe would read as an empty script, or never end.
    std::error_code ec;
    const auto status = std::filesystem::status(o.scriptPath, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
      return "--script: '" + cutInput(o.scriptPath) + "' is not a regular file";
    if (!readFile(o.scriptPath, text)) return "--script: cannot read '" + cutInput(o.scriptPath) + "'";
    ParsedScript parsed = parseScript(text);
    if (!parsed.error.empty()) return "script " + cutInput(o.scriptPath) + ": " + parsed.error;
    for (const ScriptCommand& c : parsed.commands)
      if (c.op == ScriptCommand::Op::screenshot)
        if (error = clashWithStore(store, {{"script " + describe(c), c.file}}); !error.empty()) return error;
    script = std::move(parsed.commands);
  }
  if (!o.screenshotsDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(o.screenshotsDir, ec);
    if (!std::filesystem::is_directory(o.screenshotsDir, ec))
      return "--screenshots: cannot create the folder '" + o.screenshotsDir + "'";
  }
  if (o.autoplay) {
#ifdef BUNNY_HAVE_AUTOPLAY
    autoplay = makeAutoplay(o.autoplayLevels, &error, o.autoplayCharacter);
    if (!autoplay) return "--autoplay: " + error;
#else
    return "--autoplay is not part of this build";
#endif
  }
  return {};
}

std::string GameSession::Run::start() {
  std::unique_ptr<hop::Backend> backend;
  if (o.mode == RunMode::headless) {
    // Nobody sees a headless frame, so it is not drawn. Wrapped too, so that the game's openURL
    // meets the host's parent gate as on the desktop.
    // The game's view as a window of that size would show it (upright).
    const hop::ViewRect view = hop::fitView(o.windowWidth, o.windowHeight, hop::kPortraitAspect);
    auto null = std::make_unique<hop::NullBackend>(o.platform, hop::Size{float(view.width), float(view.height)});
    null->draws = false;
    auto wrapped = std::make_unique<OverlayBackend>(std::move(null));
    overlay = wrapped.get();
    backend = std::move(wrapped);
  } else {
#ifdef BUNNY_HEADLESS_ONLY
    return "--headless is needed: this build has no window";
#else
    std::unique_ptr<hop::SdlBackend> s;
    bool offscreen = o.mode == RunMode::offscreen;
    if (!offscreen && !hasDisplay()) {
      std::fprintf(stderr, "bunny-care: no display; running offscreen instead of in a window\n");
      offscreen = true;
    }
    s = makeSdlBackend(o, offscreen);
    if (!s && !offscreen) {
      std::fprintf(stderr, "bunny-care: no window could be opened; running offscreen instead\n");
      s = makeSdlBackend(o, true);
    }
    if (!s) return "SDL could not start (see the line above)";
    keepLoadedLibraries();
    sdl = s.get();
    auto wrapped = std::make_unique<OverlayBackend>(std::move(s));
    overlay = wrapped.get();
    backend = std::move(wrapped);
#endif
  }

  hop::EngineConfig config;
  config.seed = o.seed;
#ifndef BUNNY_HEADLESS_ONLY
  if (!o.seedGiven && o.mode == RunMode::window && sdl && !sdl->offscreen())
    config.seed = std::random_device{}();  // a player gets a new game each time
#endif
  const std::uint32_t seed = config.seed;  // the host's own random stream starts from it too
  config.storePath = store;
  config.assetsDir = assets;
  config.backend = std::move(backend);
  engine = std::make_unique<hop::Engine>(std::move(config));
  if (!o.tracePath.empty() && !engine->trace().open(o.tracePath))
    return "--trace: cannot write '" + cutInput(o.tracePath) + "'";

  if (o.mode == RunMode::headless) {
    AdSdk::Options ads;
    ads.modal = o.modalAds;
    ads.bannerHeight = AdSdk::bannerHeightFor(float(o.windowHeight));
    ads.parentGate = o.parentGate;
    ads.gateSeed = seed;
    recording = std::make_unique<RecordingHost>(o.ads, ads);
    recording->attach(*engine);
    setHostBridge(recording.get());
  } else {
    desktop = std::make_unique<DesktopHost>(*engine, o.ads, o.parentGate, seed);
    setHostBridge(desktop.get());
  }
  AdSdkHost* host = desktop ? static_cast<AdSdkHost*>(desktop.get()) : recording.get();
  router = std::make_unique<InputRouter>(*engine, host);
  if (o.autoplayGrownUp) router->allowGrownUpAnswers();
  // The game's openURL goes to the host's gate; what the gate lets through opens on the platform.
  hop::Backend* platform = &overlay->inner();
  host->setUrlOpener([platform](const std::string& url) { return platform->openURL(url); });
  overlay->setUrlHook([host](const std::string& url) { return host->openUrlFromGame(url); });
#ifndef BUNNY_HEADLESS_ONLY
  if (sdl) {
    DesktopHost* desktopHost = desktop.get();
    InputRouter* r = router.get();
    hop::SdlBackend* window = sdl;
    hop::Engine* game = engine.get();
    const bool hitboxes = o.hitboxes;
    overlay->setDrawHook([desktopHost, game, hitboxes](hop::DrawContext& dc) {
      // The hit areas over the game, the host's ads over both.
      if (hitboxes)
        if (const hop::Scene* scene = game->director().runningScene()) drawHitboxes(dc, *scene);
      desktopHost->drawOverlay(dc);
    });
    overlay->setPollHook([window, r](hop::Engine& e) {
      const hop::Size d = e.director().designResolution();
      takeHostInput(window->viewInWindow(), d, *r);
    });
  }
#endif
  if (!o.screenshotsDir.empty()) {
    shots = std::make_unique<ScreenshotTaker>(o.screenshotsDir);
    ScreenshotTaker* taker = shots.get();
    engine->trace().setCallback([taker](const std::string& line) { taker->onTraceLine(line); });
  }
  return {};
}

bool GameSession::Run::launch() {
  hop::Engine& e = *engine;
  hop::Director& d = e.director();
  app = std::make_unique<AppDelegate>();
  if (!e.launch(*app)) {
    std::fprintf(stderr, "bunny-care: the game did not start\n");
    return false;
  }
  if (o.stats) d.setDisplayStats(true);  // the launch switches it off
  AdControl& ads = desktop ? static_cast<AdControl&>(*desktop) : *recording;
  player = std::make_unique<ScriptPlayer>(std::move(script), ads);

  // The one frame of the engine, with the host, the script and the autoplay before each step.
  hooks.beforeStep = [this, &e, &d] {
    if (e.trace().writeFailed()) return false;  // nobody reads the trace any more (said below)
    if (o.seconds && d.time() + player->backgroundSeconds() >= *o.seconds - 1e-9) return false;
    if (desktop) desktop->frame();
    player->frame(e, *router);
    if (autoplay) {
      autoplay->frame(e, *router);
      if (autoplay->finished()) return false;
    }
    if (d.hasEnded()) return false;
    if (desktop) desktop->sync();
    return true;
  };
  if (shots) hooks.afterPresent = [this, &e] { shots->afterFrame(e, desktop && desktop->modal()); };
  return true;
}

int GameSession::Run::finish() {
  hop::Engine& e = *engine;
  e.store().flush();
  e.trace().flush();
  const bool traceLost = e.trace().writeFailed();

  int code = 0;
  if (autoplay && autoplay->finished()) code = autoplay->exitCode();
  if (player->failures() > 0) {
    std::fprintf(stderr, "bunny-care: %d script command(s) could not be carried out\n", player->failures());
    code = code ? code : 1;
  }
  if (shots && shots->failed() > 0) code = code ? code : 1;
  if (traceLost) {
    std::fprintf(stderr, "bunny-care: --trace: could not write every line to '%s'\n", cutInput(o.tracePath).c_str());
    code = code ? code : 1;
  }
  return code;
}

GameSession::GameSession(const Options& options) : options_(options) {}

GameSession::~GameSession() = default;

int GameSession::open() {
  run_ = std::make_unique<Run>(options_);
  if (std::string error = run_->prepare(); !error.empty()) return usageError(error);
  if (std::string error = run_->start(); !error.empty()) {
    std::fprintf(stderr, "bunny-care: %s\n", error.c_str());
    return error.rfind("--", 0) == 0 ? 2 : 1;
  }
  if (!run_->launch()) return 1;
  over_ = false;
  return kRunning;
}

bool GameSession::frame() {
  if (over_) return false;
  hop::Engine& e = *run_->engine;
  if (e.director().hasEnded()) {  // no wait for a frame that will not come
    over_ = true;
    return false;
  }
  return frame(e.backend().waitFrame(e.director().animationInterval()));
}

bool GameSession::frame(float dt) {
  if (over_) return false;
  if (!run_->engine->frame(dt, run_->hooks)) over_ = true;
  return !over_;
}

int GameSession::finish() {
  if (!run_ || !run_->player) return 1;
  over_ = true;
  return run_->finish();
}

hop::Engine* GameSession::engine() { return run_ ? run_->engine.get() : nullptr; }

int runGame(const Options& options) {
  GameSession session(options);
  if (const int code = session.open(); code != GameSession::kRunning) return code;
  while (session.frame()) {
  }
  return session.finish();
}
