#pragma once
// What the engine asks of a platform: drawing, sound, input and timing.
#include <string>

#include "hop/application.h"
#include "hop/math.h"

namespace hop {

class Engine;
class Renderer;
class AudioDevice;

class Backend {
 public:
  virtual ~Backend() = default;

  virtual Renderer& renderer() = 0;
  // nullptr when there is no sound device.
  virtual AudioDevice* audioDevice() = 0;
  // Delivers pending input (through engine.input()), quit (engine.director().end()) and
  // background/foreground (engine.enterBackground() / enterForeground()). Once per frame.
  virtual void pollEvents(Engine& engine) = 0;
  virtual Size windowPixelSize() const = 0;
  virtual Platform platform() const = 0;
  virtual bool openURL(const std::string& url) = 0;
  // Shows the frame just drawn.
  virtual void present() = 0;
  // > 0: every frame advances the game by exactly this many seconds, as fast as possible.
  // 0: frames follow the real clock (see waitFrame).
  virtual float fixedStep() const = 0;
  // Waits until the next frame is due and returns the seconds it covers. The default returns
  // fixedStep() when it is set, else sleeps to keep `interval` and measures the real time.
  virtual float waitFrame(float interval);
  // Saves the last frame as a PNG; false when the backend has no pixels.
  virtual bool screenshot(const std::string& path) { return false; }
  // False when nothing drawn is ever seen or counted (the headless game): the director then steps
  // the game without its draw pass.
  virtual bool drawsFrames() const { return true; }

 private:
  double last_ = -1;
};

}  // namespace hop
