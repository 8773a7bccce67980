#pragma once
// The hook for the built-in player of --autoplay. The main loop calls frame() before every
// frame's step, on the engine thread; the player looks at the running scene through the engine
// and touches the screen through the InputSink, like the script player does.
#include <memory>
#include <string>

class InputSink;
namespace hop {
class Engine;
}

class Autoplay {
 public:
  virtual ~Autoplay() = default;
  virtual void frame(hop::Engine& engine, InputSink& input) = 0;
  // True once the player is done: the run then ends with exitCode().
  virtual bool finished() const = 0;
  virtual int exitCode() const { return 0; }
};

// Defined by the autoplay sources when they are part of the build (BUNNY_HAVE_AUTOPLAY).
// `levels` is the option's text ("" for all, "1-9", "3", "1,4-6"); nullptr with *error set when
// it cannot play them. `character` (1 to 3) is the bunny it picks; 0 picks the first locked one.
std::unique_ptr<Autoplay> makeAutoplay(const std::string& levels, std::string* error, int character = 0);
