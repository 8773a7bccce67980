#include "hop/sdl_backend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdlib>
#include <optional>

#include "backends/sdl/frame_pacer.h"
#include "backends/sdl/sdl_audio_device.h"
#include "backends/sdl/sdl_events.h"
#include "backends/sdl/sdl_log.h"
#include "backends/sdl/sdl_renderer.h"
#include "backends/sdl/stats_overlay.h"
#include "backends/sdl/url_opener.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/events.h"
#include "hop/files.h"
#include "hop/input.h"
#include "hop/texture_cache.h"

namespace hop {

namespace {

#ifdef __EMSCRIPTEN__
// In a browser page GL is WebGL, and the canvas is drawn at the screen's pixel density (the
// window's size is the canvas's CSS size, its pixels that times the device's pixel ratio).
constexpr const char* kGlDriver = "opengles2";
constexpr Uint32 kPageFlags = SDL_WINDOW_ALLOW_HIGHDPI;
#else
constexpr const char* kGlDriver = "opengl";
constexpr Uint32 kPageFlags = 0;
#endif

constexpr int kBackKey = keys::back;
// Frames the GL driver may still be drawing when the next one starts. One lets the driver draw a
// frame while the next is built; measured offscreen on llvmpipe, 0 (glFinish every frame) and 2
// cost the same CPU or more, and each further frame in flight holds about a megabyte more.
constexpr int kFramesInFlight = 1;

bool saveRgbPng(SDL_Renderer* renderer, const std::string& path) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  // RGB24 drops alpha: blending can leave it below 255, and a screenshot is opaque.
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  if (!shot) return false;
  bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels,
                                 shot->pitch) == 0 &&
            IMG_SavePNG(shot, path.c_str()) == 0;
  if (!ok) sdlLog("screenshot: cannot write '" + path + "': " + SDL_GetError());
  SDL_FreeSurface(shot);
  return ok;
}

// The GL driver keeps a texture's pixels in ordinary heap blocks; once textures have been freed,
// the heap's free pages go back to the system, or a run that moves from screen to screen would
// keep the high-water mark of every screen it showed.
void giveBackFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

// Pictures and their decoding buffers are large blocks that come and go with every screen. Left
// to itself the heap raises its threshold for mapping blocks of their own after the first one is
// freed, and from then on keeps them in its arena, where freed pictures wait for the next trim and
// the next screen's buffers land between them. A fixed threshold gives each such block its own
// mapping, handed back to the system the moment it is freed. It is fixed once the GL driver is up:
// while the driver starts it makes and frees large blocks by the dozen, and as mappings of their
// own each of those would be mapped and faulted in anew (a quarter more time for the renderer's
// creation).
void holdBigBlocksApart() {
#if defined(__GLIBC__)
  // Heap blocks from this size up get a mapping of their own (the heap's usual starting threshold).
  constexpr int kOwnMappingBytes = 128 * 1024;
  mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
}

// Forwards translated events to the engine.
class EngineSink final : public SdlEventSink {
 public:
  explicit EngineSink(Engine& engine) : engine_(engine) {}
  void touchBegan(Vec2 p) override { engine_.input().touchBegan(p); }
  void touchMoved(Vec2 p) override { engine_.input().touchMoved(p); }
  void touchEnded(Vec2 p) override { engine_.input().touchEnded(p); }
  void backKey() override { engine_.input().keyReleased(kBackKey); }
  void quit() override { engine_.director().end(); }
  void enterBackground() override { engine_.enterBackground(); }
  void enterForeground() override { engine_.enterForeground(); }

 private:
  Engine& engine_;
};

}  // namespace

struct SdlBackend::Impl {
  SdlOptions options;
  Uint64 created = 0;
  double firstFrameSeconds = -1;
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<SdlRenderer> renderer;
  std::unique_ptr<SdlAudioDevice> audio;
  SdlEventTranslator translator;
  StatsOverlay stats;
  FramePacer pacer{kFramesInFlight};
  Uint64 lastPresent = 0;
  Engine* engine = nullptr;  // the engine that last polled us
  bool offscreen = false;
  bool readableAfterPresent = false;
  std::optional<std::string> pendingShot;

