#pragma once
// The SDL2 backend: a resizable desktop window, or SDL's offscreen video driver when there is no
// display. Frames are drawn with SDL's OpenGL renderer (Mesa's llvmpipe under offscreen), falling
// back to the software renderer only when there is no GL; sound goes through SDL_mixer.
//
//   hop::SdlOptions options;
//   options.offscreen = true;
//   auto backend = hop::SdlBackend::create(options);   // nullptr when SDL cannot start
//   hop::EngineConfig config;
//   config.backend = std::move(backend);
//   hop::Engine engine(std::move(config));
#include <memory>
#include <string>

#include "hop/backend.h"
#include "hop/view_fit.h"

struct SDL_Renderer;
struct SDL_Window;

namespace hop {

struct SdlOptions {
  // SDL's offscreen video driver (no display needed; screenshots still work). When
  // SDL_VIDEODRIVER is set in the environment, that driver is used either way.
  bool offscreen = false;
  // Window (or offscreen surface) size in pixels.
  int width = 540, height = 960;
  // > 0: the game is upright (width over height, e.g. kPortraitAspect): in a window wider than
  // tall it shows centred at the window's full height at this shape, between plain bands, and
  // the game's view is that part (see fitView). 0: the game's view is the whole window.
  float portraitAspect = 0;
  std::string title = "hop";
  // What platform() answers.
  Platform platform = Platform::linux;
  // False opens no audio device (the engine's sound state still works, silently).
  bool audio = true;
  // Skip GL and draw with SDL's software renderer (slow: for comparisons only).
  bool software = false;
  bool vsync = false;
  // > 0: each frame advances the game by exactly this much (deterministic runs); 0: real time.
  float fixedStep = 0;
};

class SdlBackend final : public Backend {
 public:
  // Starts SDL video (and audio when asked); nullptr, with a log line saying why, when no window
  // or renderer can be had.
  static std::unique_ptr<SdlBackend> create(const SdlOptions& options);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  Renderer& renderer() override;
  AudioDevice* audioDevice() override;
  // Mouse as one finger (design points, exact fit, y up), Escape/Backspace as the back key (6),
  // closing the window ends the run, minimising/restoring is background/foreground.
  void pollEvents(Engine& engine) override;
  // The game's view in pixels: the whole window, or its upright part (see portraitAspect). It
  // follows the window as it is resized.
  Size windowPixelSize() const override;
  // Where the view is, in the window's own coordinates (those of its mouse events).
  ViewRect viewInWindow() const;
  Platform platform() const override;
  // http and https only, handed to xdg-open without a shell; false when not opened.
  bool openURL(const std::string& url) override;
  // Draws the frame statistics when the director has them switched on, then shows the frame.
  void present() override;
  float fixedStep() const override;
  // An opaque RGB PNG of the last frame. Offscreen and with the software renderer it is written at
  // once; in a GL window (whose shown frame cannot be read back) it is taken from the next frame.
  bool screenshot(const std::string& path) override;

  // "opengl", "software", ...
  std::string rendererName() const;
  bool offscreen() const;
  // Seconds from create() to the end of the first present().
  double secondsToFirstFrame() const;
  SDL_Renderer* sdlRenderer() const;
  SDL_Window* sdlWindow() const;

  struct Impl;

 private:
  explicit SdlBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace hop
