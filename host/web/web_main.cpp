// bunny-care in a browser page: the desktop's run of the game (the emulated ads and their
// overlay, the parent gate, the autoplay, the trace), stepped by the browser's own frame loop.
//
// The page's script (page.js) has the store folder loaded from IndexedDB before main() runs, and
// calls bunny_page_hidden / bunny_page_shown from its visibility handlers: a hidden page gets no
// frames, so the game goes to the background there and then, not through SDL's queue.
#include <SDL2/SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "hop/director.h"
#include "hop/engine.h"
#include "hop/scene.h"
#include "hop/store.h"
#include "page_clock.h"
#include "page_options.h"
#include "page_script.h"
#include "session.h"

namespace {

struct PageRun {
  std::unique_ptr<GameSession> session;
  bool autoplay = false;
  bool shown = false;         // the first frame is on the screen
  bool background = false;    // the page is hidden
  PageClock clock;
  double frameMs = 0;         // what the last frame took (step and drawing)
  std::string screen;         // the running screen's class name, for the page
};

PageRun* current = nullptr;

hop::Engine* runningEngine() { return current && current->session ? current->session->engine() : nullptr; }

// A press, a key or a finger is waiting in SDL's queue.
bool pressWaiting() {
  SDL_PumpEvents();
  SDL_Event e;
  return SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYUP) > 0 ||
         SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP) > 0 ||
         SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_FINGERDOWN, SDL_FINGERUP) > 0;
}

// The pack arrives in parts: a screen whose way on needs a part still on its way keeps playing
// until the child presses something (or the autoplay plays), then the game waits for the part,
// the press kept in the queue, and goes on from there.
bool holdForData(hop::Engine& engine) {
  const hop::Scene* scene = engine.director().runningScene();
  if (!scene || !page::mustWaitForData(scene->screenName())) return false;
  return current->autoplay || pressWaiting();
}

// The page handles its own visibility: SDL's reading of it (the window hidden or shown) would
// send the game to the background a second time, a frame late.
int dropVisibilityEvents(void*, SDL_Event* event) {
  if (event->type == SDL_WINDOWEVENT) {
    switch (event->window.event) {
      case SDL_WINDOWEVENT_HIDDEN:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_RESTORED:
        return 0;
      default:
        return 1;
    }
  }
  return event->type == SDL_APP_DIDENTERBACKGROUND || event->type == SDL_APP_WILLENTERFOREGROUND ? 0 : 1;
}

void endRun() {
  emscripten_cancel_main_loop();
  const int code = current->session->finish();
  std::printf("game ended: exit code %d\n", code);
  std::fflush(stdout);
  current->session.reset();  // the engine, the window and the sound go
  page::saveStore();
  page::gameEnded(code);
}

void pageFrame() {
  if (!current || !current->session || current->background) return;
  const double now = emscripten_get_now();
  hop::Engine* engine = runningEngine();
  if (engine && holdForData(*engine)) {
    current->clock.restart();
    return;
  }
  const std::optional<double> dt = current->clock.frame(now);
  if (!dt) return;
  const bool goesOn = current->session->frame(static_cast<float>(*dt));
  current->frameMs = emscripten_get_now() - now;
  if (!goesOn) {
    endRun();
    return;
  }
  if (!current->shown) {
    current->shown = true;
    page::firstFrameShown();
  }
}

}  // namespace

extern "C" {

// The page was hidden or closed: the game goes to the background (the frame loop stops, the store
// is flushed and so saved); the page mutes the sound itself.
EMSCRIPTEN_KEEPALIVE void bunny_page_hidden() {
  if (!current || current->background) return;
  current->background = true;
  if (hop::Engine* engine = runningEngine()) engine->enterBackground();  // flushed: saved too
}

// The page is shown again: the game comes back; the time away is no step.
EMSCRIPTEN_KEEPALIVE void bunny_page_shown() {
  if (!current || !current->background) return;
  current->background = false;
  current->clock.restart();
  if (hop::Engine* engine = runningEngine()) engine->enterForeground();
}

// The running screen's class name ("" when none), valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* bunny_screen_name() {
  if (!current) return "";
  hop::Engine* engine = runningEngine();
  const hop::Scene* scene = engine ? engine->director().runningScene() : nullptr;
  current->screen = scene ? scene->screenName() : "";
  return current->screen.c_str();
}

EMSCRIPTEN_KEEPALIVE double bunny_last_frame_ms() { return current ? current->frameMs : 0; }

}  // extern "C"

int main() {
  const PageOptions settings = readPageOptions(page::query());
  if (!settings.error.empty()) {
    std::fprintf(stderr, "bunny-care: %s\n", settings.error.c_str());
    page::showMessage("This address has a setting the game cannot use:\n\n" + settings.error + "\n\n" + pageUsageText());
    return 0;
  }
  if (settings.help) {
    page::showMessage(pageUsageText());
    return 0;
  }
  current = new PageRun;
  current->autoplay = settings.options.autoplay;
  current->session = std::make_unique<GameSession>(settings.options);
  const int opened = current->session->open();
  if (opened != GameSession::kRunning) {
    current->session.reset();
    page::showMessage("The game could not start (exit code " + std::to_string(opened) +
                      "); the browser's console says why.");
    return 0;
  }
  SDL_SetEventFilter(dropVisibilityEvents, nullptr);
  // Into IndexedDB the moment a value is on file, before anything else can happen to the page.
  if (hop::Engine* engine = runningEngine()) engine->store().setSavedHook([] { page::saveStore(); });
  // The browser paces the frames (requestAnimationFrame); main returns and the page runs on.
  emscripten_set_main_loop(pageFrame, 0, false);
  return 0;
}