  ~Impl() {
    if (pendingShot && sdl) saveRgbPng(sdl, *pendingShot);
    renderer.reset();
    audio.reset();
    pacer.detach();  // while the GL context is still there
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
};

std::unique_ptr<SdlBackend> SdlBackend::create(const SdlOptions& options) {
  auto impl = std::make_unique<Impl>();
  impl->options = options;
  impl->created = SDL_GetPerformanceCounter();
  if (options.offscreen && !std::getenv("SDL_VIDEODRIVER")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    sdlLog(std::string("sdl: cannot start video: ") + SDL_GetError());
    return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  impl->offscreen = driver && std::string(driver) == "offscreen";
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);

  const int w = options.width > 0 ? options.width : 540;
  const int h = options.height > 0 ? options.height : 960;
  const Uint32 windowFlags = impl->offscreen ? 0 : SDL_WINDOW_RESIZABLE | kPageFlags;
  const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  if (!options.software) {
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, w, h, windowFlags | SDL_WINDOW_OPENGL);
    if (impl->window) {
      SDL_SetHint(SDL_HINT_RENDER_DRIVER, kGlDriver);
      impl->sdl = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | vsync);
      SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
      if (!impl->sdl) {
        sdlLog(std::string("sdl: no OpenGL renderer (") + SDL_GetError() +
               "), falling back to the much slower software renderer");
        SDL_DestroyWindow(impl->window);
        impl->window = nullptr;
      }
    }
  }
  if (!impl->sdl) {
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, w, h, windowFlags);
    if (!impl->window) {
      sdlLog(std::string("sdl: cannot open a window: ") + SDL_GetError());
      return nullptr;
    }
    impl->sdl = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->sdl) {
      sdlLog(std::string("sdl: cannot create a renderer: ") + SDL_GetError());
      return nullptr;
    }
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(impl->sdl, &info);
  // The offscreen driver draws into a buffer that is never swapped away, and so does the software
  // renderer: there the last frame can be read back after it was shown.
  impl->readableAfterPresent =
      impl->offscreen || (info.flags & SDL_RENDERER_SOFTWARE) || std::string(info.name) == "software";
  impl->renderer = std::make_unique<SdlRenderer>(impl->sdl);
  impl->renderer->setPortraitAspect(options.portraitAspect);
  if (std::string(info.name) == "opengl" && impl->pacer.attach()) {
    FramePacer* pacer = &impl->pacer;
    impl->renderer->setDrain([pacer] { pacer->drain(); }, [pacer] { pacer->submit(); });
  }
  holdBigBlocksApart();
  if (options.audio) impl->audio = std::make_unique<SdlAudioDevice>();
  return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(impl)));
}

SdlBackend::SdlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlBackend::~SdlBackend() = default;

Renderer& SdlBackend::renderer() { return *impl_->renderer; }

AudioDevice* SdlBackend::audioDevice() {
  if (!impl_->audio || !impl_->audio->available()) return nullptr;
  return impl_->audio.get();
}

void SdlBackend::pollEvents(Engine& engine) {
  Impl& m = *impl_;
  if (m.engine != &engine) {
    m.engine = &engine;
    const FileLookup* files = &engine.files();
    m.renderer->setResolver(
        [files](const std::string& name) { return files->resolve(name); });
    // The engine's pictures go before this backend does (the engine owns both).
    SdlRenderer* renderer = m.renderer.get();
    engine.textures().setForget([renderer](const Texture& t) { renderer->forget(t); });
  }
  const Size design = engine.director().designResolution();
  m.renderer->setDesignSize(design);
  EngineSink sink(engine);
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // Asked for each event: one that resizes the window moves the view for those after it.
    m.translator.handle(event, viewInWindow(), design, sink);
  }
}

Size SdlBackend::windowPixelSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->sdl, &w, &h);
  const ViewRect v = fitView(w, h, impl_->options.portraitAspect);
  return {float(v.width), float(v.height)};
}

ViewRect SdlBackend::viewInWindow() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(impl_->window, &w, &h);
  return fitView(w, h, impl_->options.portraitAspect);
}

Platform SdlBackend::platform() const { return impl_->options.platform; }

bool SdlBackend::openURL(const std::string& url) { return openUrlWithDesktop(url); }

void SdlBackend::present() {
  Impl& m = *impl_;
  const Uint64 now = SDL_GetPerformanceCounter();
  if (m.lastPresent) {
    const auto counts = m.renderer->lastFrameCounts();
    m.stats.frameDone(double(now - m.lastPresent) / double(SDL_GetPerformanceFrequency()),
                      counts.drawCalls, counts.triangles);
  }
  m.lastPresent = now;
  if (m.engine && m.engine->director().isDisplayStats()) {
    SDL_RenderSetClipRect(m.sdl, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m.sdl, &w, &h);
    m.stats.draw(m.sdl, h);
  }
  if (m.pendingShot) {
    saveRgbPng(m.sdl, *m.pendingShot);
    m.pendingShot.reset();
  }
  SDL_RenderPresent(m.sdl);
  m.pacer.framePresented();
  if (m.renderer->takeForgotten() > 0) giveBackFreedMemory();
  if (m.firstFrameSeconds < 0) {
    m.firstFrameSeconds =
        double(SDL_GetPerformanceCounter() - m.created) / double(SDL_GetPerformanceFrequency());
  }
}

float SdlBackend::fixedStep() const {
  return impl_->options.fixedStep > 0 ? impl_->options.fixedStep : 0.0f;
}

bool SdlBackend::screenshot(const std::string& path) {
  if (impl_->readableAfterPresent) return saveRgbPng(impl_->sdl, path);
  impl_->pendingShot = path;
  return true;
}

std::string SdlBackend::rendererName() const {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(impl_->sdl, &info);
  return info.name ? info.name : "";
}

bool SdlBackend::offscreen() const { return impl_->offscreen; }

double SdlBackend::secondsToFirstFrame() const { return impl_->firstFrameSeconds; }

SDL_Renderer* SdlBackend::sdlRenderer() const { return impl_->sdl; }

SDL_Window* SdlBackend::sdlWindow() const { return impl_->window; }

}  // namespace hop
